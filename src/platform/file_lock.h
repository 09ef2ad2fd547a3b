#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zelvo {

// An exclusive lock on a file (flock; LockFileEx on Windows), held while the object holds it.
// Programs that agree to take it before they touch a shared resource work on it one at a time; the
// system drops the lock when its holder ends, however it ends.
class FileLock {
  public:
    enum class Attempt {
        Taken,
        // Another holder has it.
        Busy,
        // The file cannot be opened or locked; the error says why.
        Failed,
    };

    FileLock() = default;
    ~FileLock() { Unlock(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // One attempt, without waiting, on `path` (created when missing). Locks of the same file
    // through two FileLock objects exclude each other also within one process. Once taken, the
    // file holds the holder's process id, so that those who wait can name it (HolderOf).
    Attempt TryLock(const std::filesystem::path& path, std::string* error);
    // The process id the holder of `path`'s lock wrote there; none when the file names none
    // (never locked, or its holder has only just opened it).
    static std::optional<uint64_t> HolderOf(const std::filesystem::path& path);
    bool Held() const { return handle_ != -1; }
    void Unlock();

  private:
    // The open file that holds the lock: a descriptor, or a Windows handle.
    std::intptr_t handle_ = -1;
};

}  // namespace zelvo
