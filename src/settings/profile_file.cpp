#include "settings/profile_file.h"

#include <cstdio>
#include <string>

#include "platform/file_names.h"
#include "platform/replacing_write.h"
#include "settings/profile_file_format.h"
#include "settings/profile_file_io.h"
#include "settings/profile_sets.h"

namespace zelvo {
namespace {

constexpr const char* kFileToPcCaption = "File->PC";
constexpr const char* kFileErrorCaption = "File Error";
constexpr const char* kProfileExtension = ".dat";

FileDialogSpec ProfileDialog(std::string title) {
    return {std::move(title), "Profile", std::string("*") + kProfileExtension, ""};
}

// The overwrite question, followed by what the user should know of the file's board.
// A file of another board may not fit this one's screen, and taking it can lose the settings
// shown: with the note, Enter keeps them.
bool ConfirmOverwrite(Prompts& prompts, const std::string& question, const std::string& note) {
    if (note.empty()) {
        return prompts.AskYesNo(question, kFileToPcCaption, QuestionDefault::Yes);
    }
    return prompts.AskYesNo(question + "\n\n" + note, kFileToPcCaption, QuestionDefault::No);
}

bool ConfirmSetOverwrite(Prompts& prompts, int set, const std::string& note) {
    char text[80];
    std::snprintf(text, sizeof text, "Set#%d on screen will be overwritten\n\nAre you sure?",
                  set + 1);
    return ConfirmOverwrite(prompts, text, note);
}

// A board type as the line names it: "'U'", or its code when it is no printable letter.
std::string TypeName(uint8_t type) {
    if (type > 0x20 && type < 0x7F) {
        return std::string("'") + static_cast<char>(type) + "'";
    }
    char code[16];
    std::snprintf(code, sizeof code, "0x%02X", type);
    return code;
}

ProfileFileOutcome LoadAllSets(const ParsedProfileFile& file, ProfileBank& bank,
                               SettingControls& controls) {
    // A short file fills the sets it has complete records for; the others keep what they hold
    // rather than take a half record or bytes that are not there.
    for (size_t set = 0; set < file.records.size(); ++set) {
        LoadProfileSet(bank, file.records[set].bytes, static_cast<int>(set), controls);
    }
    return file.Complete() ? ProfileFileOutcome::Loaded : ProfileFileOutcome::LoadedPart;
}

}  // namespace

FileDialogSpec OpenProfileDialog() {
    return ProfileDialog("Open a Profile(s) File");
}

FileDialogSpec SaveProfileDialog(int shownSet) {
    char title[40];
    std::snprintf(title, sizeof title, "Save a Set#%d to File", shownSet + 1);
    return ProfileDialog(title);
}

std::filesystem::path ChosenProfilePath(const std::filesystem::path& chosen, ProfileFileUse use) {
    if (chosen.has_extension()) {
        return chosen;
    }
    std::error_code error;
    if (use == ProfileFileUse::Open && std::filesystem::exists(chosen, error)) {
        return chosen;
    }
    std::filesystem::path named = chosen;
    named += kProfileExtension;
    return named;
}

std::string OtherBoardLine(const ProfileFileHeader& file, const BoardIdentity& attached) {
    const uint8_t fileType = file.serial[0];
    const uint8_t boardType = attached.BoardType();
    if (fileType == 0 || boardType == 0 || fileType == boardType) {
        return {};
    }
    return "This file was saved from a board of type " + TypeName(fileType) +
           "; the board attached is of type " + TypeName(boardType) + ".";
}

ProfileFileOutcome OpenProfileFile(ProfileBank& bank, SettingControls& controls, Prompts& prompts,
                                   const BoardIdentity* attached) {
    const std::optional<std::string> chosen = prompts.ChooseOpenFile(OpenProfileDialog());
    if (!chosen) {
        return ProfileFileOutcome::Cancelled;
    }
    return OpenProfileFileAt(ChosenProfilePath(PathFromUtf8(*chosen), ProfileFileUse::Open), bank,
                             controls, prompts, attached);
}

ProfileFileOutcome OpenProfileFileAt(const std::filesystem::path& path, ProfileBank& bank,
                                     SettingControls& controls, Prompts& prompts,
                                     const BoardIdentity* attached) {
    // An empty file is one whose header is too short: not a profile file.
    const FileReadResult read = ReadProfileFileBytes(path);
    if (!read && read.problem != FileProblem::Empty) {
        prompts.Notify(read.message, kFileErrorCaption);
        return ProfileFileOutcome::Unreadable;
    }
    const std::optional<ParsedProfileFile> file = ParseProfileFile(read.bytes);
    // A file of a known type without one complete record would have nothing to load after the
    // user agreed to overwrite the screen. A file of an unknown type is ignored without a word.
    if (!file || (file->kind != ProfileFileKind::Unknown && file->records.empty())) {
        prompts.Notify(kNotProfileFileText, kFileErrorCaption);
        return ProfileFileOutcome::NotProfileFile;
    }
    const int shown = bank.shownSet;
    const std::string note = attached ? OtherBoardLine(file->header, *attached) : std::string();
    if (file->kind == ProfileFileKind::AllSets && shown == 0) {
        if (!ConfirmOverwrite(prompts,
                              "All profile settings on screen will be overwritten\n\nAre you sure?",
                              note)) {
            return ProfileFileOutcome::Declined;
        }
        return LoadAllSets(*file, bank, controls);
    }
    if (shown < 0 || shown >= kProfileSetCount || file->kind == ProfileFileKind::Unknown) {
        return ProfileFileOutcome::Ignored;
    }
    // A one-set file, or an all-sets file while another set is shown: the file's first record
    // goes into the set shown.
    if (!ConfirmSetOverwrite(prompts, shown, note)) {
        return ProfileFileOutcome::Declined;
    }
    LoadProfileSet(bank, file->records.front().bytes, shown, controls);
    return ProfileFileOutcome::Loaded;
}

ProfileFileOutcome SaveProfileFile(ProfileBank& bank, const BoardIdentity& board,
                                   const BoardVersionSource& boardVersion, Prompts& prompts) {
    const std::optional<std::string> chosen =
        prompts.ChooseSaveFile(SaveProfileDialog(bank.shownSet));
    if (!chosen) {
        return ProfileFileOutcome::Cancelled;
    }
    const std::filesystem::path path =
        ChosenProfilePath(PathFromUtf8(*chosen), ProfileFileUse::Save);
    // Asking to overwrite what cannot be replaced would be a question without a choice.
    std::string error;
    bool exists = false;
    if (!CanReplaceFile(path, &error, &exists)) {
        prompts.Notify(error, kFileErrorCaption);
        return ProfileFileOutcome::WriteFailed;
    }
    if (exists && !prompts.AskYesNo("Profile file already exist. Overwrite?", "File exist",
                                    QuestionDefault::Yes)) {
        return ProfileFileOutcome::Declined;
    }
    const std::vector<uint8_t> file = BuildOneSetProfileFile(
        bank, board, bank.shownSet, boardVersion ? boardVersion() : std::nullopt);
    if (file.empty()) {
        return ProfileFileOutcome::Ignored;
    }
    // The old file goes only when the new one is safely in its place.
    if (!WriteFileReplacing(path, file, &error)) {
        prompts.Notify(error, kFileErrorCaption);
        return ProfileFileOutcome::WriteFailed;
    }
    return ProfileFileOutcome::Saved;
}

}  // namespace zelvo
