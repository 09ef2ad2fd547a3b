/*
 * Turns a board's operation record into text and back, and holds the rules for how its state may
 * move. WriteOperationRecord formats the record and replaces the file in the board's folder;
 * ReadOperationRecord loads that file and hands it to ParseOperationRecord, which gives a record
 * only when the operation, a usable backup name and a known state are all there. Both directions
 * share the key names and one table of state names. A file that cannot be read or parsed gives no
 * record, and no reason.
 */
#include "backup/operation_record.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "backup/backup_files.h"
#include "backup/key_value_text.h"
#include "platform/input_file.h"
#include "platform/replacing_write.h"

namespace zelvo {
namespace {

constexpr std::string_view kKeyOperation = "operation";
constexpr std::string_view kKeyStarted = "started";
constexpr std::string_view kKeyBackup = "backup";
constexpr std::string_view kKeyState = "state";
constexpr std::string_view kKeyFinished = "finished";
constexpr std::string_view kKeyImage = "image";
constexpr std::string_view kKeyImageCrc32 = "image-crc32";

// A record is a few hundred bytes; anything much longer is not one.
constexpr size_t kRecordMaxBytes = 4096;

// StateName and ParseOperationRecord both use this table. A state added to the enum needs a row
// here: without one it would be written as "started", and the next run would take a closed
// operation for an open one.
constexpr std::pair<OperationState, std::string_view> kStateNames[] = {
    {OperationState::Started, "started"},
    {OperationState::Verified, "verified"},
    {OperationState::Failed, "failed"},
    {OperationState::Recovered, "recovered"},
    {OperationState::NotVerified, "not-verified"},
    {OperationState::Unchanged, "unchanged"},
};

std::string_view StateName(OperationState state) {
    for (const auto& [known, name] : kStateNames) {
        if (known == state) {
            return name;
        }
    }
    return "started";
}

}  // namespace

// NotVerified counts as finished although nothing was read back: no failure was seen.
bool IsOpen(const OperationRecord& record) {
    return record.state == OperationState::Started || record.state == OperationState::Failed;
}

// The first end of an operation stands: Failed after Verified is turned down, and so is Verified
// after Failed. Recovered alone moves a Failed record on, and nothing replaces a Recovered one.
bool OutcomeReplaces(OperationState state, OperationState outcome) {
    switch (outcome) {
        case OperationState::Verified:
        case OperationState::Failed:
        case OperationState::NotVerified:
        case OperationState::Unchanged:
            return state == OperationState::Started;
        case OperationState::Recovered:
            return state == OperationState::Started || state == OperationState::Failed;
        case OperationState::Started:
            break;
    }
    return false;
}

std::string FormatOperationRecord(const OperationRecord& record) {
    std::string text = std::string(kOperationRecordHead) + "\n";
    // These five lines are written even when empty, so an operation under way has the line
    // "finished=". The image lines come only with an image file.
    const std::pair<std::string_view, std::string_view> fields[] = {
        {kKeyOperation, record.operation}, {kKeyStarted, record.started},
        {kKeyBackup, record.backup},       {kKeyState, StateName(record.state)},
        {kKeyFinished, record.finished},
    };
    for (const auto& [key, value] : fields) {
        text += KeyValueLine(key, value);
    }
    if (record.image) {
        text += KeyValueLine(kKeyImage, record.image->path);
        if (record.image->crc32) {
            // Holds eight digits and the terminator; short values are padded, so 0x1A2B becomes
            // "00001A2B".
            char crc[16];
            std::snprintf(crc, sizeof crc, "%08X", static_cast<unsigned>(*record.image->crc32));
            text += KeyValueLine(kKeyImageCrc32, crc);
        }
    }
    return text;
}

namespace {

// A backup's name within its board's folder, as the program gives them: no folder, no way up.
bool IsBackupStem(std::string_view stem) {
    // The stem is later joined to the board's folder name to find the backup, so a separator, a
    // drive colon or ".." in an edited file must not lead out of that folder.
    return !stem.empty() && stem.find_first_of("/\\:") == std::string_view::npos && stem != "." &&
           stem != "..";
}

}  // namespace

std::optional<OperationRecord> ParseOperationRecord(std::string_view text) {
    OperationRecord record;
    // A new record's state is Started, so without this flag a missing or unknown state would pass
    // for an unfinished operation.
    bool haveState = false;
    OperationImage image;
    bool haveImage = false;
    const bool read = ForEachKeyValue(text, kOperationRecordHead,
                                      [&](std::string_view key, std::string_view value) {
                                          if (key == kKeyOperation) {
                                              record.operation = value;
                                          } else if (key == kKeyStarted) {
                                              record.started = value;
                                          } else if (key == kKeyBackup) {
                                              record.backup = value;
                                          } else if (key == kKeyFinished) {
                                              record.finished = value;
                                          } else if (key == kKeyImage) {
                                              image.path = value;
                                              haveImage = true;
                                          } else if (key == kKeyImageCrc32) {
                                              // Bare hex digits only: "000000FF" gives 255, while
                                              // "0xFF" or an empty value gives none, and the image
                                              // is kept without a checksum.
                                              image.crc32 = ReadNumber<uint32_t>(value, 16);
                                          } else if (key == kKeyState) {
                                              for (const auto& [state, name] : kStateNames) {
                                                  if (name == value) {
                                                      record.state = state;
                                                      haveState = true;
                                                  }
                                              }
                                          }
                                          // Unknown keys do not stop the reading, and lines may
                                          // come in any order; what must be there is checked after
                                          // the last one.
                                          return true;
                                      });
    if (!read || !haveState || record.operation.empty() || !IsBackupStem(record.backup)) {
        return std::nullopt;
    }
    // A checksum without its file names nothing to check.
    if (haveImage) {
        record.image = image;
    }
    return record;
}

std::optional<OperationRecord> ReadOperationRecord(const std::filesystem::path& boardFolder) {
    const FileReadResult file = ReadInputFile(boardFolder / kOperationRecordFile, kRecordMaxBytes);
    if (!file) {
        return std::nullopt;
    }
    // The view is good only while `file` lives, but the record's strings are copies and outlive
    // it.
    return ParseOperationRecord(
        std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()));
}

bool WriteOperationRecord(const std::filesystem::path& boardFolder, const OperationRecord& record,
                          std::string* reason) {
    const std::string text = FormatOperationRecord(record);
    return WriteFileReplacing(boardFolder / kOperationRecordFile,
                              std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                              reason);
}

std::string OperationDisplayName(std::string_view operation) {
    const std::pair<std::string_view, const char*> names[] = {
        {kBackupBeforeWrite, "settings write"},
        {kBackupBeforeTotalClear, "Total Clear"},
        {kBackupBeforeRestore, "restore"},
        {kBackupBeforeUpdate, "firmware update"},
        {kBackupBeforeClearBinding, "Clear Binding"},
    };
    for (const auto& [name, display] : names) {
        if (name == operation) {
            return display;
        }
    }
    return std::string(operation);
}

}  // namespace zelvo
