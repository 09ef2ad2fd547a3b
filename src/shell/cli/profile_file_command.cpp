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
#include "shell/cli/exit_codes.h"

namespace zelvo::cli {
namespace {

using Json = nlohmann::ordered_json;

// One value of a record as `show` prints it.
struct ShownField {
    ShownField(std::string fieldName, int fieldValue, std::optional<std::string> rowText = {})
        : name(std::move(fieldName)), value(fieldValue), text(std::move(rowText)) {}

    std::string name;
    int value = 0;
    std::optional<std::string> text;  // the option-list row's text, with the choice's unit
    std::optional<std::string> ms;    // positions: the millisecond list's text as well
};

struct ShownSet {
    std::optional<int> number;  // 1..7; none when a one-set file's record names no set
    std::vector<ShownField> fields;
};

// The unit a choice adds to texts that start below 'A' ("None" stays bare).
std::string WithSuffix(std::string_view text, std::string_view suffix) {
    std::string shown(text);
    if (!text.empty() && static_cast<signed char>(text.front()) < 'A') {
        shown += suffix;
    }
    return shown;
}

std::optional<std::string> RowText(const OptionList* list, uint16_t value,
                                   std::string_view suffix = {}) {
    if (list == nullptr) {
        return std::nullopt;
    }
    for (const OptionEntry& row : *list) {
        if (row.value == value) {
            return WithSuffix(row.text, suffix);
        }
    }
    return std::nullopt;
}

// Where a choice of the slot takes its rows, as the settings pages fill them.
struct SlotChoice {
    SlotChoice(const OptionList* rows = nullptr, std::string_view unit = {},
               bool isPosition = false)
        : list(rows), suffix(unit), position(isPosition) {}

