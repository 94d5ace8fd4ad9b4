#pragma once
// The inputs of the firmware build: fw_textIDs.h (one macro per string id), texts.bin (the text
// data of the default texts, see TextData.h), and the run of the build's make_texts.bat.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "device/DeviceStatus.h"
#include "device/TextPool.h"
#include "model/StringDefTable.h"

namespace quorvel {

inline constexpr const char* TEXT_IDS_FILE = "fw_textIDs.h";
inline constexpr const char* TEXTS_FILE = "texts.bin";
inline constexpr const char* MAKE_TEXTS_FILE = "make_texts.bat";

// Ids (ascending) whose names cannot follow "S_" in a C macro name: anything but the letters
// A-Z and a-z, digits and underscore. An empty name is allowed (the macro is then "S_").
std::vector<uint16_t> findUnfitNames(const StringDefTable& table);

// The ids (ascending) of each name that more than one definition has, in the order of the
// names' first ids: each would make the macro S_<name> defined twice.
std::vector<std::vector<uint16_t>> findDuplicateNames(const StringDefTable& table);

// The text of fw_textIDs.h: "#define S_<name> <id>\r\n" per definition in ascending id order.
// The names must have passed findUnfitNames and findDuplicateNames.
std::string buildTextIdsHeader(const StringDefTable& table);

struct BatchRun {
    bool found = false;     // make_texts.bat exists in the directory
    bool started = false;   // the shell could be started
    bool refused = false;   // the file was not run: it is not the caller's own (error says why)
    int exitStatus = -1;    // its exit status, or 128 + signal when a signal ended it
    std::string error;      // why it could not be started
};

// Runs "/bin/sh ./make_texts.bat" in dir when that file exists there (no search of PATH) and
// waits for it. Its output goes where this process's output goes. It runs as the caller, so only
// a regular file (no link) of the caller or of root that neither group nor others may write, in
// a folder where others cannot swap it (not writable by them, or sticky), is run; any other is
// refused with the reason.
BatchRun runMakeTexts(const std::filesystem::path& dir);
// Why make_texts.bat in dir may not be run, in words; empty when it may.
std::string batchRefusal(const std::filesystem::path& dir);

struct FirmwareResult {
    DeviceStatus status;                    // the refusal, or the first file error
    std::vector<DeviceStatus> fileErrors;   // every file that could not be deleted or written
    size_t stringCount = 0;
    TextFlags flags = 0;
    TextFlagCounts counts;
    BatchRun batch;                         // run only when both files were written

    bool written() const { return status.ok(); }
};

// Writes fw_textIDs.h and texts.bin into dir from the default texts, each file deleted first and
// then written whole; then, when runBatch is set and both files were written, runs
// make_texts.bat. Refuses, writing nothing, a table without definitions or with names that
// cannot stand in the header or stand there twice. Unfit texts do not stop it: they show in the flags.
FirmwareResult generateFirmwareSources(StringDefTable& table, const std::filesystem::path& dir, bool runBatch);

}  // namespace quorvel
