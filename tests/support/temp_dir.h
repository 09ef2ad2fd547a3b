#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zelvo::test {

// A fresh directory that is removed with everything in it when the object goes.
class TempDir {
  public:
    TempDir();
    // The same under `base` instead of the system's temporary folder.
    explicit TempDir(const std::filesystem::path& base);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// A folder in memory where the system has one (/dev/shm), else the temporary folder: for tests
// whose many small files would otherwise each cost a flush to the disk.
std::filesystem::path InMemoryTempBase();

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
std::string ReadFileText(const std::filesystem::path& path);
// Every name under `dir`, relative to it and sorted; links are listed, not followed.
std::vector<std::string> ListTree(const std::filesystem::path& dir);

#ifndef _WIN32
// Runs `command` through the shell in `directory`; returns its exit status. The commands are
// POSIX shell lines, so the tests that run them are built on Linux only.
int RunIn(const std::filesystem::path& directory, const std::string& command);
#endif

}  // namespace zelvo::test
