#pragma once

// Windows file calls made to cope with what a desktop PC does to files: other programs (virus
// scanners, the search indexer, cloud sync) hold a file for a moment, and paths may be longer
// than the old MAX_PATH limit.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace zelvo {

// How long a file call keeps trying while another program holds the file, and the wait between
// tries.
constexpr uint32_t kFileBusyRetryMs = 1000;
constexpr uint32_t kFileBusyStepMs = 100;

// Whether a failed file call with this system error code is worth trying again shortly: the file
// is held by another program for now (access denied, sharing or lock violation, or the replace
// call unable to remove the file it replaces).
bool IsFileBusyError(uint32_t code);

// The waits between tries go through this function (a real sleep unless replaced); tests put
// their own in, so they never sleep. Returns the function it replaces.
using FileRetrySleep = std::function<void(uint32_t ms)>;
FileRetrySleep SetFileRetrySleep(FileRetrySleep sleep);

// Runs `attempt` (which gives ERROR_SUCCESS or the system error code of its failure) until it
// succeeds, fails for a reason other than a busy file, or about kFileBusyRetryMs have been spent
// waiting. Gives the last attempt's code.
uint32_t RetryWhileFileBusy(const std::function<uint32_t()>& attempt);

// What a replace of an existing file by the temporary file beside it calls for once it has
// failed for good (a busy file already tried again through RetryWhileFileBusy).
enum class ReplaceStep {
    MoveIntoPlace,  // the old file is gone and the new data is in the temporary file: move it
    KeepTemporary,  // the replace got part way: a file is at the name, the new data only in the
                    // temporary file, which is kept
    Abandon,        // the old file is still at its name: remove the temporary file
};

// The decision after ReplaceFileW failed with `code`; `targetExists` tells whether a file is
// still at the replaced name.
ReplaceStep StepAfterReplaceError(uint32_t code, bool targetExists);

// Moves `temporary` to the name `file` (nothing is there), with the move written through to the
// disk; a busy file is tried again. Gives ERROR_SUCCESS or the system's error code.
uint32_t MoveIntoPlace(const std::filesystem::path& temporary, const std::filesystem::path& file);

// The last step of a save over an existing `file`: `replace` (ReplaceFileW in the program)
// puts `temporary`, which holds the new data, in its place, and is tried again while the file is
// busy. When it fails for good, StepAfterReplaceError decides what becomes of the temporary file;
// the reason given then names the file that holds the new data when that is not `file`. Nothing
// when the new data is at `file`.
std::optional<std::string> ReplaceByTemporary(const std::filesystem::path& file,
                                              const std::filesystem::path& temporary,
                                              const std::function<uint32_t()>& replace);

// `path` in the form the system's wide calls take: an absolute path longer than MAX_PATH in the
// "\\?\" form (normalised, since that form is taken literally), any other path as it is.
std::wstring SystemPath(const std::filesystem::path& path);

}  // namespace zelvo
