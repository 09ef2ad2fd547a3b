#include "ui/main_window_setup.h"

#include <algorithm>
#include <cstdint>

#include "ui/program_version.h"

namespace zelvo {
namespace {

constexpr size_t kCaptionBufferChars = 100;

}  // namespace

std::string FormatWindowCaption(const std::string& templateCaption) {
    if (templateCaption.find('%') == std::string::npos) {
        return templateCaption;
    }
    // The caption is ours, but it is filled by hand so that nothing in it is ever taken as a
    // format beyond the three version numbers.
    const unsigned numbers[] = {ProgramVersion::kMajor, ProgramVersion::kMinor,
                                ProgramVersion::kBuild};
    size_t next = 0;
    std::string caption;
    for (size_t i = 0; i < templateCaption.size(); ++i) {
        const char c = templateCaption[i];
        if (c == '%' && i + 1 < templateCaption.size()) {
            const char kind = templateCaption[i + 1];
            if (kind == 'd' && next < std::size(numbers)) {
                caption += std::to_string(numbers[next++]);
                ++i;
                continue;
            }
            if (kind == '%') {
                caption += '%';
                ++i;
                continue;
            }
        }
        caption += c;
    }
    if (caption.size() > kCaptionBufferChars - 1) {
        caption.resize(kCaptionBufferChars - 1);
    }
    return caption;
}

std::string InstructionText(const Resources& resources, uint16_t resourceId) {
    const auto bytes = resources.Find(resourceId, ResourceType::Text);
    if (!bytes) {
        return {};
    }
    const size_t limit = std::min(bytes->size(), kInstructionBufferBytes - 1);
    const auto end = std::find(bytes->begin(), bytes->begin() + static_cast<ptrdiff_t>(limit), 0);
    return std::string(bytes->begin(), end);
}

void TracePictureViewerLookup(const Diagnostics& diagnostics, const PictureViewer* viewer) {
    if (viewer == nullptr) {
        return;
    }
    // Both entry points are the one viewer object; its address stands for theirs.
    const auto address = static_cast<unsigned>(reinterpret_cast<uintptr_t>(viewer));
    diagnostics.Trace("init_jpeg1: %x\n", address);
    diagnostics.Trace("showjpg1: %x\n", address);
}

}  // namespace zelvo
