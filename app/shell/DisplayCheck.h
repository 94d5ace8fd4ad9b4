#pragma once
// Whether the X display the editor was given can be reached, asked before the toolkit opens it:
// the toolkit ends the process with an abort when it cannot, which tells the user nothing.
#include <string>

namespace quorvel {

// Empty when there is no X display to check (Wayland, another platform chosen, no DISPLAY) or
// when it answers; else the message to show.
std::string unreachableDisplay();

}  // namespace quorvel
