/*
 * Turns the board's character stream into list entries and captured pictures. Append feeds each
 * character through the picture decoder, then the marker recogniser, then the line assembler, and
 * this order matters because each step sees the state left by the one before. A line or picture
 * may span several calls, so its progress lives in members. An unfinished line is shown as a
 * provisional entry, which the next call removes and rebuilds.
 */
#include "ui/message_log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "form/templates.h"
#include "settings/setting_slots.h"

namespace zelvo {
namespace {

constexpr uint8_t kLineEndCharacter = 0xA4;  // also aborts a picture
// A line that reaches this length without a line end is broken after the next character.
constexpr uint8_t kLineBreakLength = 80;
// Past this entry index the list starts again empty.
constexpr int32_t kLastEntryLimit = 512;

}  // namespace

MessageLog::MessageLog(Diagnostics& diagnostics, const ProfileBank& bank,
                       std::filesystem::path pictureDirectory, LocalTimeSource localTime)
    : diagnostics_(diagnostics),
      bank_(bank),
      localTime_(std::move(localTime)),
      picture_(std::move(pictureDirectory) / kPictureFileName) {}

void MessageLog::Append(Form& window, std::span<const uint8_t> message, MessageLogMode mode) {
    const bool timestamps = bank_.slots[0][kSlotControlMode] == kTimestampControlMode;

    // The first call prepares the list whatever its mode. Clear leaves the picture and marker
    // states alone, so a capture in progress continues.
    if (lineState_ == 0 || mode == MessageLogMode::Clear) {
        ResetList(window);
        if (mode == MessageLogMode::Clear) {
            return;
        }
    }
    // The incomplete line of the previous call is on show as the last entry; it comes back
    // longer below.
    if (writePosition_ != 0) {
        window.DeleteItem(kMessageListId, lastEntry_);
    }

    if (!message.empty()) {
        // The count byte is capped by the bytes present: a count of 200 in a 65-byte message takes
        // 64 characters.
        const size_t count = std::min<size_t>(message[0], message.size() - 1);
        for (uint8_t c : message.subspan(1, count)) {
            TakeCharacter(window, c, timestamps);
        }
    }

    if (writePosition_ != 0) {
        lastEntry_ = window.AddItem(kMessageListId, LineText());
        window.SetSelection(kMessageListId, lastEntry_);
    }
}

void MessageLog::ResetList(Form& window) {
    window.ClearItems(kMessageListId);
    lineState_ = 1;
    writePosition_ = 0;
    lastEntry_ = 0;
    lineLength_ = 0;
}

void MessageLog::TakeCharacter(Form& window, uint8_t c, bool timestamps) {
    // In picture mode the position does not move, and a completed line resets it to 0, so a
    // line never needs more than 83 places of the buffer.
    line_[writePosition_] = static_cast<char>(c);
    line_[writePosition_ + 1] = '\0';

    // Decoding precedes marker recognition, so the '8' that starts a picture is not itself decoded
    // as its first digit.
    DecodePictureDigit(c);
    // With the picture state back at 0, this same character goes on to complete the text line
    // below.
    if (pictureState_ != 0 && c == kLineEndCharacter) {
        picture_.Discard();
        pictureState_ = 0;
        markerState_ = 0;
    }
    RecogniseMarker(c);

    if (pictureState_ != 0) {
        return;
    }
    if (c == kLineEndCharacter) {
        lineState_ = 2;
    } else if (c == '\n' || c == '\r') {
        // The line break is overwritten by the terminator and stays out of the entry, while 0xA4
        // is kept. "A\r\n" completes two lines, "A" and an empty one.
        line_[writePosition_] = '\0';
        lineState_ = 2;
    } else if (lineLength_ > kLineBreakLength) {
        // lineLength_ counts the characters before this one, so the 82nd completes the line (81 >
        // 80).
        lineState_ = 2;
    }
    ++writePosition_;
    ++lineLength_;
    if (lineState_ == 2) {
        CompleteLine(window, timestamps);
    }
}

void MessageLog::DecodePictureDigit(uint8_t c) {
    if (pictureState_ == 1) {
        pictureByte_ = PictureHexDigitValue(c);
        pictureState_ = 2;
    } else if (pictureState_ == 2) {
        // The high nibble came first: '4' then 'A' gives (4 << 4) | 10 = 0x4A.
        pictureByte_ = static_cast<uint8_t>((pictureByte_ << 4) | PictureHexDigitValue(c));
        pictureState_ = 1;
        picture_.Put(pictureByte_);
    }
}

void MessageLog::RecogniseMarker(uint8_t c) {
    uint8_t next = 0;
    switch (markerState_) {
        case 0:
            next = c == 'J' ? 1 : 0;
            break;
        case 1:
            next = c == 'P' ? 2 : 0;
            break;
        case 2:
            next = c == 'G' ? 3 : 0;
            break;
        case 3:
            if (c == '<') {
                if (pictureState_ != 0) {
                    // Closed before showing, so that buffered bytes have reached the file the
                    // viewer opens.
                    picture_.Close();
                    if (viewer_ != nullptr) {
                        viewer_->ShowPicture(picture_.Path());
                    }
                }
                pictureState_ = 0;
            } else if (c == '>') {
                next = 4;
            }
            break;
        case 4:
            next = c == 'F' ? 5 : 0;
            break;
        case 5:
            next = c == 'F' ? 6 : 0;
            break;
        case 6:
            next = c == 'D' ? 7 : 0;
            break;
        case 7:
            if (c == '8') {
                pictureState_ = picture_.Start() ? 1 : 0;
            }
            break;
        default:
            break;
    }
    markerState_ = next;
}

void MessageLog::CompleteLine(Form& window, bool timestamps) {
    // A last entry of 512 still lets the line be added; 513 empties the list first. ResetList
    // leaves line_ untouched, so LineText below still returns the finished line.
    if (lastEntry_ > kLastEntryLimit) {
        ResetList(window);
    }
    std::string entry = LineText();
    if (timestamps) {
        const LocalTimeOfDay now = localTime_ ? localTime_() : LocalTimeOfDay{};
        char stamp[48];
        // The precision pads to two digits: 9, 5, 3 becomes "09:05:03: ".
        std::snprintf(stamp, sizeof stamp, "%.2d:%.2d:%.2d: ", now.hour, now.minute, now.second);
        entry = stamp + entry;
    }
    lastEntry_ = window.AddItem(kMessageListId, entry);
    window.SetSelection(kMessageListId, lastEntry_);
    diagnostics_.Write("%s\n", entry.c_str());

    lineState_ = 1;
    lineLength_ = 0;
    writePosition_ = 0;
    line_[0] = '\0';
}

std::string MessageLog::LineText() const {
    return std::string(line_.data());
}

}  // namespace zelvo
