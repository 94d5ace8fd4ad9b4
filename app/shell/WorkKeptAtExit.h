#pragma once
// When the display goes away (the X server ends, its connection breaks), the toolkit ends the
// process with exit() from inside the event loop: no window closes and no signal comes, so
// neither the close nor the termination signals save anything. While an object of this class
// lives, such an end writes the editor's unsaved work into its recovery file (what the boxes
// hold included), which the next start offers.
namespace quorvel {

class CQuorvelDlg;

class WorkKeptAtExit {
public:
    // One at a time; the dialog must outlive it.
    explicit WorkKeptAtExit(CQuorvelDlg& dialog);
    ~WorkKeptAtExit();
    WorkKeptAtExit(const WorkKeptAtExit&) = delete;
    WorkKeptAtExit& operator=(const WorkKeptAtExit&) = delete;
};

}  // namespace quorvel