    const OptionList* list;
    std::string_view suffix;
    bool position;  // the lock, unlock and CH1 positions: degrees or milliseconds
};

SlotChoice ChoiceOf(uint8_t slot, const DeviceListEntry& device) {
    switch (slot) {
        case 1:
            return SlotChoice(device.program);
        case 2:
            return SlotChoice(device.method);
        case 4:
            return SlotChoice(device.focus);
        case 5:
            return SlotChoice(device.mode);
        case 6:
            return SlotChoice(&HoldTimeOptions);
        case 7:
            return SlotChoice(device.aperture);
        case 8:
            return SlotChoice(device.iso);
        case 9:
            return SlotChoice(device.zoom);
        case 10:
            return SlotChoice(&TotalShotsOptions);
        case 11:
            return SlotChoice(&IntervalOptions);
        case 12:
            return SlotChoice(&DurationOptions);
        case 14:
            return SlotChoice(device.whiteBalance);
        case 15:
            return SlotChoice(device.imageSize);
        case 16:
            return SlotChoice(device.quality);
        case 17:
        case 21:
        case 22:
        case 23:
            return SlotChoice(&PositionDegreeOptions, "°");
        case 18:
            return SlotChoice(&ApplyTimeOptions, " s");
        case 19:
        case 20:
        case 24:
        case 26:
            return SlotChoice(&PositionDegreeOptions, "°", true);
        case 27:
            return SlotChoice(&ShotsAtStepOptions);
        case 28:
        case 29:
            return SlotChoice(&DelayOptions, " s");
        case 30:
            return SlotChoice(&CutoffVoltageOptions);
        case 31:
            return SlotChoice(&StartupDelayOptions);
        case 38:
            return SlotChoice(&Ch1ModeOptions);
        case 48:
        case 49:
        case 50:
        case 51:
        case 52:
        case 53:
            return SlotChoice(&SbusChannelOptions);
        default:
            return SlotChoice();
    }
}

uint16_t FieldValue(const ProfileSet& record, const ProfileField& field, bool high) {
    switch (field.type) {
        case ProfileFieldType::Word:
            return record.Word(field.offset);
        case ProfileFieldType::Byte:
            return record.bytes[field.offset];
        case ProfileFieldType::NibblePair:
            return high ? record.bytes[field.offset] >> 4 : record.bytes[field.offset] & 0x0F;
    }
    return 0;
}

ShownField SlotField(std::string name, uint8_t slot, uint16_t value,
                     const DeviceListEntry& device) {
    ShownField shown(std::move(name), value);
    const SlotChoice choice = ChoiceOf(slot, device);
    shown.text = RowText(choice.list, value, choice.suffix);
    if (choice.position) {
        shown.ms = RowText(&PositionMsOptions, value, "ms");
    }
    return shown;
}

ShownSet ShowRecord(const ProfileSet& record, std::optional<int> number) {
    ShownSet shown{number, {}};
    auto& fields = shown.fields;
    fields.emplace_back("SetNumber", record.SetNumber());
    if (number == 1) {
        // Only Set #1 carries the bank-wide values.
        const uint16_t defaultProfile = record.BankFlags() & 0x0F;
        const uint16_t unit = record.BankFlags() & 0xF0;
        fields.push_back(
            {"DefaultProfile", defaultProfile, RowText(&DefaultProfileOptions, defaultProfile)});
        std::optional<std::string> unitText;
        if (unit == kServoUnitMilliseconds) {
            unitText = "Milliseconds";
        } else if (unit == kServoUnitDegrees) {
            unitText = "Degrees, Gear ratio 1:1";
        }
        fields.emplace_back("ServoUnit", unit, unitText);
    } else {
        fields.emplace_back("BankFlags", record.BankFlags());
    }

    const size_t deviceRow = FindDeviceIndex(record.DeviceId());
    const DeviceListEntry& device = DeviceList()[deviceRow];
    const bool deviceKnown =
        static_cast<uint16_t>(device.id) == static_cast<uint16_t>(record.DeviceId());
    fields.push_back({"DeviceId", record.DeviceId(),
                      deviceKnown ? std::optional<std::string>(device.name) : std::nullopt});
    fields.emplace_back("DeviceCode", record.DeviceCode());
    for (const ProfileField& field : ProfileSetFields()) {
        if (field.slot == 0) {
            continue;  // the device, shown above with its name
        }
        if (field.type == ProfileFieldType::NibblePair) {
            // "SbusChannels12" holds channels #1 and #2.
            const std::string base = "SbusChannel";
            const char low = field.name.at(field.name.size() - 2);
            const char high = field.name.back();
            fields.push_back(
                SlotField(base + low, field.slot, FieldValue(record, field, false), device));
            fields.push_back(
                SlotField(base + high, field.highSlot, FieldValue(record, field, true), device));
            continue;
        }
        fields.push_back(SlotField(std::string(field.name), field.slot,
                                   FieldValue(record, field, false), device));
    }
    return shown;
}

std::vector<ShownSet> ShowSets(const ParsedProfileFile& file) {
    std::vector<ShownSet> sets;
    for (size_t index = 0; index < file.records.size(); ++index) {
        std::optional<int> number;
        if (file.kind == ProfileFileKind::AllSets) {
            number = static_cast<int>(index) + 1;
        } else {
            // A saved Set #1 carries 0 in its first byte, Set #n carries n.
            const int stored = file.records[index].SetNumber();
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
            out << "  " << field.name << ": " << field.value;
            if (field.text && field.ms) {
                out << " (" << *field.text << ", " << *field.ms << ')';
            } else if (field.text || field.ms) {
                out << " (" << (field.text ? *field.text : *field.ms) << ')';
            }
            out << '\n';
        }
    }
}

Json OptionalText(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

void PrintJson(const ParsedProfileFile& file, std::ostream& out) {
    const std::string version = file.header.VersionText();
    Json root;
    root["magic"] = "VX";
    root["type"] = file.kind == ProfileFileKind::Unknown
                       ? Json(file.header.type)
                       : Json(std::string(1, static_cast<char>(file.header.type)));
    root["kind"] = KindName(file.kind);
    root["serial"] = file.header.SerialText();
    root["version"] = version.empty() ? Json(nullptr) : Json(version);
    root["complete"] = file.Complete();
    Json sets = Json::array();
    for (const ShownSet& set : ShowSets(file)) {
        Json fields = Json::object();
        for (const ShownField& field : set.fields) {
            Json value = {{"value", field.value}, {"text", OptionalText(field.text)}};
            if (field.ms) {
                value["ms"] = *field.ms;
            }
            fields[field.name] = std::move(value);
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
    if (file->kind == ProfileFileKind::Unknown) {
        err << path << ": unknown profile file type; opening it changes nothing\n";
        return kExitFailed;
    }
    if (!file->Complete()) {
        err << path << ": the file holds " << file->records.size() << " of "
            << file->ExpectedRecords() << " complete records\n";
        return kExitFailed;
    }
    return kExitDone;
}

void AddProfileFileCommand(CLI::App& app, CliGlobals& globals) {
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
