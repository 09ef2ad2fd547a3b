#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo {

// What the program last did to a board, kept in the board's backups folder beside the backup
// taken before it ("last-operation"), so that a run that never reached its end (the cable pulled,
// the program killed, the machine asleep) is found by the next run, which offers the way back.
//
// The file is text: the line kOperationRecordHead, then "key=value" lines for operation (a
// kBackupBefore... name), started (the backup's time, "20261216T101500Z"), backup (the stem of
// the backup taken before it, "<time>-<operation>"), state ("started", "verified", "failed",
// "recovered", "not-verified" or "unchanged") and finished (the time the state changed from
// started; empty before). An update from an image file adds image (its path) and image-crc32
// (Crc32 of its bytes, 8 hex digits); records without them name the built-in image.
inline constexpr const char* kOperationRecordFile = "last-operation";
inline constexpr const char* kOperationRecordHead = "zelvo-config operation record 1";

enum class OperationState {
    Started,    // backed up; the operation may have changed the board but did not finish
    Verified,   // finished and read back as meant
    Failed,     // finished with a failure: the board may hold anything between before and meant
    Recovered,  // the backup was written back and read back, or the operation was run again
    // Finished without a failure, but nothing was read back to check it (write --no-verify).
    NotVerified,
    // Stopped before it changed anything (the board refused its update mode): the board holds
    // what the backup holds.
    Unchanged,
};

// The image file an update installs: where it was and what it held.
struct OperationImage {
    std::string path;
    // None when the record's value does not read as one: the file cannot be checked then.
    std::optional<uint32_t> crc32;

    bool operator==(const OperationImage&) const = default;
};

struct OperationRecord {
    std::string operation;
    std::string started;
    std::string backup;
    OperationState state = OperationState::Started;
    std::string finished;
    // None: the operation uses no image file (the built-in image, for an update).
    std::optional<OperationImage> image = std::nullopt;
};

// Whether the board may hold neither what it held before nor what the operation meant.
bool IsOpen(const OperationRecord& record);
// Whether the end of an operation with `outcome` replaces a record in `state`: Recovered replaces
// Started or Failed; every other outcome Started only.
bool OutcomeReplaces(OperationState state, OperationState outcome);

std::string FormatOperationRecord(const OperationRecord& record);
// None when the text is no record or lacks the operation, its backup or a known state.
std::optional<OperationRecord> ParseOperationRecord(std::string_view text);

// The record in a board's backups folder; none when there is none or it cannot be read.
std::optional<OperationRecord> ReadOperationRecord(const std::filesystem::path& boardFolder);
// Replaces the record, whole or not at all; false, with `reason`, when it cannot be written.
bool WriteOperationRecord(const std::filesystem::path& boardFolder, const OperationRecord& record,
                          std::string* reason = nullptr);

// How a question names the operation: "settings write", "Total Clear", "restore", "firmware
// update", "Clear Binding"; the name itself for one it does not know.
std::string OperationDisplayName(std::string_view operation);

}  // namespace zelvo
