#pragma once
// Words for FreeType's error codes.
#include <string>

namespace quorvel {

// The text of a FreeType error, e.g. "unknown file format" for 0x02. The library's own string
// when it was built with them, else the same text from its error list (see the .cpp), else
// "FreeType error N" for a code the list does not know.
std::string freetypeErrorText(int error);

}  // namespace quorvel
