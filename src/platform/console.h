#pragma once

namespace zelvo {

// What a standard stream's handle is when the program starts.
enum class StreamHandleKind {
    Missing,   // no handle at all: a window program started without redirection
    Unusable,  // a handle value the system does not know (closed, or left from another process)
    Console,
    File,
    Pipe,
    Device,  // another character device, such as NUL
};

// The standard output and error streams, each on its own.
struct StandardStreams {
    bool output = false;
    bool error = false;

    bool Any() const { return output || error; }
    bool operator==(const StandardStreams&) const = default;
};

// The streams a window program points at the console it attaches to: only those with no valid
// handle, so a file or a pipe the caller redirected one of them to keeps what is written.
StandardStreams StreamsNeedingConsole(StreamHandleKind output, StreamHandleKind error);

// The kind of a system handle (a HANDLE on Windows); Missing everywhere else.
StreamHandleKind KindOfHandle(void* handle);

// While it lives, a console's output code page is UTF-8, so the program's UTF-8 texts (degree
// signs, file names, the system's own messages) show as written; the previous code page comes back
// when it ends, and also when Ctrl+C or closing the console ends the program first. Does nothing
// when neither standard output nor standard error is a console, and on systems other than
// Windows, whose terminals take UTF-8 as it is.
class Utf8ConsoleOutput {
  public:
    Utf8ConsoleOutput();
    ~Utf8ConsoleOutput();
    Utf8ConsoleOutput(const Utf8ConsoleOutput&) = delete;
    Utf8ConsoleOutput& operator=(const Utf8ConsoleOutput&) = delete;

    // Puts the previous code page back now; the destructor then has nothing left to do.
    void Restore();

  private:
    unsigned previousCodePage_ = 0;  // 0: nothing changed
};

// A window program on Windows starts without a console. While this object is attached, the streams
// that have no valid handle (StreamsNeedingConsole) write to the console of the program that
// started it, so "-c", "--help", "--version" and the start-up errors reach the user's terminal.
// Release() lets go of that console before the window runs: closing it or pressing Ctrl+C there
// then never ends the window. Nothing to do on other systems.
class ParentConsole {
  public:
    ParentConsole();
    ~ParentConsole();
    ParentConsole(const ParentConsole&) = delete;
    ParentConsole& operator=(const ParentConsole&) = delete;

    // Flushes what was written and detaches; the streams that wrote to the console are discarded
    // from then on. Does nothing when no console was attached or it was already released.
    void Release();

  private:
    StandardStreams attached_;
    bool holding_ = false;
    unsigned previousCodePage_ = 0;  // 0: nothing changed
};

}  // namespace zelvo
