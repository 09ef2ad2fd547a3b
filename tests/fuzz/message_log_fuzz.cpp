// The board's message text as the poll hands it to the message log, one message after the other:
// lines for the message list, and pictures between their markers captured into "img.jpg".
#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "form/templates.h"
#include "fuzz/fuzz_support.h"
#include "settings/profile_bank.h"
#include "settings/setting_slots.h"
#include "ui/jpeg_prefix.h"
#include "ui/message_log.h"

namespace zelvo {
namespace {

using fuzz::Check;

// A list entry: a line of at most 82 characters, and the stamp "hh:mm:ss: " in front.
constexpr size_t kLongestEntry = 82 + 10;
// Entries the list can hold: it starts again empty when a line completes behind entry 512, so
// the last completed line can be entry 513, with an incomplete line shown behind it.
constexpr int32_t kMostEntries = 515;
// A span length byte of this value stands for a Clear instead.
constexpr uint8_t kClear = 0xFF;

struct Session {
    fuzz::ScratchDir dir;
    Form window = BuildMainWindowForm();
    ProfileBank bank;
    Diagnostics diagnostics{nullptr};
};

Session& Shared() {
    static Session session;
    return session;
}

void CheckList(const Form& window) {
    const int32_t count = window.ItemCount(kMessageListId);
    Check(count <= kMostEntries, "the list starts again before it grows without end");
    for (int32_t i = 0; i < count; ++i) {
        Check(window.ItemText(kMessageListId, i).value_or("").size() <= kLongestEntry,
              "a list entry holds one line");
    }
}

// A picture that is not being captured is either gone or complete behind its prefix.
void CheckPicture(const MessageLog& log) {
    std::ifstream in(log.PicturePath(), std::ios::binary);
    if (log.InPictureMode()) {
        // Still being written: what is on disk so far need not be complete.
        Check(in.good(), "a picture under way has its file");
        return;
    }
    if (!in) {
        return;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    const auto& prefix = JpegPicturePrefix();
    Check(bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin()),
          "a captured picture starts with the tables");
}

}  // namespace
}  // namespace zelvo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelvo;
    if (size == 0) {
        return 0;
    }
    Session& s = Shared();
    s.bank.slots[0][kSlotControlMode] = (data[0] & 1) ? kTimestampControlMode : 0;
    std::error_code ignored;
    std::filesystem::remove(s.dir.Path() / kPictureFileName, ignored);
    {
        MessageLog log(s.diagnostics, s.bank, s.dir.Path(), [] { return LocalTimeOfDay{7, 5, 9}; });
        std::span<const uint8_t> rest = fuzz::Bytes(data, size).subspan(1);
        while (!rest.empty()) {
            const uint8_t length = rest[0];
            rest = rest.subspan(1);
            if (length == kClear) {
                log.Append(s.window, {}, MessageLogMode::Clear);
                Check(s.window.ItemCount(kMessageListId) == 0, "a clear empties the list");
                continue;
            }
            const std::span<const uint8_t> message =
                rest.first(std::min<size_t>(length, rest.size()));
            rest = rest.subspan(message.size());
            log.Append(s.window, message, MessageLogMode::Append);
            CheckList(s.window);
        }
        CheckPicture(log);
    }
    return 0;
}
