// Placeholder until the hidraw backend lands: a machine without boards.
#include "devicelink/hid/linux_hid_backend.h"

namespace zelvo {
namespace {

class NoBoardsBackend : public HidBackend {
  public:
    bool Bind() override { return bound_ = true; }
    void Release() override { bound_ = false; }
    bool IsBound() const override { return bound_; }
    bool SpeaksToHardware() const override { return true; }
    std::vector<std::string> EnumerateInterfaces() override { return {}; }
    Handle Open(const std::string&) override { return kInvalidHandle; }
    void Close(Handle) override {}
    std::optional<Attributes> GetAttributes(Handle) override { return std::nullopt; }
    std::optional<Capabilities> GetCapabilities(Handle) override { return std::nullopt; }
    bool GetSerialNumberString(Handle, std::span<uint8_t>) override { return false; }
    int WriteOutputReport(Handle, std::span<const uint8_t>, uint32_t) override {
        return kWaitFailed;
    }
    int ReadInputReport(Handle, std::span<uint8_t>, uint32_t) override { return kWaitFailed; }
    bool GetIndexedString(Handle, uint32_t, std::span<uint8_t>) override { return false; }

  private:
    bool bound_ = false;
};

}  // namespace

std::unique_ptr<HidBackend> MakeLinuxHidBackend() {
    return std::make_unique<NoBoardsBackend>();
}

}  // namespace zelvo
