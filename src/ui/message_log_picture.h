#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace zelvo {

inline constexpr const char* kPictureFileName = "img.jpg";

// The value a board message character stands for inside a picture. The board sends only hex
// digits there; anything else still yields a value (its low four bits, plus 9 above '9').
uint8_t PictureHexDigitValue(uint8_t c);

// The file a picture from the board's messages is captured into. It is a file of its own, never
// the diagnostics stream, so trace lines and the picture's bytes cannot mix.
class PictureFile {
  public:
    explicit PictureFile(std::filesystem::path path) : path_(std::move(path)) {}
    ~PictureFile() { Close(); }
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    bool IsOpen() const { return file_ != nullptr; }

    // Replaces any earlier picture by a new file that holds the picture prefix. False when the
    // file cannot be created.
    bool Start();
    void Put(uint8_t byte);
    void Close();
    // Closes the file and deletes it: an aborted picture leaves nothing behind.
    void Discard();

  private:
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
};

}  // namespace zelvo
