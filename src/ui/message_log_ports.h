#pragma once

#include <filesystem>
#include <functional>

namespace zelvo {

// Shows a captured picture file. The GUI provides one when it can display pictures; without it
// pictures are captured to their file and not shown.
class PictureViewer {
  public:
    virtual ~PictureViewer() = default;
    virtual void ShowPicture(const std::filesystem::path& file) = 0;
};

struct LocalTimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Where the message log takes the time of its line stamps from; tests pass a fixed time.
using LocalTimeSource = std::function<LocalTimeOfDay()>;

LocalTimeOfDay CurrentLocalTime();

}  // namespace zelvo
