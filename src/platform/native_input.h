#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/input_file.h"

namespace zelvo {

// A file opened for reading through the system's own calls; the part of ReadInputFile that
// differs between systems.
class NativeInput {
  public:
    enum class Kind { Regular, Directory, Other };

    NativeInput() = default;
    ~NativeInput();
    NativeInput(const NativeInput&) = delete;
    NativeInput& operator=(const NativeInput&) = delete;

    // Opens `path` without blocking on a FIFO or a device. On failure `problem` and `reason`
    // (the system's words) say why.
    bool Open(const std::filesystem::path& path, FileProblem* problem, std::string* reason);
    Kind FileKind() const { return kind_; }
    uint64_t Size() const { return size_; }
    // Bytes read, 0 at the end, -1 on an error (then `problem` and `reason` are set).
    long long Read(uint8_t* into, size_t count, FileProblem* problem, std::string* reason);

  private:
    std::intptr_t handle_ = -1;
    Kind kind_ = Kind::Other;
    uint64_t size_ = 0;
};

}  // namespace zelvo
