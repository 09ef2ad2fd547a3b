/*
 * Provides the commands that show the attached boards: one lists them all, the other details the
 * single board that the session detects. Both run in a session opened with BoardUse::Reads and
 * print either text or JSON. ListedBoard builds the JSON keys the two have in common, so a change
 * there shows in both outputs.
 */
#include "shell/cli/board_commands.h"

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "devicelink/board_listing.h"
#include "shell/cli/board_line.h"
#include "shell/cli/cli_session.h"
#include "shell/cli/exit_codes.h"

namespace zelvo::cli {

namespace {

using Json = nlohmann::ordered_json;

// A path the system hands over need not be UTF-8; it must not stop the output.
std::string JsonText(const Json& json) {
    // By default dump throws on invalid UTF-8; the replace handler writes U+FFFD in its place. The
    // output is indented by two spaces and text beyond ASCII is not escaped.
    return json.dump(2, ' ', false, Json::error_handler_t::replace);
}

const char* YesNo(bool value) {
    return value ? "yes" : "no";
}

// What `list` says of a board, under the keys of its JSON.
Json ListedBoard(const BoardIdentity& board) {
    // Json is the ordered kind, so keys are printed in the order written here, and RunInfo's
    // additions follow them.
    return {{"path", board.DevicePath},
            {"type", TypeText(board.BoardType())},
            {"serial", PrintableSerial(board)},
            {"version", board.VersionNumber},
            {"inputReportLength", board.InputReportLength},
            {"outputReportLength", board.OutputReportLength}};
}

int RunList(CliSession& session, bool json) {
    const BoardListing listing = ListBoards(session.Backend());
    if (json) {
        Json boards = Json::array();
        for (const BoardIdentity& board : listing.boards) {
            boards.push_back(ListedBoard(board));
        }
        std::printf("%s\n", JsonText(boards).c_str());
    } else {
        for (const BoardIdentity& board : listing.boards) {
            std::printf("%s\n", BoardLine(board).c_str());
        }
    }
    // Decided after the output, so with no board attached the JSON form has already printed []
    // when ReportNoBoard supplies the exit code.
    return listing.boards.empty() ? ReportNoBoard(listing.blocked) : kExitDone;
}

// The facts `info` shows, in its order; the text's labels and the JSON's keys side by side.
struct InfoFlag {
    const char* label;
    const char* key;
    bool value;
};

int RunInfo(CliSession& session, bool json) {
    if (const int found = DetectBoard(session); found != kExitDone) {
        return found;
    }
    // Read only once DetectBoard has returned kExitDone; any other code has already ended the
    // command.
    const BoardIdentity& id = session.Link().Identity();
    // One table feeds both forms, so a new row appears in the text and in the JSON without further
    // changes.
    const InfoFlag flags[] = {
        {"IsTypeR", "isTypeR", IsTypeR(id)},
        {"IsTypeCtoF", "isTypeCtoF", IsTypeCtoF(id)},
        {"IsTypeUBI", "isTypeUBI", IsTypeUBI(id)},
        {"IsTypeBIW", "isTypeBIW", IsTypeBIW(id)},
        {"IsUBIVariant17", "isUBIVariant17", IsUBIVariant17(id)},
        {"IsUBIVariant345", "isUBIVariant345", IsUBIVariant345(id)},
        {"IsLegacyBoard", "isLegacyBoard", IsLegacyBoard(id)},
        {"DoubleSend", "doubleSend", id.DoubleSend},
    };
    if (json) {
        Json out = ListedBoard(id);
        out["variant"] = TypeText(id.Variant());
        out["majorVersion"] = id.MajorVersion();
        for (const InfoFlag& flag : flags) {
            out[flag.key] = flag.value;
        }
        std::printf("%s\n", JsonText(out).c_str());
        return kExitDone;
    }
    std::printf("path: %s\n", id.DevicePath.c_str());
    std::printf("type: %s\n", TypeText(id.BoardType()).c_str());
    std::printf("variant: %s\n", TypeText(id.Variant()).c_str());
    std::printf("serial: %s\n", PrintableSerial(id).c_str());
    // The version is padded to four hex digits: 0x12 is printed as 0x0012.
    std::printf("version: 0x%04x (major %u)\n", id.VersionNumber, id.MajorVersion());
    std::printf("input report length: %u\n", id.InputReportLength);
    std::printf("output report length: %u\n", id.OutputReportLength);
    for (const InfoFlag& flag : flags) {
        std::printf("%s: %s\n", flag.label, YesNo(flag.value));
    }
    return kExitDone;
}

}  // namespace

void AddBoardCommands(CLI::App& app, CliGlobals& globals) {
    // Parsing sets this bool after the function has returned, so it cannot be a local variable;
    // the callback's copy of the pointer keeps it alive.
    auto listJson = std::make_shared<bool>(false);
    CLI::App* list = app.add_subcommand(
        "list", "List every board attached (path, type, serial, version, report lengths)");
    list->add_flag("--json", *listJson, "Print a JSON array instead (empty: [])");
    list->callback([&globals, listJson] {
        RunInSession(globals, BoardUse::Reads,
                     [listJson](CliSession& session) { return RunList(session, *listJson); });
    });
    auto infoJson = std::make_shared<bool>(false);
    CLI::App* info =
        app.add_subcommand("info", "Show the identity of the board the tool would use");
    info->add_flag("--json", *infoJson, "Print the same as a JSON object");
    info->callback([&globals, infoJson] {
        RunInSession(globals, BoardUse::Reads,
                     [infoJson](CliSession& session) { return RunInfo(session, *infoJson); });
    });
}

}  // namespace zelvo::cli
