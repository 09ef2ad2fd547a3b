#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "form/form.h"
#include "platform/diagnostics.h"
#include "settings/profile_bank.h"
#include "ui/message_log_picture.h"
#include "ui/message_log_ports.h"

namespace zelvo {

// The control mode of Set #1 under which the lines are stamped with the time.
inline constexpr uint16_t kTimestampControlMode = 87;

enum class MessageLogMode : uint8_t {
    Clear = 0,   // empty the message list and start a new line
    Append = 1,  // take in a board message
};

// The board's message text: split into lines for the message list 9301 of the main window, each
// completed line copied to the diagnostics output, and pictures inside the text captured into
// "img.jpg". One object for the whole program; its state carries over from one poll to the next.
class MessageLog {
  public:
    // `pictureDirectory` is where "img.jpg" is written (the program's current directory).
    // Timestamps follow `ControlMode` of Set #1 in `bank` at every call.
    MessageLog(Diagnostics& diagnostics, const ProfileBank& bank,
               std::filesystem::path pictureDirectory,
               LocalTimeSource localTime = CurrentLocalTime);

    // No viewer (the default): pictures are captured but not shown.
    void SetPictureViewer(PictureViewer* viewer) { viewer_ = viewer; }

    // `message` as the board poll reads it: byte 0 the character count, then the characters.
    // Characters beyond the buffer are never read. With Clear the message is not looked at.
    void Append(Form& window, std::span<const uint8_t> message, MessageLogMode mode);

    bool InPictureMode() const { return pictureState_ != 0; }
    const std::filesystem::path& PicturePath() const { return picture_.Path(); }

  private:
    void ResetList(Form& window);
    void TakeCharacter(Form& window, uint8_t c, bool timestamps);
    void DecodePictureDigit(uint8_t c);
    void RecogniseMarker(uint8_t c);
    void CompleteLine(Form& window, bool timestamps);
    std::string LineText() const;

    Diagnostics& diagnostics_;
    const ProfileBank& bank_;
    LocalTimeSource localTime_;
    PictureViewer* viewer_ = nullptr;
    PictureFile picture_;

    // A line holds at most 82 characters and a zero behind, well inside the buffer.
    std::array<char, 258> line_{};
    size_t writePosition_ = 0;
    uint8_t lineLength_ = 0;
    uint8_t lineState_ = 0;  // 0 list not prepared, 1 assembling, 2 line complete
    int32_t lastEntry_ = 0;
    uint8_t markerState_ = 0;   // 0..7 through "JPG>FFD8" and "JPG<"
    uint8_t pictureState_ = 0;  // 0 text, 1 next digit is a high nibble, 2 a low nibble
    uint8_t pictureByte_ = 0;
};

}  // namespace zelvo
