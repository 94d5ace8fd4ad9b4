/*
 * Turns the outcome of a file write into a DeviceStatus, and a DeviceStatus into text for the
 * user. A status carries just an error code, a subject such as a path or a list of ids, and a
 * cause; the wording is looked up when message() runs, not when the status is made.
 */
#include "device/DeviceStatus.h"
#include "io/Translation.h"

namespace quorvel {

namespace {

// An empty cause adds no colon: "Can't write file a.bin" stays as it is, while the cause "disk
// full" makes it "Can't write file a.bin: disk full".
std::string withCause(std::string text, const std::string& cause) {
    if (!cause.empty()) text += ": " + cause;
    return text;
}

}  // namespace

DeviceStatus fromWriteResult(const WriteResult& result) {
    switch (result.failure) {
    case WriteFailure::None: return {};
    // Carries neither path nor reason, as message() uses neither for this code.
    case WriteFailure::OutOfMemory: return {DeviceError::OutOfMemory, {}, {}};
    // These four share one code, so error alone no longer tells them apart; the reason text
    // travels along as the cause.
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
    case DeviceError::NoDefinitions:
        return translated("The file holds no string definitions");
    case DeviceError::BadNames:
        // The subject is filled in after the lookup, so the key passed to translated() stays
        // constant.
        return fillIn(translated("These names cannot stand in fw_textIDs.h (only the letters A-Z and a-z, digits and "
                                 "underscore are allowed): ids %s"),
                      {subject});
    case DeviceError::DuplicateNames:
        return fillIn(translated("Names given to more than one id would define these macros more than once in "
                                 "fw_textIDs.h: %s"),
                      {subject});
    case DeviceError::OutOfMemory:
        return translated("Out of memory");
    case DeviceError::NoGlyphs:
        return translated("The font holds no glyphs");
    case DeviceError::ChunkNoGain:
        return fillIn(translated("The \"%s\" chunk does not pack smaller"), {subject});
    case DeviceError::ChunkTooLarge:
        return fillIn(translated("The \"%s\" chunk is too large for the export file"), {subject});
    case DeviceError::CannotCreate:
        // The cause is appended after fillIn, so a percent sign in it is never taken for a
        // placeholder.
        return withCause(fillIn(translated("Can't create file %s"), {subject}), cause);
    case DeviceError::CannotWrite:
        return withCause(fillIn(translated("Can't write file %s"), {subject}), cause);
    case DeviceError::CannotDelete:
        return withCause(fillIn(translated("Can't delete file %s"), {subject}), cause);
    case DeviceError::CannotReplace:
        return withCause(fillIn(translated("Can't replace file %s"), {subject}), cause);
    }
    return translated("Unknown error");
}

}  // namespace quorvel
