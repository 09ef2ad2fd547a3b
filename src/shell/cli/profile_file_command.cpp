/*
 * Prints a profile file's header and records as text or as JSON. RunShowCommand reads and parses
 * the file, then hands it to PrintText or PrintJson; both get their sets from ShowSets, which
 * numbers each record and has ShowRecord collect its values, so the two formats show the same
 * settings. Whether the file is of a known type and complete is judged after printing, so a
 * damaged file still shows what it holds.
 */
#include "shell/cli/profile_file_command.h"

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/file_names.h"
#include "settings/option_tables.h"
#include "settings/profile_bank.h"
#include "settings/profile_file.h"
#include "settings/profile_file_format.h"
#include "settings/profile_file_io.h"
#include "settings/setting_catalogue.h"
#include "shell/cli/exit_codes.h"

namespace zelvo::cli {
namespace {

using Json = nlohmann::ordered_json;

// One value of a record as `show` prints it.
struct ShownField {
    // Points at the catalogue's own row, not a copy, so the row must outlive this struct.
    const SettingRow* setting;
    int value = 0;
    std::optional<std::string> text;  // the option-list row's text, with the choice's unit
    std::optional<std::string> ms;    // positions: the millisecond list's text as well
};

struct ShownSet {
    std::optional<int> number;  // 1..7; none when a one-set file's record names no set
    std::vector<ShownField> fields;
};

// Turns one record into printable fields, in catalogue order. A record without a number compares
// unequal to 1 and is treated like Sets #2 to #7, so rows meant for the first set alone are left
// out of it.
ShownSet ShowRecord(const ProfileSet& record, std::optional<int> number) {
    ShownSet shown{number, {}};
    // Only Set #1 carries the bank-wide values; the other sets show the raw flags instead.
    const SetScope elsewhere = number == 1 ? SetScope::OtherSets : SetScope::FirstSet;
    // The record's own device decides the option texts, so the same stored value can read
    // differently in two sets.
    const DeviceListEntry& device = DeviceList()[FindDeviceIndex(record.DeviceId())];
    for (const SettingRow& setting : SettingCatalogue()) {
        // Settings that have no place in a record, or belong to the other kind of set, are
        // skipped, not shown as empty.
        if (!setting.InRecord() || setting.sets == elsewhere) {
            continue;
        }
        const int value = ReadSettingField(record, setting);
        // The texts are looked up by the 16-bit value, while the field keeps the full int for
        // printing.
        const auto stored = static_cast<uint16_t>(value);
        shown.fields.push_back({&setting, value, SettingChoiceText(setting, stored, device),
                                SettingMillisecondsText(setting, stored)});
    }
    return shown;
}

// An all-sets file numbers its records by position, the first being Set #1. Any other kind, an
// unknown one included, relies on the number stored in the record.
std::vector<ShownSet> ShowSets(const ParsedProfileFile& file) {
    std::vector<ShownSet> sets;
    for (size_t index = 0; index < file.records.size(); ++index) {
        std::optional<int> number;
        if (file.kind == ProfileFileKind::AllSets) {
            number = static_cast<int>(index) + 1;
        } else {
            // A saved Set #1 carries 0 in its first byte, Set #n carries n.
            const int stored = file.records[index].SetNumber();
            // Stored 0 gives Set #1 and 3 gives Set #3; 200 is beyond the last set, so the number
            // stays empty and the set is printed as not numbered.
            if (stored == 0) {
                number = 1;
            } else if (stored <= kProfileSetCount) {
                number = stored;
            }
        }
        sets.push_back(ShowRecord(file.records[index], number));
    }
    return sets;
}

// Characters that would upset a terminal are escaped; text beyond ASCII is left as it is.
std::string Printable(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        // Plain char may be signed: without the cast a UTF-8 byte such as 0xC3 would be negative,
        // count as below 0x20 and be escaped.
        const auto byte = static_cast<uint8_t>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

// An unknown kind leaves the switch and shows the raw type byte, 0x32 as "0x32 (unknown)".
std::string TypeText(const ParsedProfileFile& file) {
    switch (file.kind) {
        case ProfileFileKind::OneSet:
            return "1 (one set)";
        case ProfileFileKind::AllSets:
            return "0 (all sets)";
        case ProfileFileKind::Unknown:
            break;
    }
    char text[24];
    std::snprintf(text, sizeof text, "0x%02x (unknown)", file.header.type);
    return text;
}

const char* KindName(ProfileFileKind kind) {
    switch (kind) {
        case ProfileFileKind::OneSet:
            return "one set";
        case ProfileFileKind::AllSets:
            return "all sets";
        case ProfileFileKind::Unknown:
            break;
    }
    return "unknown";
}

void PrintText(const ParsedProfileFile& file, std::ostream& out) {
    const std::string version = file.header.VersionText();
    out << "magic: VX\n";
    out << "type: " << TypeText(file) << '\n';
    out << "serial: " << Printable(file.header.SerialText()) << '\n';
    out << "version: " << (version.empty() ? "unreadable" : Printable(version)) << '\n';
    for (const ShownSet& set : ShowSets(file)) {
        out << '\n';
        if (set.number) {
            out << "Set #" << *set.number << '\n';
        } else {
            out << "Set (number not stored)\n";
        }
        for (const ShownField& field : set.fields) {
            out << "  " << field.setting->fieldName << ": " << field.value;
            // Both texts share one pair of brackets, a single one stands alone in them, and with
            // neither the line ends after the number.
            if (field.text && field.ms) {
                out << " (" << *field.text << ", " << *field.ms << ')';
            } else if (field.text || field.ms) {
                out << " (" << (field.text ? *field.text : *field.ms) << ')';
            }
            out << '\n';
        }
    }
}

// Gives null for a missing text, so the "text" key is present in every field; "ms" is added only
// where there is one.
Json OptionalText(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

void PrintJson(const ParsedProfileFile& file, std::ostream& out) {
    const std::string version = file.header.VersionText();
    Json root;
    root["magic"] = "VX";
    // A known type is a one-character string, an unknown one a number, as its byte need not be a
    // printable character: 0x32 comes out as 50.
    root["type"] = file.kind == ProfileFileKind::Unknown
                       ? Json(file.header.type)
                       : Json(std::string(1, static_cast<char>(file.header.type)));
    root["kind"] = KindName(file.kind);
    root["serial"] = file.header.SerialText();
    root["version"] = version.empty() ? Json(nullptr) : Json(version);
    root["complete"] = file.Complete();
    // Starts as an array, so a file without records prints `[]` and not null.
    Json sets = Json::array();
    for (const ShownSet& set : ShowSets(file)) {
        Json fields = Json::object();
        for (const ShownField& field : set.fields) {
            Json value = {{"value", field.value}, {"text", OptionalText(field.text)}};
            if (field.ms) {
                value["ms"] = *field.ms;
            }
            // Keyed by the setting's `name`, where the text output uses `fieldName`; the ordered
            // JSON type keeps the catalogue's order.
            fields[std::string(field.setting->name)] = std::move(value);
        }
        sets.push_back({{"set", set.number ? Json(*set.number) : Json(nullptr)},
                        {"fields", std::move(fields)}});
    }
    root["sets"] = std::move(sets);
    // Bytes of the file that are not UTF-8 must not stop the output.
    out << root.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

}  // namespace

int RunShowCommand(const std::string& path, bool json, std::ostream& out, std::ostream& err) {
    const FileReadResult read = ReadProfileFileBytes(PathFromUtf8(path));
    if (!read) {
        err << read.message << '\n';
        return kExitFailed;
    }
    // No value means the bytes are not a profile file at all; a short or unknown one still parses
    // and is reported further down.
    const std::optional<ParsedProfileFile> file = ParseProfileFile(read.bytes);
    if (!file) {
        err << path << ": " << kNotProfileFileText << '\n';
        return kExitFailed;
    }
    if (json) {
        PrintJson(*file, out);
    } else {
        PrintText(*file, out);
    }
    // Checked before completeness, so an unknown type gets this message alone.
    if (file->kind == ProfileFileKind::Unknown) {
        err << path << ": unknown profile file type; opening it changes nothing\n";
        return kExitFailed;
    }
    // With 5 of 7 records, five sets are already on `out` when this reports the shortfall and
    // fails the command.
    if (!file->Complete()) {
        err << path << ": the file holds " << file->records.size() << " of "
            << file->ExpectedRecords() << " complete records\n";
        return kExitFailed;
    }
    return kExitDone;
}

void AddProfileFileCommand(CLI::App& app, CliGlobals& globals) {
    // Shared with the callback, which runs during the parse, long after these local pointers are
    // gone.
    auto path = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    CLI::App* command = app.add_subcommand(
        "show", "Print a profile file: its header and every set, values with their option texts");
    command->add_option("file", *path, "The profile file (.dat)")->type_name("FILE")->required();
    command->add_flag("--json", *json, "Print JSON instead of text");
    command->callback([path, json, &globals] {
        globals.exitCode = RunShowCommand(*path, *json, std::cout, std::cerr);
        std::cout.flush();
    });
}

}  // namespace zelvo::cli
