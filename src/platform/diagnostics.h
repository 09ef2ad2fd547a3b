#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace zelvo {

// The program-wide diagnostics switch and the stream trace lines go to. While diagnostics are on
// the stream is the log file "debug.log"; otherwise it is the inherited standard output.
class Diagnostics {
  public:
    Diagnostics() = default;
    explicit Diagnostics(std::FILE* out) : out_(out) {}
    ~Diagnostics();
    Diagnostics(const Diagnostics&) = delete;
    Diagnostics& operator=(const Diagnostics&) = delete;

    uint8_t DebugLevel() const { return debugLevel_; }
    void SetDebugLevel(uint8_t level) { debugLevel_ = level; }
    bool On() const { return debugLevel_ != 0; }

    // A trace line: written only while diagnostics are on.
    void Trace(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    // Written whatever the level (the device message log writes its lines this way).
    void Write(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    std::FILE* Out() const { return out_; }
    // Makes `file` the output; the Diagnostics closes it when it is replaced or destroyed.
    void AdoptOutput(std::FILE* file);
    // Back to the stream the program started with, closing an adopted one.
    void CloseOutput();

  private:
    void WriteV(const char* format, va_list args) const;

    uint8_t debugLevel_ = 0;
    std::FILE* out_ = stdout;
    std::FILE* inherited_ = nullptr;  // the stream before the first AdoptOutput
    bool owned_ = false;
};

}  // namespace zelvo
