/*
 * Builds the text rows of a restore list from backups, the board's operation record and the
 * settings stored in each backup file. RestoreListRows joins the pieces, taking the wording of the
 * operation from BackupTakenBefore and the servo positions from BackupPositions. Nothing is kept
 * between calls, and each row reads its backup's area anew.
 */
#include "ui/restore_list.h"

#include "backup/restore.h"
#include "settings/choice_lists.h"
#include "settings/option_tables.h"
#include "settings/profile_bank.h"
#include "settings/setting_catalogue.h"
#include "transfer/settings_area.h"

namespace zelvo {
namespace {

// Looks at the first letter only, not at the sound: "update" would get "an", "firmware update"
// gets "a". Empty words get "a ".
std::string WithArticle(const std::string& words) {
    const bool vowel =
        !words.empty() && std::string_view("aeiouAEIOU").find(words[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + words;
}

// The position's text as the window's choice shows it for the unit, or the raw value a choice
// keeps for one its list lacks.
std::string PositionText(const ProfileSet& record, const char* name, bool degrees) {
    // A name the settings catalogue lacks gives "?", so the row is still built.
    const SettingRow* setting = FindSetting(name);
    if (setting == nullptr) {
        return "?";
    }
    const auto value = static_cast<uint16_t>(ReadSettingField(record, *setting));
    const DeviceListEntry& device = DeviceList()[FindDeviceIndex(record.DeviceId())];
    const std::optional<std::string> text = degrees ? SettingChoiceText(*setting, value, device)
                                                    : SettingMillisecondsText(*setting, value);
    return text.value_or(KeptValueText(value));
}

}  // namespace

std::string BackupTakenBefore(const BackupEntry& backup,
                              const std::optional<OperationRecord>& record) {
    // The record speaks for one backup only, the one whose stem it names. Every other backup falls
    // back to the operation in its own info, and the states below are not applied to it.
    const bool named = record && record->backup == backup.stem;
    const std::string operation = named ? record->operation : backup.info.operation;
    if (operation.empty()) {
        return "before an unknown operation";
    }
    const std::string name = OperationDisplayName(operation);
    if (named) {
        switch (record->state) {
            // Cut off (the program never saw its end), or ended by a failure that may have left
            // the area half written: either way the recovery question says it did not finish.
            case OperationState::Started:
            case OperationState::Failed:
                return "before an unfinished " + name;
            case OperationState::Recovered:
                return "before an unfinished " + name + ", since recovered";
            case OperationState::Unchanged:
                return "before " + WithArticle(name) + " that changed nothing";
            // A finished operation needs no remark, whether its result was verified or not, so
            // both leave the switch for the plain wording at the end.
            case OperationState::Verified:
            case OperationState::NotVerified:
                break;
        }
    }
    return "before " + WithArticle(name);
}

std::string BackupPositions(const BackupEntry& backup, const BoardIdentity& board, bool degrees) {
    // The area's kind is settled before the file is read, because binding and checksum backups get
    // a fixed text and hold no profile set to decode.
    const std::optional<BackupArea> area = RestoreAreaOf(backup, board);
    if (area && area->kind == BackupAreaKind::Binding) {
        return "radio binding";
    }
    if (area && area->kind == BackupAreaKind::Checksums) {
        return "firmware checksums";
    }
    std::string reason;
    const std::optional<std::vector<uint8_t>> bytes = ReadBackupAreaFile(backup, &reason);
    // The area is tested here too: without a known area the bytes cannot be taken as settings,
    // even when the file was read. The reason is dropped, as the empty text just leaves the
    // positions out of the row.
    if (!area || !bytes) {
        return "";
    }
    const std::optional<ProfileSet> first = AreaFirstSet(*bytes);
    if (!first) {
        return "no profiles stored";
    }
    // Only the first set is shown. The "Set #1 " prefix tells the user so on boards with several
    // sets, and is left out where there is no other set to confuse it with.
    return std::string(IsSingleSetBoard(board) ? "" : "Set #1 ") + "lock " +
           PositionText(*first, "lock-position", degrees) + ", unlock " +
           PositionText(*first, "unlock-position", degrees);
}

std::vector<std::string> RestoreListRows(const std::vector<BackupEntry>& backups,
                                         const BoardIdentity& board,
                                         const std::optional<OperationRecord>& record, bool degrees,
                                         const TimeFormatter& timeText) {
    std::vector<std::string> rows;
    for (const BackupEntry& backup : backups) {
        std::string row = BackupTimeDisplay(backup.info.time, timeText) + ", " +
                          BackupTakenBefore(backup, record);
        const std::string positions = BackupPositions(backup, board, degrees);
        // Empty positions are skipped together with their separator, otherwise the row would show
        // two commas in a row before "firmware".
        if (!positions.empty()) {
            row += ", " + positions;
        }
        row += ", firmware " +
               (backup.info.firmware.empty() ? std::string("unknown") : backup.info.firmware);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace zelvo
