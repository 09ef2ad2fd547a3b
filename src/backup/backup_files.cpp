#include "backup/backup_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/file_names.h"
#include "platform/input_file.h"
#include "platform/state_folder.h"

namespace zelvo {
namespace {

constexpr size_t kFolderNameMaxChars = 64;

// The keys of the info file, as it is written and read.
constexpr std::string_view kInfoOperation = "operation";
constexpr std::string_view kInfoTime = "time";
constexpr std::string_view kInfoBoardType = "board-type";
constexpr std::string_view kInfoSerial = "serial";
constexpr std::string_view kInfoAddress = "address";
constexpr std::string_view kInfoSize = "size";
constexpr std::string_view kInfoFirmware = "firmware";
constexpr std::string_view kInfoProgram = "program";

constexpr size_t kTimeTextChars = 16;  // "20261216T101500Z"
// An info file is a few hundred bytes; anything much longer is not one.
constexpr size_t kInfoMaxBytes = 4096;
constexpr std::array<std::string_view, 22> kWindowsDeviceNames = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};

bool IsDeviceName(std::string_view name) {
    std::string stem(name.substr(0, name.find('.')));
    std::transform(stem.begin(), stem.end(), stem.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return std::find(kWindowsDeviceNames.begin(), kWindowsDeviceNames.end(), stem) !=
           kWindowsDeviceNames.end();
}

// A value on one line of the info file.
std::string OneLine(std::string_view value) {
    std::string line(value);
    for (char& c : line) {
        if (static_cast<unsigned char>(c) < 0x20) {
            c = '?';
        }
    }
    return line;
}

// Backups in the order they were made: by time, then by the number behind a second one in the
// same second.
std::pair<std::string, int> OrderKey(const BackupEntry& entry) {
    int sequence = 0;
    if (entry.stem.size() > kTimeTextChars && entry.stem[kTimeTextChars] == '.') {
        std::sscanf(entry.stem.c_str() + kTimeTextChars + 1, "%d", &sequence);
    }
    return {entry.stem.substr(0, kTimeTextChars), sequence};
}

std::optional<BackupInfo> ReadInfo(const std::filesystem::path& path) {
    const FileReadResult file = ReadInputFile(path, kInfoMaxBytes);
    if (!file) {
        return std::nullopt;
    }
    return ParseBackupInfo(
        std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()));
}

}  // namespace

std::optional<std::filesystem::path> DefaultBackupsFolder() {
    const std::optional<std::filesystem::path> state = UserStateFolder();
    if (!state) {
        return std::nullopt;
    }
    return *state / "zelvo-config" / "backups";
}

std::string BackupFolderName(std::string_view serial) {
    std::string name;
    for (const char c : serial.substr(0, kFolderNameMaxChars)) {
        const bool kept = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ||
                          (c == '.' && !name.empty());
        name += kept ? c : '_';
    }
    // Windows drops a dot at the end of a name.
    while (!name.empty() && name.back() == '.') {
        name.back() = '_';
    }
    if (name.empty()) {
        return "unknown";
    }
    return IsDeviceName(name) ? "_" + name : name;
}

