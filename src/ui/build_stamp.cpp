/*
 * Keeps the time stored in the build stamp equal to the program file's last-write time.
 * RefreshBuildStamp reads the 12 bytes, compares the time half by half joined to 64 bits, and
 * writes only when it differs.
 */
#include "ui/build_stamp.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <system_error>

#include "platform/byte_order.h"
#include "platform/file_names.h"

namespace zelvo {
namespace {

// 100-ns intervals between 1601-01-01 and 1970-01-01.
constexpr uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;

}  // namespace

std::optional<uint64_t> FileTimeOf(const std::filesystem::path& file) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file, error);
    if (error) {
        return std::nullopt;
    }
    // The file clock's epoch is up to the library, so the time is converted to system time, which
    // counts from 1970.
    const auto sinceUnix = std::chrono::file_clock::to_sys(written);
    const auto ticks =
        std::chrono::duration_cast<std::chrono::nanoseconds>(sinceUnix.time_since_epoch()).count() /
        100;
    // A time before 1970 has negative ticks; unsigned wrap-around still gives the right sum, so -1
    // yields the epoch value minus one.
    return kUnixEpochAsFileTime + static_cast<uint64_t>(ticks);
}

void RefreshBuildStamp(const std::filesystem::path& directory,
                       const std::filesystem::path& programFile) {
    const std::filesystem::path stampPath = directory / kBuildStampFile;
    // "r+b" never creates the file.
    std::FILE* file = OpenFile(stampPath, "r+b");
    if (file == nullptr) {
        return;
    }
    std::array<uint8_t, 12> stamp{};
    const size_t got = std::fread(stamp.data(), 1, stamp.size(), file);
    if (std::ferror(file) != 0) {
        std::fclose(file);
        return;
    }
    (void)got;  // a short file keeps zeros in the missing bytes
    const auto programTime = FileTimeOf(programFile);
    if (!programTime) {
        std::fclose(file);
        return;
    }
    // Bytes 4 to 7 hold the low half and 8 to 11 the high half. The build number in bytes 0 to 3
    // is not compared.
    const uint64_t stored =
        static_cast<uint64_t>(GetLe32(stamp, 4)) | (static_cast<uint64_t>(GetLe32(stamp, 8)) << 32);
    if (stored != *programTime) {
        PutLe32(stamp, 0, kBuildStampNumber);
        PutLe32(stamp, 4, static_cast<uint32_t>(*programTime & 0xFFFFFFFFu));
        PutLe32(stamp, 8, static_cast<uint32_t>(*programTime >> 32));
        // A stream opened for update needs a reposition between reading and writing; this also
        // returns to the start.
        std::fseek(file, 0, SEEK_SET);
        std::fwrite(stamp.data(), 1, stamp.size(), file);
    }
    std::fclose(file);
}

}  // namespace zelvo
