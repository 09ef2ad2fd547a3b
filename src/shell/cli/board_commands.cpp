#include "shell/cli/board_commands.h"

#include <cstdio>
#include <string>

#include "devicelink/board_listing.h"
#include "shell/cli/cli_session.h"

namespace zelvo::cli {

namespace {

constexpr const char* kNoBoardText = "No board found";

// The 8-bit view of the serial number, with characters that would upset a terminal escaped.
std::string PrintableSerial(const BoardIdentity& identity) {
    std::string text;
    for (const char c : identity.SerialText()) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            text += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            text += escaped;
        }
    }
    return text;
}

std::string TypeText(uint8_t type) {
    if (type >= 0x20 && type < 0x7F) {
        return std::string(1, static_cast<char>(type));
    }
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02x", type);
    return text;
}

const char* YesNo(bool value) {
    return value ? "yes" : "no";
}

// Says on standard error which boards are there but may not be opened, and how to get access.
void ReportBlockedBoards(const std::vector<BlockedBoard>& blocked) {
    if (!blocked.empty()) {
        std::fprintf(stderr, "%s\n", BlockedBoardsText(blocked).c_str());
    }
}

int RunList(CliSession& session) {
    const BoardListing listing = ListBoards(session.Backend());
    if (listing.boards.empty()) {
        std::fprintf(stderr, "%s\n", kNoBoardText);
    }
    ReportBlockedBoards(listing.blocked);
    if (listing.boards.empty()) {
        return 1;
    }
    for (const BoardIdentity& board : listing.boards) {
        std::printf("%s  type %s  serial %s  version 0x%04x  input %u  output %u\n",
                    board.DevicePath.c_str(), TypeText(board.BoardType()).c_str(),
                    PrintableSerial(board).c_str(), board.VersionNumber, board.InputReportLength,
                    board.OutputReportLength);
    }
    return 0;
}

int RunInfo(CliSession& session) {
    DeviceLink& link = session.Link();
    if (!link.USBDeviceDetect_Win32()) {
        std::fprintf(stderr, "%s\n", kNoBoardText);
        ReportBlockedBoards(link.BlockedBoards());
        return 1;
    }
    const BoardIdentity& id = link.Identity();
    std::printf("path: %s\n", id.DevicePath.c_str());
    std::printf("type: %s\n", TypeText(id.BoardType()).c_str());
    std::printf("variant: %s\n", TypeText(id.Variant()).c_str());
    std::printf("serial: %s\n", PrintableSerial(id).c_str());
    std::printf("version: 0x%04x (major %u)\n", id.VersionNumber, id.MajorVersion());
    std::printf("input report length: %u\n", id.InputReportLength);
    std::printf("output report length: %u\n", id.OutputReportLength);
    std::printf("IsTypeR: %s\n", YesNo(IsTypeR(id)));
    std::printf("IsTypeCtoF: %s\n", YesNo(IsTypeCtoF(id)));
    std::printf("IsTypeUBI: %s\n", YesNo(IsTypeUBI(id)));
    std::printf("IsTypeBIW: %s\n", YesNo(IsTypeBIW(id)));
    std::printf("IsUBIVariant17: %s\n", YesNo(IsUBIVariant17(id)));
    std::printf("IsUBIVariant345: %s\n", YesNo(IsUBIVariant345(id)));
    std::printf("IsLegacyBoard: %s\n", YesNo(IsLegacyBoard(id)));
    std::printf("DoubleSend: %s\n", YesNo(id.DoubleSend));
    return 0;
}

}  // namespace

void AddBoardCommands(CLI::App& app, CliGlobals& globals) {
    app.add_subcommand("list",
                       "List every board attached (path, type, serial, version, report "
                       "lengths)")
        ->callback([&globals] { RunInSession(globals, RunList); });
    app.add_subcommand("info", "Show the identity of the board the tool would use")
        ->callback([&globals] { RunInSession(globals, RunInfo); });
}

}  // namespace zelvo::cli
