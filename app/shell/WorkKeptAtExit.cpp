#include "app/shell/WorkKeptAtExit.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/window/CQuorvelDlg.h"

namespace quorvel {

namespace {

CQuorvelDlg* g_dialog = nullptr;  // the editor whose work an exit() keeps, while a keeper lives

// Runs at exit(), before the toolkit's own statics go (registered after them); the dialog is
// still whole, as exit() unwinds no stack.
void keepWorkAtExit() {
    CQuorvelDlg* dialog = std::exchange(g_dialog, nullptr);
    if (!dialog) return;  // a normal end: the close has saved
    try {
        if (!dialog->updateRecoveryFile()) std::fputs("quorvel: the unsaved work could not be kept\n", stderr);
    } catch (...) {
        std::fputs("quorvel: the unsaved work could not be kept\n", stderr);
    }
}

}  // namespace

WorkKeptAtExit::WorkKeptAtExit(CQuorvelDlg& dialog) {
    static const bool registered = std::atexit(keepWorkAtExit) == 0;
    if (registered) g_dialog = &dialog;
}

WorkKeptAtExit::~WorkKeptAtExit() { g_dialog = nullptr; }

}  // namespace quorvel
