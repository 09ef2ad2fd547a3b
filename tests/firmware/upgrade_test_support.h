#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devicelink/device_link.h"
#include "firmware/firmware_image.h"
#include "firmware/upgrade_context.h"
#include "form/templates.h"
#include "platform/byte_order.h"
#include "platform/embedded_resources.h"
#include "simboard/sim_hid_backend.h"
#include "simboard/sim_presets.h"
#include "ui/board_poll.h"

namespace zelvo::test {

// Simulated boards that the program takes for real ones.
class HardwareLookingSim : public sim::SimHidBackend {
  public:
    using sim::SimHidBackend::SimHidBackend;
    bool SpeaksToHardware() const override { return true; }
};

// Records the progress window: how often it opened and closed, every text it showed, and lets a
// test act when the bar reaches a position.
class RecordingProgress : public ProgressHost {
  public:
    void Opened(ProgressDialog& dialog) override {
        ++opened;
        token_ = dialog.GetForm().Subscribe([this, &dialog](const FormEvent& event) {
            if (event.what == FormChange::Text) {
                texts.push_back(dialog.Text());
            } else if (event.what == FormChange::Position) {
                lastPosition = dialog.Position();
                if (onPosition) {
                    onPosition(lastPosition);
                }
            }
        });
        maximum = dialog.Maximum();
    }
    void Closed(ProgressDialog& dialog) override {
        ++closed;
        maximum = dialog.Maximum();
        dialog.GetForm().Unsubscribe(token_);
    }

    int opened = 0;
    int closed = 0;
    int32_t maximum = 0;
    int32_t lastPosition = 0;
    std::vector<std::string> texts;
    std::function<void(int32_t)> onPosition;

  private:
    int token_ = 0;
};

// Message boxes answered from a script by a user who takes a moment to read each one: a board
// restarting meanwhile is back when the answer comes.
class UserPrompts : public ScriptedPrompts {
  public:
    static constexpr uint32_t kReadingMs = 2000;
    explicit UserPrompts(VirtualClock& clock) : clock_(clock) {}
    bool AskYesNo(const std::string& text, const std::string& caption,
                  QuestionDefault defaultAnswer) override {
        clock_.Advance(kReadingMs);
        return ScriptedPrompts::AskYesNo(text, caption, defaultAnswer);
    }
    void Notify(const std::string& text, const std::string& caption) override {
        clock_.Advance(kReadingMs);
        ScriptedPrompts::Notify(text, caption);
    }

  private:
    VirtualClock& clock_;
};

// One simulated board, discovered, with everything an upgrade works with around it.
struct UpgradeRig {
    explicit UpgradeRig(const sim::BoardPreset& preset, bool looksLikeHardware = false)
        : hid(looksLikeHardware ? std::make_unique<HardwareLookingSim>(clock)
                                : std::make_unique<sim::SimHidBackend>(clock)),
          board(hid->AddBoard(preset)),
          link(*hid, clock, diagnostics, &events),
          context{link,
                  prompts,
                  events,
                  diagnostics,
                  mainWindow,
                  delayed,
                  EmbeddedFirmwareImages(embedded),
                  "",
                  &progress,
                  [this] { ++versionShown; }} {
        LendPollTo(context);
        link.USBDeviceDetect_Win32();
        board.ClearRecords();
    }
    explicit UpgradeRig(const std::string& preset) : UpgradeRig(*sim::FindBoardPreset(preset)) {}

    // Uses `resources` for the images instead of the embedded ones.
    void UseResources() { context.images = EmbeddedFirmwareImages(resources); }

    // Addresses (or control words) of the memory reports of one command (MEM_ERASE, ...).
    std::vector<uint32_t> Addresses(uint8_t command) const {
        std::vector<uint32_t> addresses;
        const uint8_t code = command == MEM_READ ? command : static_cast<uint8_t>(command | 1);
        for (const sim::ReportRecord& report : board.MemoryReports(code)) {
            addresses.push_back(GetLe32(report.bytes, 5));
        }
        return addresses;
    }
    std::vector<uint8_t> Flash(uint32_t address, uint32_t count) const {
        return board.GetMemory().ReadFlash(address, count);
    }

    VirtualClock clock{1000};
    std::unique_ptr<sim::SimHidBackend> hid;
    sim::Board& board;
    Diagnostics diagnostics{nullptr};
    RecordingEventLoop events;
    DeviceLink link;
    UserPrompts prompts{clock};
    Form mainWindow = BuildMainWindowForm();
    DelayedRestart delayed;
    EmbeddedResources embedded;
    MemoryResources resources;
    RecordingProgress progress;
    int versionShown = 0;
    UpgradeContext context;
};

// A program buffer of `size` bytes whose first `length` bytes hold a pattern without marker
// words, with the given markers placed.
struct Marker {
    size_t offset;
    uint16_t word;
};
inline FirmwareImage MakeImage(size_t size, size_t length, const std::vector<Marker>& markers) {
    FirmwareImage image;
    image.bytes.assign(size, 0);
    image.length = length;
    // Neighbouring bytes differ by 7, so no marker word appears by chance.
    for (size_t i = 0; i < length; ++i) {
        image.bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    for (const Marker& marker : markers) {
        PutLe16(image.bytes, marker.offset, marker.word);
        PutLe16(image.bytes, marker.offset + 2, marker.word);
    }
    return image;
}

// Settings chain bytes: blocks of (tag, 16-bit value), then the end tag and its length word.
inline std::vector<uint8_t> Chain(const std::vector<std::pair<uint16_t, uint16_t>>& blocks) {
    std::vector<uint8_t> bytes;
    for (const auto& [tag, value] : blocks) {
        for (const uint16_t word : {tag, uint16_t{6}, value}) {
            bytes.push_back(static_cast<uint8_t>(word));
            bytes.push_back(static_cast<uint8_t>(word >> 8));
        }
    }
    bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    return bytes;
}

inline uint32_t ReportCount(const sim::ReportRecord& report) {
    return GetLe32(report.bytes, 9);
}

}  // namespace zelvo::test
