#pragma once
#include <QIcon>

namespace quorvel {

// The application icon (the window's and the About box's): drawn here, so the program needs no
// image files at run time.
QIcon applicationIcon();

}  // namespace quorvel
