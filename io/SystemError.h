#pragma once
// The system's text for an errno value, the one place every layer takes it from.
#include <string>

namespace quorvel {

std::string systemErrorText(int error);

}  // namespace quorvel
