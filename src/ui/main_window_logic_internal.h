#pragma once

#include "ui/main_window_logic.h"

namespace zelvo {

// Marks the context busy for one device operation.
class MainWindowLogic::BusyScope {
  public:
    explicit BusyScope(bool& busy) : busy_(busy), was_(busy) { busy_ = true; }
    ~BusyScope() { busy_ = was_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    bool& busy_;
    bool was_;
};

struct MainWindowLogic::CommandEntry {
    uint16_t id;
    Handler handler;
    // The command talks to the board: the poll and other input wait out its end, dropped.
    bool deviceOperation;
};

}  // namespace zelvo
