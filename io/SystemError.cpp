/*
 * Copies strerror's text into a string, since later calls may overwrite it.
 */
#include "io/SystemError.h"

#include <cstring>

namespace quorvel {

std::string systemErrorText(int error) { return std::strerror(error); }

}  // namespace quorvel
