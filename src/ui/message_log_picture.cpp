/*
 * Writes a picture's decoded bytes to a file that is replaced at each start and removed when
 * abandoned.
 */
#include "ui/message_log_picture.h"

#include <system_error>

#include "platform/file_names.h"
#include "ui/jpeg_prefix.h"

namespace zelvo {

uint8_t PictureHexDigitValue(uint8_t c) {
    const uint8_t low = c & 0x0F;
    // '7' (0x37) gives 7; 'B' (0x42) and 'b' (0x62) both give 2 + 9 = 11.
    return c <= '9' ? low : static_cast<uint8_t>(low + 9);
}

bool PictureFile::Start() {
    Close();
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
    file_ = OpenFile(path_, "w+b");
    if (file_ == nullptr) {
        return false;
    }
    const auto& prefix = JpegPicturePrefix();
    std::fwrite(prefix.data(), 1, prefix.size(), file_);
    return true;
}

void PictureFile::Put(uint8_t byte) {
    if (file_ != nullptr) {
        std::fputc(byte, file_);
    }
}

void PictureFile::Close() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

void PictureFile::Discard() {
    // Closes first, so the file is no longer held open when it is removed.
    Close();
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

}  // namespace zelvo
