#pragma once
// A TMX file as a reference of the translation memory (files/TmxFile.h reads it).
#include <filesystem>
#include <string>
#include <string_view>

#include "tm/MemorySources.h"
#include "tm/TranslationMemory.h"

namespace quorvel {

// Adds each unit's pair of the source language (the header's srclang; for "*all*" or none, the
// unit's first variant) and `language` (any region of it; when empty, the unit's first variant
// of another language) under a new origin named `name`. A file holding no variant of the
// language is ignored, like a PO file of another language.
ReferenceResult addTmxFile(TranslationMemory& memory, const std::filesystem::path& path, std::string_view language,
                           const std::string& name);

}  // namespace quorvel
