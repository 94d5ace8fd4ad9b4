#include "io/SystemError.h"

#include <cstring>

namespace quorvel {

std::string SystemErrorText(int error) { return std::strerror(error); }

}  // namespace quorvel
