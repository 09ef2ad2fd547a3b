/*
 * Runs the family R and L updates from the image the context supplies, as a series of dispatcher
 * calls that reuse one request with changed flags. The application goes first, except on
 * convertible 'W' boards, whose info block is deleted before it. The info block is rewritten last,
 * and a failed step returns at once, so later steps can rely on the earlier ones.
 */
#include "firmware/embedded_upgrades.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "firmware/board_family.h"
#include "firmware/upgrade_dispatchers.h"
#include "firmware/upgrade_request.h"
#include "firmware/upload_engine.h"

namespace zelvo {

namespace {

// The serial number family R boards get from the factory option.
constexpr uint16_t kFactorySerialR = 77;

bool IsConvertibleW(const BoardIdentity& board) {
    return board.BoardType() == 'W' && (board.SerialChar(1) == '7' || board.SerialChar(1) == 0x7F);
}

UpgradeRequest MemoryRequest(const std::vector<uint8_t>& file, uint32_t flags) {
    UpgradeRequest request;
    request.source = kUpgradeSourceMemory;
    request.image = file;
    request.flags = flags;
    return request;
}

// Notes the failure with the state before any erase, since no command has been sent by these flows
// yet.
bool NoImage(UpgradeContext& context) {
    context.NoteFailure("The program carries no firmware image for this board.",
                        context.StateBeforeErase());
    return false;
}

}  // namespace

bool HasFactoryOption(const std::string& arguments) {
    return arguments.find(kFactoryOptionText) != std::string::npos;
}

uint16_t FactorySerialNumber(const std::string& arguments) {
    const size_t at = arguments.find(kFactoryOptionText);
    if (at == std::string::npos) {
        return 0;
    }
    // strtol reads what "%d" reads and leaves 0 when there is no number.
    const long value = std::strtol(arguments.c_str() + at + kFactoryOptionText.size(), nullptr, 10);
    // Keeps the low 16 bits: "-#12" gives 12, while "-#70000" gives 4464.
    return static_cast<uint16_t>(value);
}

bool UpgradeFromEmbeddedElfBE(UpgradeContext& context) {
    const std::optional<std::vector<uint8_t>> file = context.images.plain(kFirmwareResourceR);
    if (!file) {
        return NoImage(context);
    }
    UpgradeRequest request = MemoryRequest(*file, UPG_APPLICATION | UPG_RESTART);
    const bool updated = UpgradeElfBigEndian(context, request);
    if (!updated || !HasFactoryOption(context.arguments)) {
        return updated;
    }
    // A "no" skips only the clearing; the info block is still rewritten below.
    if (context.prompts.AskYesNo("Clear Infoblock?", "Clear", QuestionDefault::No)) {
        request.flags = UPG_DELETE_INFOBLOCK;
        if (!UpgradeElfBigEndian(context, request)) {
            return false;
        }
    }
    context.link.GetClock().SleepMs(1000);
    request.flags = UPG_INFOBLOCK | UPG_SERIAL | UPG_RESTART;
    request.serialNumber = kFactorySerialR;
    return UpgradeElfBigEndian(context, request);
}

bool UpgradeFromEmbeddedElfLE(UpgradeContext& context) {
    const std::optional<std::vector<uint8_t>> file = context.images.plain(kFirmwareResourceL);
    if (!file) {
        return NoImage(context);
    }
    UpgradeRequest request = MemoryRequest(*file, UPG_APPLICATION | UPG_RESTART);
    // A reference into the link, so the serial number changes made below are seen by later users
    // of its identity.
    BoardIdentity& board = context.link.Identity();
    // Tested before the update and the factory option: a board that converts takes this branch and
    // returns from it, so "-#" has no effect on it.
    if (IsConvertibleW(board)) {
        request.flags = UPG_DELETE_INFOBLOCK | UPG_RESTART;
        if (!UpgradeElfLittleEndian(context, request)) {
            return false;
        }
        context.prompts.Notify("Wait until LEDs completes blinking and then click OK", "Upgrade");
        // No restart is requested here or in the next step; the control command that ends the
        // conversion follows both.
        request.flags = UPG_APPLICATION;
        if (!UpgradeElfLittleEndian(context, request)) {
            return false;
        }
        // From here on the program treats the board as the 'V' board it is becoming.
        board.SerialNumber[0] = 'V';
        // Changed only once the application is written, so a failure before this point leaves the
        // identity as 'W'.
        board.SerialNumber[2] = 'V';
        request.flags = UPG_INFOBLOCK | UPG_SERIAL;
        // The new serial number hangs on one character of the old one: '1' gives 1, anything else
        // gives 4.
        request.serialNumber = board.SerialChar(4) == '1' ? 1 : 4;
        if (!UpgradeElfLittleEndian(context, request)) {
            return false;
        }
        if (!context.link.USBFlashCommand(MEM_CONTROL, {}, kControlBootloaderChanged, 0)) {
            context.NoteFailure("The board did not take the word that ends its conversion.",
                                BoardAfterUpdate::Incomplete);
            return false;
        }
        return true;
    }
    const bool updated = UpgradeElfLittleEndian(context, request);
    if (!updated || !HasFactoryOption(context.arguments)) {
        return updated;
    }
    // Only a notice: unlike family R, the user is offered no choice and the clearing follows.
    context.prompts.Notify("Ready to clear Infoblock?", "Clear");
    request.flags = UPG_DELETE_INFOBLOCK;
    if (!UpgradeElfLittleEndian(context, request)) {
        return false;
    }
    request.flags = UPG_INFOBLOCK | UPG_SERIAL | UPG_RESTART;
    // With "-#" and no number after it, the serial number written is 0.
    request.serialNumber = FactorySerialNumber(context.arguments);
    return UpgradeElfLittleEndian(context, request);
}

}  // namespace zelvo
