/*
 * Opens a file through NativeInput, turns away what is not a regular file, then reads into a
 * growing buffer until the end or one byte past the limit. Each failure leaves through Problem,
 * whose result carries no bytes.
 */
#include "platform/input_file.h"

#include <algorithm>

#include "platform/file_names.h"
#include "platform/native_input.h"

namespace zelvo {
namespace {

FileReadResult Problem(const std::filesystem::path& path, FileProblem problem,
                       const std::string& reason) {
    FileReadResult result;
    result.problem = problem;
    result.message = "Cannot read " + Utf8FromPath(path) + ": " + reason;
    return result;
}

}  // namespace

FileReadResult ReadInputFile(const std::filesystem::path& path, size_t maxBytes,
                             LongFile longFile) {
    NativeInput file;
    FileProblem problem = FileProblem::None;
    std::string reason;
    if (!file.Open(path, &problem, &reason)) {
        return Problem(path, problem, reason);
    }
    // The POSIX Open succeeds on a directory but has already filled in problem and reason, so they
    // are passed on as they are.
    if (file.FileKind() == NativeInput::Kind::Directory) {
        return Problem(path, problem, reason);
    }
    if (file.FileKind() != NativeInput::Kind::Regular) {
        return Problem(path, FileProblem::NotAFile, "not a regular file");
    }
    const uint64_t size = file.Size();
    // Refuses before reading anything; the check after the loop catches a file that grew since.
    if (size > maxBytes && longFile == LongFile::Refuse) {
        return Problem(path, FileProblem::TooLarge,
                       "the file is too large (" + std::to_string(size) + " bytes, at most " +
                           std::to_string(maxBytes) + ")");
    }
    FileReadResult result;
    // Read until the end rather than trust the size looked at: the file may grow meanwhile. One
    // byte past the limit tells a file that is too long.
    const size_t wanted = maxBytes + 1;
    size_t got = 0;
    while (got < wanted) {
        // Doubles what has been read, from 4096 up to the cap: with a limit of 10000 and full
        // reads the sizes are 4096, 8192, 10001. There is always room for at least one byte, so a
        // read of 0 means the end.
        result.bytes.resize(std::min(wanted, std::max<size_t>(got * 2, 4096)));
        const long long n =
            file.Read(result.bytes.data() + got, std::min(result.bytes.size(), wanted) - got,
                      &problem, &reason);
        if (n < 0) {
            return Problem(path, problem, reason);
        }
        if (n == 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    if (got > maxBytes) {
        if (longFile == LongFile::Refuse) {
            return Problem(
                path, FileProblem::TooLarge,
                "the file is too large (more than " + std::to_string(maxBytes) + " bytes)");
        }
        // Drops the extra byte that only served to detect the longer file.
        got = maxBytes;
    }
    result.bytes.resize(got);
    if (got == 0) {
        return Problem(path, FileProblem::Empty, "the file is empty");
    }
    return result;
}

}  // namespace zelvo
