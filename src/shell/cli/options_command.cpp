/*
 * Prints the option tables as tab-separated lines for scripts. The command's callback passes the
 * optional name to RunOptionsCommand, which picks one of three outputs: the list names, the device
 * table or the rows of one list. Results go to one stream and the complaint about an unknown name
 * to the other, so piped output holds data only.
 */
#include "shell/cli/options_command.h"

#include <cstdio>
#include <memory>

#include "settings/option_tables.h"
#include "shell/cli/exit_codes.h"

namespace zelvo::cli {
namespace {

constexpr const char* kDevicesName = "devices";

// One letter per list of the row, in the row's order (ISO, program, aperture, focus, zoom, method,
// mode, white balance, image size, quality); '-' where the row names none.
std::string ListLetters(const DeviceListEntry& device) {
    // The position tells which option a letter belongs to, so gaps must be filled: lists A for ISO
    // and C for aperture alone give "A-C-------".
    std::string letters;
    for (size_t i = 0; i < kDeviceOptionCount; ++i) {
        const OptionList* list = device.List(static_cast<DeviceOption>(i));
        letters += list != nullptr ? list->letter : '-';
    }
    return letters;
}

void PrintDevices(std::ostream& out) {
    for (const DeviceListEntry& device : DeviceList()) {
        // Room for "0x", four digits and the terminator; code 0x2A prints as 0x002A.
        char code[8];
        std::snprintf(code, sizeof code, "0x%04X", device.deviceCode);
        out << device.id << '\t' << device.name << '\t' << code << '\t' << ListLetters(device)
            << '\n';
    }
}

}  // namespace

int RunOptionsCommand(const std::string& name, std::ostream& out, std::ostream& err) {
    if (name.empty()) {
        out << kDevicesName << '\n';
        for (const OptionList* list : AllOptionLists()) {
            out << list->name << '\n';
        }
        return kExitDone;
    }
    // Tested before the lookup because the devices have columns of their own and do not go through
    // an OptionList.
    if (name == kDevicesName) {
        PrintDevices(out);
        return kExitDone;
    }
    const OptionList* list = FindOptionList(name);
    if (list == nullptr) {
        err << "Unknown option list: " << name << " (run 'options' for the names)\n";
        return kExitUsage;
    }
    for (const OptionEntry& row : *list) {
        out << row.value << '\t' << row.text << '\n';
    }
    return kExitDone;
}

void AddOptionsCommand(CLI::App& app, CliGlobals& globals) {
    // The callback runs after this function has returned; its copy of the pointer keeps the string
    // alive that the option writes to.
    auto name = std::make_shared<std::string>();
    CLI::App* command = app.add_subcommand(
        "options",
        "Print the names of the option lists, or the rows of one list: value<TAB>text; for "
        "'devices': id<TAB>name<TAB>device code<TAB>letters of its ISO, program, aperture, focus, "
        "zoom, method, mode, white balance, image size and quality lists ('-' for none)");
    command->add_option("name", *name, "An option list")->type_name("NAME");
    command->callback([name, &globals] {
        globals.exitCode = RunOptionsCommand(*name, std::cout, std::cerr);
        std::cout.flush();
    });
}

}  // namespace zelvo::cli
