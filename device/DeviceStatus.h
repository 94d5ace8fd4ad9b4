#pragma once
// Outcome of the device data jobs (firmware sources, export file). The texts of every failure
// live here, in one list; the front ends show message().
#include <string>

#include "io/DurableWriter.h"

namespace quorvel {

enum class DeviceError {
    None,
    NoDefinitions,     // a table without definitions has no text table
    BadNames,          // subject: the ids whose names cannot stand in fw_textIDs.h
    DuplicateNames,    // subject: the macro of each name given to more than one id, with those ids
    OutOfMemory,
    NoGlyphs,          // the glyph table has no record
    ChunkNoGain,       // subject: the chunk tag; its payload does not pack smaller
    ChunkTooLarge,     // subject: the chunk tag; its sizes do not fit the chunk header
    CannotCreate,      // subject: the path; cause: the system's error text
    CannotWrite,       // subject: the path; cause: the system's error text
    CannotDelete,      // subject: the path; cause: the system's error text
    CannotReplace,     // subject: the path; cause: the system's error text
};

struct DeviceStatus {
    DeviceError error = DeviceError::None;
    std::string subject;
    std::string cause;

    bool ok() const { return error == DeviceError::None; }
    std::string message() const;
};

// The device status of a failed or successful write of the durable writer.
DeviceStatus fromWriteResult(const WriteResult& result);

}  // namespace quorvel
