// The lists users read in the README and the manual page say what the program's tables say: the
// simulated boards, the exit codes, the setting names and the boards that keep a radio binding.
// (--help prints them from the tables.)
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "devicelink/board_model_lists.h"
#include "settings/setting_catalogue.h"
#include "shell/cli/exit_codes.h"
#include "simboard/sim_presets.h"
#include "test_paths.h"

namespace zelvo {
namespace {

std::string ReadSource(const std::string& relative) {
    std::ifstream in(std::string(ZELVO_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text from the end of `start` to the next `end`; empty when either is missing.
std::string Between(const std::string& text, const std::string& start, const std::string& end) {
    const size_t from = text.find(start);
    if (from == std::string::npos) {
        return {};
    }
    const size_t begin = from + start.size();
    const size_t to = text.find(end, begin);
    return to == std::string::npos ? std::string() : text.substr(begin, to - begin);
}

std::vector<std::string> Matches(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
         it != std::sregex_iterator(); ++it) {
        found.push_back((*it)[1].str());
    }
    return found;
}

std::set<std::string> PresetNames() {
    std::set<std::string> names;
    for (const sim::BoardPreset& preset : sim::BoardPresets()) {
        names.insert(preset.name);
    }
    return names;
}

// The names a manual page section puts in bold as the tags of its entries (".TP" then ".B X" or
// ".BR X \", \" Y"); paragraphs that merely start in bold are not entries.
std::set<std::string> ManualEntryNames(const std::string& section) {
    std::set<std::string> names;
    static const std::regex line(R"re(\n\.TP\n\.BR? ([^\n]*))re");
    static const std::regex word(R"re(([A-Za-z0-9]+))re");
    for (const std::string& entry : Matches(section, line)) {
        for (const std::string& name : Matches(entry, word)) {
            names.insert(name);
        }
    }
    return names;
}

TEST(UserListsTest, ExitCodesInTheReadmeAndTheManualAreTheTable) {
    const std::string readme = ReadSource("README.md");
    const std::string table = Between(readme, "| exit code | meaning |\n  |---|---|\n", "\n\n");
    std::vector<std::pair<int, std::string>> rows;
    static const std::regex row(R"re(\| (\d+) \| ([^|\n]*) \|)re");
    for (auto it = std::sregex_iterator(table.begin(), table.end(), row);
         it != std::sregex_iterator(); ++it) {
        rows.emplace_back(std::stoi((*it)[1].str()), (*it)[2].str());
    }
    std::vector<std::pair<int, std::string>> expected;
    std::set<std::string> codes;
    for (const cli::ExitCodeMeaning& meaning : cli::kExitCodeMeanings) {
        expected.emplace_back(meaning.code, meaning.text);
        codes.insert(std::to_string(meaning.code));
    }
    EXPECT_EQ(rows, expected);

    const std::string manual = ReadSource("packaging/man/zelvo-cli.1.in");
    EXPECT_EQ(ManualEntryNames(Between(manual, ".SH EXIT STATUS", "\n.SH ")), codes);
}

TEST(UserListsTest, SimulatedBoardsInTheReadmeAndTheManualAreThePresets) {
    const std::string readme = ReadSource("README.md");
    const std::string list = Between(readme, "against a simulated board (", ")");
    static const std::regex quoted(R"re(`([^`]+)`)re");
    const std::vector<std::string> named = Matches(list, quoted);
    EXPECT_EQ(std::set<std::string>(named.begin(), named.end()), PresetNames()) << list;

    const std::string manual = ReadSource("packaging/man/zelvo-cli.1.in");
    // The section's opening line names the option, not a board.
    const std::string section = Between(manual, ".SH PRESETS", "\n.SH ");
    const size_t entries = section.find("offers:");
    ASSERT_NE(entries, std::string::npos);
    EXPECT_EQ(ManualEntryNames(section.substr(entries)), PresetNames());
    // Each described as --help describes it.
    for (const sim::BoardPreset& preset : sim::BoardPresets()) {
        EXPECT_NE((section + "\n").find("\n.B " + preset.name + "\n" + preset.description + "\n"),
                  std::string::npos)
            << preset.name << ": " << preset.description;
    }
}

TEST(UserListsTest, SettingNamesInTheReadmeAreTheCatalogues) {
    const std::string readme = ReadSource("README.md");
    const std::string row = Between(readme, "Names: ", " |");
    // Setting names are lower case; the board letters in parentheses are not.
    static const std::regex name(R"re(`([a-z][a-z0-9-]+)`)re");
    const std::vector<std::string> named = Matches(row, name);
    std::set<std::string> expected;
    for (const SettingRow* setting : ScriptedSettings()) {
        expected.insert(std::string(setting->name));
    }
    EXPECT_EQ(std::set<std::string>(named.begin(), named.end()), expected) << row;
}

TEST(UserListsTest, BoardsThatKeepABindingInTheReadmeAndTheManualAreTheModels) {
    const std::string letters = BindingBoardLetters(" or ");
    ASSERT_FALSE(letters.empty());
    const std::string readme = ReadSource("README.md");
    EXPECT_NE(Between(readme, "| `clear-binding [--yes]` |", "\n").find(letters + " board"),
              std::string::npos)
        << letters;
    const std::string manual = ReadSource("packaging/man/zelvo-cli.1.in");
    EXPECT_NE(Between(manual, ".BR clear\\-binding", "\n.PP").find("(" + letters + ")"),
              std::string::npos)
        << letters;
}

}  // namespace
}  // namespace zelvo
