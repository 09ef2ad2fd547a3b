// What the system reports about a board before any report is exchanged: string descriptors as
// the board sends them over the control pipe, the serial number the kernel prints as UTF-8, and
// the HID device's uevent. Each ends in the board identity discovery keeps.
#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "devicelink/board_identity.h"
#include "devicelink/hid/hidraw_sysfs.h"
#include "devicelink/hid/usb_strings.h"
#include "fuzz/fuzz_support.h"
#include "platform/byte_order.h"

namespace zelvo {
namespace {

using fuzz::Check;

// Every high surrogate is followed by a low one and no low one stands alone.
bool WellFormedUtf16(std::span<const uint8_t> utf16) {
    bool expectLow = false;
    for (size_t offset = 0; offset + 1 < utf16.size(); offset += 2) {
        const uint16_t unit = GetLe16(utf16, offset);
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (expectLow != low) {
            return false;
        }
        expectLow = high;
    }
    return !expectLow;
}

// The serial number as discovery stores it, then read the way every routine reads it.
void TakeAsSerial(std::span<const uint8_t> utf16) {
    BoardIdentity board;
    CopyUtf16String(utf16, board.SerialNumber);
    const size_t copied = std::min(utf16.size(), board.SerialNumber.size());
    Check(std::equal(utf16.begin(), utf16.begin() + copied, board.SerialNumber.begin()),
          "the string is copied as it came");
    Check(board.SerialLength() <= BoardIdentity::kSerialBufferBytes / 2,
          "the serial ends inside its buffer");
    Check(board.SerialText().size() <= 22, "the identity text is at most 22 characters");
    static_cast<void>(board.ComputeDoubleSend());
}

}  // namespace
}  // namespace zelvo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelvo;
    const std::span<const uint8_t> received = fuzz::Bytes(data, size);

    const std::optional<std::span<const uint8_t>> body = StringDescriptorBody(received);
    if (body) {
        Check(body->size() + 2 <= received.size() && body->size() + 2 <= received[0],
              "the body lies inside both lengths");
        Check(body->data() == received.data() + 2, "the body follows the head");
        TakeAsSerial(*body);
    }
    const uint16_t language = ChooseLanguageId(body);
    Check(language == kUsEnglishLanguageId ||
              (body && body->size() >= 2 && language == GetLe16(*body, 0)),
          "the language is US English or the device's first");

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<uint8_t> utf16 = Utf8ToUtf16Le(text);
    Check(utf16.size() % 2 == 0 && utf16.size() <= 2 * size, "two bytes per unit, at most");
    Check(WellFormedUtf16(utf16), "surrogates come in pairs");
    TakeAsSerial(utf16);

    if (ParseHidUevent(text)) {
        Check(text.find("HID_ID=") != std::string_view::npos, "the identity comes from HID_ID");
    }
    static_cast<void>(HidrawNumberFromName(text));
    return 0;
}
