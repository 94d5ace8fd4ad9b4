#pragma once
// How each control of the main dialog follows a growing window (see WindowLayout).
namespace quorvel {

class CQuorvelDlg;
class WindowLayout;

// Made when the controls stand at their template places; owned by the dialog.
WindowLayout* layOutMainWindow(CQuorvelDlg& dlg);

}  // namespace quorvel
