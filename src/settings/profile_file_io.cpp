#include "settings/profile_file_io.h"

#include <cstdio>
#include <memory>

namespace zelvo {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

std::optional<std::vector<uint8_t>> ReadFileStart(const std::filesystem::path& path,
                                                  size_t maxBytes) {
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(maxBytes);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    if (std::ferror(file.get())) {
        return std::nullopt;
    }
    bytes.resize(got);
    return bytes;
}

bool FileCanBeOpened(const std::filesystem::path& path) {
    return FilePtr(std::fopen(path.c_str(), "rb")) != nullptr;
}

}  // namespace zelvo
