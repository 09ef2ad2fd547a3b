/*
 * Reads back the decimal process id that TryLock writes into the lock file, without trying the
 * lock itself.
 */
#include "platform/file_lock.h"

#include <charconv>
#include <string_view>

#include "platform/input_file.h"

namespace zelvo {
namespace {

// A process id and its line end.
constexpr size_t kHolderMaxBytes = 32;

}  // namespace

std::optional<uint64_t> FileLock::HolderOf(const std::filesystem::path& path) {
    const FileReadResult file = ReadInputFile(path, kHolderMaxBytes);
    if (!file) {
        return std::nullopt;
    }
    std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
    text = text.substr(0, text.find('\n'));
    uint64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole first line must be a number that fits 64 bits: "123\n" gives 123, while "12x"
    // stops before the end and gives none.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return id;
}

}  // namespace zelvo
