#pragma once

#include <cstdint>

namespace zelvo {

// Where the user's requests to interrupt the program come from.
class InterruptSource {
  public:
    virtual ~InterruptSource() = default;
    // From Catch() to Release() requests are counted instead of ending the program.
    virtual void Catch() = 0;
    virtual void Release() = 0;
    // The requests counted since the last call.
    virtual uint32_t Take() = 0;
};

// SIGINT (the interrupt key), SIGTERM, SIGHUP (the terminal went away) and SIGQUIT (the quit
// key); on Windows the console's Ctrl+C and Ctrl+Break. While caught, the handler only counts
// them; Release puts back the handlers that were there before. One object catches at a time.
class SignalInterrupts : public InterruptSource {
  public:
    SignalInterrupts() = default;
    ~SignalInterrupts() override { Release(); }
    SignalInterrupts(const SignalInterrupts&) = delete;
    SignalInterrupts& operator=(const SignalInterrupts&) = delete;

    void Catch() override;
    void Release() override;
    uint32_t Take() override;
    bool Catching() const { return catching_; }

  private:
    // Requests seen by the handler since the program started.
    static uint32_t RequestsSoFar();

    bool catching_ = false;
    uint32_t taken_ = 0;
};

}  // namespace zelvo