std::string BackupTimeText(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto seconds = floor<std::chrono::seconds>(time);
    const auto day = floor<days>(seconds);
    const year_month_day date{day};
    const hh_mm_ss clock{seconds - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

std::string BackupTimeDisplay(const std::string& time) {
    if (time.size() != kTimeTextChars || time[8] != 'T' || time[15] != 'Z') {
        return time;
    }
    return time.substr(0, 4) + "-" + time.substr(4, 2) + "-" + time.substr(6, 2) + "T" +
           time.substr(9, 2) + ":" + time.substr(11, 2) + ":" + time.substr(13, 2) + "Z";
}

std::string FormatBackupInfo(const BackupInfo& info) {
    char address[16];
    std::snprintf(address, sizeof address, "0x%08X", static_cast<unsigned>(info.address));
    std::string text = std::string(kBackupInfoHead) + "\n";
    const std::pair<std::string_view, std::string> fields[] = {
        {kInfoOperation, info.operation},
        {kInfoTime, info.time},
        {kInfoBoardType, std::string(1, info.boardType)},
        {kInfoSerial, info.serial},
        {kInfoAddress, address},
        {kInfoSize, std::to_string(info.size)},
        {kInfoFirmware, info.firmware},
        {kInfoProgram, info.program},
    };
    for (const auto& [key, value] : fields) {
        text += std::string(key) + "=" + OneLine(value) + "\n";
    }
    return text;
}

std::optional<BackupInfo> ParseBackupInfo(std::string_view text) {
    const size_t headEnd = text.find('\n');
    if (headEnd == std::string_view::npos || text.substr(0, headEnd) != kBackupInfoHead) {
        return std::nullopt;
    }
    BackupInfo info;
    bool haveType = false;
    bool haveAddress = false;
    bool haveSize = false;
    size_t at = headEnd + 1;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = line.substr(0, equals);
        const std::string value(line.substr(equals + 1));
        if (key == kInfoOperation) {
            info.operation = value;
        } else if (key == kInfoTime) {
            info.time = value;
        } else if (key == kInfoBoardType && value.size() == 1) {
            info.boardType = value[0];
            haveType = true;
        } else if (key == kInfoSerial) {
            info.serial = value;
        } else if (key == kInfoAddress) {
            unsigned address = 0;
            haveAddress = std::sscanf(value.c_str(), "%x", &address) == 1;
            info.address = address;
        } else if (key == kInfoSize) {
            unsigned long size = 0;
            haveSize = std::sscanf(value.c_str(), "%lu", &size) == 1;
            info.size = size;
        } else if (key == kInfoFirmware) {
            info.firmware = value;
        } else if (key == kInfoProgram) {
            info.program = value;
        }
    }
    if (!haveType || !haveAddress || !haveSize) {
        return std::nullopt;
    }
    return info;
}

std::filesystem::path BackupEntry::File(const char* extension) const {
    return folder / PathFromUtf8(stem + extension);
}

std::string BackupEntry::Name() const {
    return Utf8FromPath(folder.filename()) + "/" + stem;
}

std::optional<BackupEntry> BackupAtFile(const std::filesystem::path& file) {
    const std::string extension = Utf8FromPath(file.extension());
    if (extension != kBackupAreaExtension && extension != kBackupInfoExtension &&
        extension != kBackupProfilesExtension) {
        return std::nullopt;
    }
    BackupEntry entry;
    entry.folder = file.parent_path();
    entry.stem = Utf8FromPath(file.stem());
    const std::optional<BackupInfo> info = ReadInfo(entry.File(kBackupInfoExtension));
    if (!info) {
        return std::nullopt;
    }
    entry.info = *info;
    return entry;
}

std::vector<BackupEntry> ListBoardBackups(const std::filesystem::path& boardFolder) {
    std::vector<BackupEntry> entries;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(boardFolder, error)) {
        if (item.path().extension() != kBackupInfoExtension) {
            continue;
        }
        if (std::optional<BackupEntry> entry = BackupAtFile(item.path())) {
            entries.push_back(std::move(*entry));
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const BackupEntry& a, const BackupEntry& b) { return OrderKey(a) < OrderKey(b); });
    return entries;
}

std::vector<BackupEntry> ListBackups(const std::filesystem::path& backupsFolder) {
    std::vector<std::filesystem::path> boards;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(backupsFolder, error)) {
        if (item.is_directory(error)) {
            boards.push_back(item.path());
        }
    }
    std::sort(boards.begin(), boards.end());
    std::vector<BackupEntry> entries;
    for (const std::filesystem::path& board : boards) {
        std::vector<BackupEntry> found = ListBoardBackups(board);
        entries.insert(entries.end(), std::make_move_iterator(found.begin()),
                       std::make_move_iterator(found.end()));
    }
    return entries;
}

std::vector<std::string> PruneBackups(const std::filesystem::path& boardFolder, size_t keep) {
    const std::vector<BackupEntry> entries = ListBoardBackups(boardFolder);
    std::vector<std::string> kept;
    for (size_t i = 0; i + keep < entries.size(); ++i) {
        // The info file last: a backup that loses only some files is no longer listed.
        for (const char* extension :
             {kBackupAreaExtension, kBackupProfilesExtension, kBackupInfoExtension}) {
            std::error_code error;
            const std::filesystem::path file = entries[i].File(extension);
            std::filesystem::remove(file, error);
            if (error) {
                kept.push_back(Utf8FromPath(file));
            }
        }
    }
    return kept;
}

}  // namespace zelvo
