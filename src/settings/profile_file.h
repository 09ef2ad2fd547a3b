#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "devicelink/board_identity.h"
#include "firmware/firmware_version.h"
#include "platform/prompts.h"
#include "settings/profile_bank.h"
#include "settings/profile_file_format.h"
#include "settings/setting_controls.h"

namespace zelvo {

struct BoardIdentity;

// The connected board's firmware version, or nothing when it cannot be read. The caller plugs in
// the device read (ReadBoardVersion over the board's memory).
using BoardVersionSource = std::function<std::optional<FirmwareVersion>()>;

// The notice for a file that is no profile file, or too short to hold a single record.
inline constexpr const char* kNotProfileFileText = "Not a Vantrix Profile file!";

// How an open or a save ended. The window ignores it (every message the user sees has already
// been shown); scripts report it.
enum class ProfileFileOutcome {
    Cancelled,       // the file dialog was cancelled
    Unreadable,      // the file could not be read; a notice named it and the reason
    NotProfileFile,  // kNotProfileFileText was shown, before any question
    Declined,        // the user answered No; bank and file untouched
    Ignored,         // unknown file type, or no set page shown; nothing shown
    LoadedPart,      // an all-sets file with fewer than seven complete records: those were loaded
    Loaded,
    WriteFailed,  // refused or failed, with a notice that says why; an existing file is kept
    Saved,
};

// The file dialogs, as both operations show them.
FileDialogSpec OpenProfileDialog();
FileDialogSpec SaveProfileDialog(int shownSet);  // "Save a Set#%d to File" with shownSet + 1

enum class ProfileFileUse { Open, Save };

// The file a name chosen in the file dialogs stands for: a name without an extension gets ".dat",
// except that an existing file of exactly that name is opened as it is. The dialogs leave names
// as the user gave them; this is the one place the rule is applied, before anything looks at the
// file.
std::filesystem::path ChosenProfilePath(const std::filesystem::path& chosen, ProfileFileUse use);

// "&Open": asks for a profile file and loads it into the bank, as the set shown decides: an
// all-sets file while Set #1 is shown replaces every set, anything else replaces the set shown
// with the file's first record. Questions and notices go through `prompts`; a file that cannot
// be read is named in a "File Error" notice with the system's reason, and one that is no profile
// file or holds not even one complete record is refused before the overwrite question. With the
// `attached` board known, a file whose header names a board of another type adds a line naming
// both to the overwrite question.
ProfileFileOutcome OpenProfileFile(ProfileBank& bank, SettingControls& controls, Prompts& prompts,
                                   const BoardIdentity* attached = nullptr);

// The open after the dialog, for a path already chosen (scripts).
ProfileFileOutcome OpenProfileFileAt(const std::filesystem::path& path, ProfileBank& bank,
                                     SettingControls& controls, Prompts& prompts,
                                     const BoardIdentity* attached = nullptr);

// The line the overwrite question gains for a file saved from a board of another type than the
// one attached; empty when the types are the same or either is not known.
std::string OtherBoardLine(const ProfileFileHeader& file, const BoardIdentity& attached);

// "&Save Set to file": asks for a name and writes the set shown as a one-set file, with the
// board's serial number and firmware version in the header. An existing file is replaced only
// after the user agreed and the new file is completely written; a name that cannot be replaced
// (a directory, a device, a read-only file) is refused with a notice before any question.
ProfileFileOutcome SaveProfileFile(ProfileBank& bank, const BoardIdentity& board,
                                   const BoardVersionSource& boardVersion, Prompts& prompts);

}  // namespace zelvo
