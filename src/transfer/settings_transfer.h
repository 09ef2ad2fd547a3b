#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "devicelink/device_link.h"
#include "firmware/upload_guard.h"
#include "form/form.h"
#include "form/status_line.h"
#include "platform/diagnostics.h"
#include "platform/event_loop.h"
#include "platform/prompts.h"
#include "platform/resources.h"
#include "settings/profile_bank.h"
#include "settings/setting_controls.h"
#include "transfer/settings_area.h"

namespace zelvo {

// Texts the transfer shows.
inline constexpr const char* kReadQuestionText =
    "All changes on settings window will be overwritten\n\nAre you sure?";
inline constexpr const char* kReadQuestionCaption = "USB Device->PC";
inline constexpr const char* kWriteQuestionText =
    "All profile settings in Device will be overwritten\n\nAre you sure?";
inline constexpr const char* kWriteQuestionCaption = "PC->USB Device";
// The Total Clear's question, by what the board loses: on a board whose firmware keeps its own
// blocks in the chain (FirmwareOwnsChain) those go too, and a settings write has nowhere to go
// until a firmware update has written a new chain; on the others only the profiles go.
inline constexpr const char* kTotalClearQuestionText =
    "All profiles data and firmware settings\nin Device will be deleted!\n\nThe board's firmware "
    "must then be updated before settings can be saved to it,\nand all profile settings chosen "
    "again.\n\nAre you sure?";
inline constexpr const char* kTotalClearProfilesQuestionText =
    "All profiles data\nin Device will be deleted!\n\nYou have to choose all profile settings "
    "again\nand save them to the board.\n\nAre you sure?";
inline constexpr const char* kTotalClearQuestionCaption = "Total Clear to Device";
inline constexpr const char* kWriteFailedText = "Write to Device failed\nTry to re-plug a device";
inline constexpr const char* kWriteFailedCaption = "Write Error";
inline constexpr const char* kBackupErrorCaption = "Backup Error";
inline constexpr const char* kAreaUnreadableText =
    "The board's settings could not be read, so no backup of them could be made.\n\nNothing on "
    "the board was changed.";
inline constexpr const char* kVerifyErrorCaption = "Verify Error";
inline constexpr const char* kVerifyUnreadableText =
    "The board's settings could not be read back after the write to check them: the board did "
    "not come back after its restart, or does not answer. Re-plug it, then get its settings to "
    "see what it holds.";
// printf format: the first differing offset in the settings area, and its address on the board.
inline constexpr const char* kVerifyMismatchFormat =
    "The settings read back from the board differ from those written,\nfirst at offset 0x%X "
    "of the settings area (address 0x%08X).";
// The same for a Total Clear, which must leave every byte erased.
inline constexpr const char* kClearVerifyMismatchFormat =
    "The board's settings area is not erased after the Total Clear,\nfirst at offset 0x%X "
    "(address 0x%08X).";
inline constexpr const char* kHoldsWhatWasReadBackText =
    "The board holds what was read back, not what was meant to be written.";
// Why the sets cannot be placed in the area the board holds; the board is left as it is.
inline constexpr const char* kNoSettingsChainText =
    "The board holds no settings chain (its settings area is erased, as a Total Clear leaves "
    "it), so there is nowhere to place the sets. Update the board's firmware, which gives it a "
    "new chain, then write the settings again. Nothing on the board was changed.";
inline constexpr const char* kDamagedSettingsChainText =
    "The board's settings chain is damaged (it has no end), so the sets are not written over "
    "it. Restore a backup of the board's settings, or update its firmware, then write the "
    "settings again. Nothing on the board was changed.";
inline constexpr const char* kSetsDoNotFitText =
    "The sets do not fit behind the blocks the board's settings chain holds in front of them. "
    "Nothing on the board was changed.";
inline constexpr const char* kBoardBlockInFrontText =
    "The board's settings chain holds its board block in front of the sets, where a write "
    "behind them would be hidden. Restore a backup of the board's settings, or update its "
    "firmware, then write the settings again. Nothing on the board was changed.";
// What the board is left as when a step of the write fails.
inline constexpr const char* kNotInUpdateModeText =
    "The board did not take the switch into its update mode, so nothing was erased or written: "
    "its settings are as they were.";
inline constexpr const char* kPartlyWrittenText =
    "The board's settings area is erased and at most partly written, and the board is still in "
    "its update mode. Write the settings again, or put back the settings it held before.";
// A write stopped by the user between its erase and its write.
inline constexpr const char* kStoppedAfterEraseText =
    "The write was stopped at your request after the erase: the board's settings area is erased "
    "and nothing was written to it.";
inline constexpr const char* kStoppedLeftUpdateModeText =
    "The board has left its update mode. Write the settings again, or put back the settings it "
    "held before.";
inline constexpr const char* kStoppedInUpdateModeText =
    "The board did not take the command to leave its update mode: it is still in its update "
    "mode. Re-plug the board, then put back the settings it held before.";
inline constexpr const char* kStillInUpdateModeText =
    "The settings were written, but the board did not take the command to leave its update "
    "mode: it is still in its update mode. Re-plug the board, then get its settings to see what "
    "it holds.";
inline constexpr const char* kNotRestartedText =
    "The settings were written, but the board did not take the restart command: it goes on with "
    "its old settings until it restarts. Re-plug the board.";

// Switches the main window's wiring pictures and instructions: the receiver pair, or the
// controller pair for 'R' and 'C'..'F' boards. Given by the owner of the settings controls.
using ShowBoardTypeLayoutFn = std::function<void(Form& mainWindow, bool receiver)>;

enum class WriteMode {
    TotalClear = 0,  // erase the settings area
    Write = 1,       // store the bank's sets
};

// Saves a copy of the board's settings area (`area`: its bytes as just read) before the write or
// the Total Clear changes it. False stops the operation before anything is erased; the hook has
// told the user why.
using AreaBackupFn = std::function<bool(WriteMode mode, std::span<const uint8_t> area)>;

// How a write or a Total Clear that got past its backup ended.
enum class WriteEnd {
    Verified,     // every step taken, and read back as written
    NotVerified,  // every step taken, without the read-back check
    Unchanged,    // stopped before its erase: the board holds what it held
    Failed,       // the board may hold anything between what it held and what was meant
};

// What a settings transfer works on. The clock is the link's.
struct TransferContext {
    DeviceLink& link;
    Form& mainWindow;
    ProfileBank& bank;
    SettingControls& controls;
    Prompts& prompts;
    EventLoop& events;
    const Resources& resources;
    const Diagnostics& diagnostics;
    ShowBoardTypeLayoutFn showBoardTypeLayout;
    // None: the board's settings are changed without a backup.
    AreaBackupFn backupArea = {};
    // Holds the user's interrupt requests off from the erase until the board has left its update
    // mode, and lets a confirmed one stop the write between its erase and its write. None: the
    // write runs to its end.
    UploadGuard* guard = nullptr;
    // Told how a write or Total Clear that got past its backup ended. None: nobody is told.
    std::function<void(WriteEnd end)> operationEnded = {};
    // Told whenever the bank holds what the board holds: after a read that loaded the board's
    // sets, and after a write of the sets that ended Ok. None: nobody is told.
    std::function<void()> bankMatchesBoard = {};
    // Set by a read that has posted "&Update Firmware" for the board it found.
    bool updateOffered = false;
    // Set by every read: the board answers but its loader holds no application it starts (an
    // update that failed left it so).
    bool applicationMissing = false;
    // Set by every read: the board's settings area holds no chain a settings write can place the
    // sets in (AreaTakesSets; a Total Clear leaves an 'R' board so), which only a firmware update
    // mends.
    bool settingsChainMissing = false;
    // Set by a caller that offers the firmware update itself once the read is over: the read sets
    // updateWanted where it would post "&Update Firmware", and posts nothing.
    bool holdUpdateOffer = false;
    bool updateWanted = false;
    // Reads the area back once the board is on the bus again after a write, and counts any
    // difference from what was written as a failed write.
    bool verifyWrites = false;
};

// Reads the board's ProfileImage into the bank and every settings control; asks first when
// `confirm` is set. On the way it may post "&Update Firmware" (when the board's firmware is older
// than the program's image), switches the wiring layout, refreshes the firmware version (9106)
// and the identity text (9103), and ends with the status on 9101. True when the read succeeded
// or was declined; false when the board could not be read or keeps no settings the transfer
// serves.
bool ReadSettingsFromBoard(TransferContext& context, bool confirm);

// Stores the bank on the board, or erases its settings area. False when the user declined or the
// board type is not served (the board is untouched then); true otherwise, the outcome being on
// the status line 9101 (and, for a failed block write, in a message box).
bool WriteSettingsToBoard(TransferContext& context, WriteMode mode);

// How far a write or a Total Clear went.
enum class WriteRun {
    Declined,  // the user declined, or the board type is not served: the board is untouched
    Stopped,   // stopped before the erase (area unreadable, no backup, no room): status shown
    Ran,       // erased and written; the outcome is on the status line
};
// WriteSettingsToBoard, telling how far it went; when it ran, `outcome` takes the status it ended
// with.
WriteRun WriteOrClear(TransferContext& context, WriteMode mode, StatusCode* outcome = nullptr);

// Reads an area a backup keeps (ReadBackupArea); one that cannot be read is named in a
// kBackupErrorCaption message box, and no backup means no change: false.
bool ReadAreaForBackup(DeviceLink& link, Prompts& prompts, const BackupArea& area,
                       std::span<uint8_t> bytes);

// Writes `area` (the settings area's bytes, SettingsAreaOf(board).size of them) to the board as
// it is: erase, write and restart as the settings write does, then the read-back check when
// verifyWrites is set. No question and no backup: the caller has seen to both. The status it ends
// with is on the status line 9101 too.
StatusCode WriteSettingsArea(TransferContext& context, std::span<const uint8_t> area);

// The Total Clear's question for this board: kTotalClearQuestionText or
// kTotalClearProfilesQuestionText (also for a board the transfer does not serve).
const char* TotalClearQuestionFor(const BoardIdentity& board);

// "Total Clear/Reset": the total clear and, when it ran, one second later a read without
// question. False when the clear was declined or the board is not served; a clear stopped before
// its erase (no backup) is not followed by the read. `cleared`, when given, takes the status the
// clear ended with once it ran (got past its backup), and is left empty otherwise.
bool TotalClearAndReread(TransferContext& context, std::optional<StatusCode>* cleared = nullptr);

}  // namespace zelvo
