#pragma once

#include <cstdint>
#include <filesystem>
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
    // through two FileLock objects exclude each other also within one process.
    Attempt TryLock(const std::filesystem::path& path, std::string* error);
    bool Held() const { return handle_ != -1; }
    void Unlock();

  private:
    // The open file that holds the lock: a descriptor, or a Windows handle.
    std::intptr_t handle_ = -1;
};

}  // namespace zelvo
