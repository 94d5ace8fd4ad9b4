#include "device/DeviceStatus.h"

namespace quorvel {

namespace {

std::string withCause(std::string text, const std::string& cause) {
    if (!cause.empty()) text += ": " + cause;
    return text;
}

}  // namespace

DeviceStatus fromWriteResult(const WriteResult& result) {
    switch (result.failure) {
    case WriteFailure::None: return {};
    case WriteFailure::OutOfMemory: return {DeviceError::OutOfMemory, {}, {}};
    case WriteFailure::IsDirectory:
    case WriteFailure::ReadOnly:
    case WriteFailure::Create:
    case WriteFailure::Link: return {DeviceError::CannotCreate, result.target.string(), result.reason()};
    case WriteFailure::Write: return {DeviceError::CannotWrite, result.target.string(), result.reason()};
    case WriteFailure::Replace: return {DeviceError::CannotReplace, result.target.string(), result.reason()};
    }
    return {};
}

std::string DeviceStatus::message() const {
    switch (error) {
    case DeviceError::None: return {};
    case DeviceError::NoDefinitions: return "The file holds no string definitions";
    case DeviceError::BadNames:
        return "These names cannot stand in fw_textIDs.h (only the letters A-Z and a-z, digits and "
               "underscore are allowed): ids " + subject;
    case DeviceError::DuplicateNames:
        return "Names given to more than one id would define these macros more than once in fw_textIDs.h: " +
               subject;
    case DeviceError::OutOfMemory: return "Out of memory";
    case DeviceError::NoGlyphs: return "The font holds no glyphs";
    case DeviceError::ChunkNoGain: return "The \"" + subject + "\" chunk does not pack smaller";
    case DeviceError::ChunkTooLarge: return "The \"" + subject + "\" chunk is too large for the export file";
    case DeviceError::CannotCreate: return withCause("Can't create file " + subject, cause);
    case DeviceError::CannotWrite: return withCause("Can't write file " + subject, cause);
    case DeviceError::CannotDelete: return withCause("Can't delete file " + subject, cause);
    case DeviceError::CannotReplace: return withCause("Can't replace file " + subject, cause);
    }
    return "Unknown error";
}

}  // namespace quorvel
