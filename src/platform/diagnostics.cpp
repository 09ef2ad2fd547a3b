/*
 * Writes printf-style lines to one current stream, inherited or adopted; owned_ tells which, and
 * only an adopted stream is closed here.
 */
#include "platform/diagnostics.h"

namespace zelvo {

Diagnostics::~Diagnostics() {
    CloseOutput();
}

void Diagnostics::Trace(const char* format, ...) const {
    if (!On()) {
        return;
    }
    va_list args;
    va_start(args, format);
    WriteV(format, args);
    va_end(args);
}

void Diagnostics::Write(const char* format, ...) const {
    va_list args;
    va_start(args, format);
    WriteV(format, args);
    va_end(args);
}

void Diagnostics::WriteV(const char* format, va_list args) const {
    if (out_ == nullptr) {
        return;
    }
    std::vfprintf(out_, format, args);
    // Lines must be in the log even if the program is killed.
    std::fflush(out_);
}

void Diagnostics::AdoptOutput(std::FILE* file) {
    // Only the first adoption saves the inherited stream; a later one closes the file it replaces,
    // so CloseOutput still returns to the original.
    if (!owned_) {
        inherited_ = out_;
    } else if (out_ != nullptr) {
        std::fclose(out_);
    }
    out_ = file;
    owned_ = true;
}

void Diagnostics::CloseOutput() {
    if (!owned_) {
        return;
    }
    if (out_ != nullptr) {
        std::fclose(out_);
    }
    // Also keeps a later Write from using the closed file.
    out_ = inherited_;
    owned_ = false;
}

}  // namespace zelvo
