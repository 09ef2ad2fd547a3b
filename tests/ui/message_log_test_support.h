#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "form/templates.h"
#include "platform/file_names.h"
#include "support/temp_dir.h"
#include "ui/message_log.h"

namespace zelvo::test {

class RecordingPictureViewer : public PictureViewer {
  public:
    void ShowPicture(const std::filesystem::path& file) override { shown.push_back(file); }
    std::vector<std::filesystem::path> shown;
};

// A message log on the main window's Form, logging into "debug.log" of a fresh directory, where
// it also writes its pictures; the clock stands at 07:05:09.
struct MessageLogBench {
    MessageLogBench() {
        diagnostics.AdoptOutput(OpenFile(dir / "debug.log", "wb"));
        log.SetPictureViewer(&viewer);
    }

    // Sends `text` the way the poll does: as many board messages of at most 254 characters as it
    // takes (a message buffer of 255 bytes holds the count and 254 characters).
    void Poll(std::string_view text) {
        do {
            const size_t count = std::min<size_t>(text.size(), 254);
            std::vector<uint8_t> message = {static_cast<uint8_t>(count)};
            message.insert(message.end(), text.begin(), text.begin() + count);
            log.Append(window, message, MessageLogMode::Append);
            text.remove_prefix(count);
        } while (!text.empty());
    }

    std::vector<std::string> Entries() const {
        std::vector<std::string> entries;
        for (int32_t i = 0; i < window.ItemCount(kMessageListId); ++i) {
            entries.push_back(window.ItemText(kMessageListId, i).value_or("?"));
        }
        return entries;
    }

    std::string Log() const { return ReadFileText(dir / "debug.log"); }
    std::filesystem::path Picture() const { return dir / "img.jpg"; }

    TempDir dir;
    Diagnostics diagnostics;
    ProfileBank bank;
    Form window = BuildMainWindowForm();
    RecordingPictureViewer viewer;
    MessageLog log{diagnostics, bank, dir.Path(), [] { return LocalTimeOfDay{7, 5, 9}; }};
};

}  // namespace zelvo::test
