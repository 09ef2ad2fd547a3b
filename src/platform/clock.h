#pragma once

#include <cstdint>

namespace zelvo {

// Every wait of the program goes through a Clock, so tests and simulated boards can run on
// virtual time.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual void SleepMs(uint32_t ms) = 0;
    // Milliseconds since an arbitrary start; wraps like a 32-bit millisecond counter.
    virtual uint32_t NowMs() = 0;
};

class RealClock : public Clock {
  public:
    void SleepMs(uint32_t ms) override;
    uint32_t NowMs() override;
};

// Time moves only when someone sleeps or advances it; a sleep returns at once.
class VirtualClock : public Clock {
  public:
    explicit VirtualClock(uint64_t startMs = 0) : nowMs_(startMs) {}
    void SleepMs(uint32_t ms) override { nowMs_ += ms; }
    uint32_t NowMs() override { return static_cast<uint32_t>(nowMs_); }
    void Advance(uint64_t ms) { nowMs_ += ms; }
    uint64_t ElapsedMs() const { return nowMs_; }

  private:
    uint64_t nowMs_;
};

// Passes time through to another clock and adds up the waits asked of it, so that the waits a
// program mandates can be told apart from those of the devices it talks to (which sleep on the
// inner clock).
class CountingClock : public Clock {
  public:
    explicit CountingClock(Clock& inner) : inner_(inner) {}
    void SleepMs(uint32_t ms) override {
        sleptMs_ += ms;
        inner_.SleepMs(ms);
    }
    uint32_t NowMs() override { return inner_.NowMs(); }
    uint64_t SleptMs() const { return sleptMs_; }

  private:
    Clock& inner_;
    uint64_t sleptMs_ = 0;
};

}  // namespace zelvo
