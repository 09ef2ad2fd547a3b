// A backup's info file and a board's operation record, as they are read back from the backups
// folder: each input is read as both. What either parser takes must be what the text proves: the
// head line, and every number whole; and what it takes is written out again as a text that reads
// back to the same thing, so a record or info the program rewrites stays what it read.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "backup/backup_files.h"
#include "backup/operation_record.h"
#include "fuzz/fuzz_support.h"

namespace zelvo {
namespace {

using fuzz::Check;

bool SameInfo(const BackupInfo& a, const BackupInfo& b) {
    return a.operation == b.operation && a.time == b.time && a.boardType == b.boardType &&
           a.serial == b.serial && a.address == b.address && a.size == b.size &&
           a.firmware == b.firmware && a.program == b.program && a.sequence == b.sequence &&
           a.areaCrc32 == b.areaCrc32 && a.sets == b.sets && a.verified == b.verified;
}

bool SameRecord(const OperationRecord& a, const OperationRecord& b) {
    return a.operation == b.operation && a.started == b.started && a.backup == b.backup &&
           a.state == b.state && a.finished == b.finished;
}

bool StartsWithHead(std::string_view text, std::string_view head) {
    return text.size() > head.size() && text.starts_with(head) && text[head.size()] == '\n';
}

// The value of the text's last "key=" line; a parser that reads the lines in order keeps that one.
std::optional<std::string_view> LastValue(std::string_view text, std::string_view key) {
    std::optional<std::string_view> found;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=') {
            found = line.substr(key.size() + 1);
        }
    }
    return found;
}

// `value` is a whole number of that base, nothing around it, and it is `number`.
template <typename Number>
bool ReadsAs(std::string_view value, int base, Number number) {
    Number read = 0;
    const auto [end, error] =
        std::from_chars(value.data(), value.data() + value.size(), read, base);
    return !value.empty() && error == std::errc() && end == value.data() + value.size() &&
           read == number;
}

void CheckInfo(std::string_view text) {
    const std::optional<BackupInfo> info = ParseBackupInfo(text);
    if (!info) {
        return;
    }
    Check(StartsWithHead(text, kBackupInfoHead), "an info file starts with its head line");
    // The numbers the restore and the backups' order rely on, taken only as the text gives them.
    const std::optional<std::string_view> address = LastValue(text, "address");
    const std::optional<std::string_view> size = LastValue(text, "size");
    Check(address &&
              ReadsAs(address->starts_with("0x") || address->starts_with("0X") ? address->substr(2)
                                                                               : *address,
                      16, info->address),
          "the address is the whole hex number its line gives");
    Check(size && ReadsAs(*size, 10, info->size), "the size is the whole number its line gives");

    static_cast<void>(BackupTimeDisplay(info->time));
    const std::string written = FormatBackupInfo(*info);
    const std::optional<BackupInfo> again = ParseBackupInfo(written);
    Check(again.has_value(), "a written info file reads back");
    Check(SameInfo(*info, *again), "a written info file reads back as what was read");
    Check(FormatBackupInfo(*again) == written, "an info file read back is written the same");
}

void CheckRecord(std::string_view text) {
    const std::optional<OperationRecord> record = ParseOperationRecord(text);
    if (!record) {
        return;
    }
    Check(StartsWithHead(text, kOperationRecordHead), "a record starts with its head line");
    Check(!record->operation.empty() && !record->backup.empty(),
          "a record names its operation and its backup");
    static_cast<void>(IsOpen(*record));
    static_cast<void>(OperationDisplayName(record->operation));
    static_cast<void>(BackupTimeDisplay(record->started));
    const std::string written = FormatOperationRecord(*record);
    const std::optional<OperationRecord> again = ParseOperationRecord(written);
    Check(again.has_value(), "a written record reads back");
    Check(SameRecord(*record, *again), "a written record reads back as what was read");
    Check(FormatOperationRecord(*again) == written, "a record read back is written the same");
}

}  // namespace
}  // namespace zelvo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zelvo::CheckInfo(text);
    zelvo::CheckRecord(text);
    return 0;
}
