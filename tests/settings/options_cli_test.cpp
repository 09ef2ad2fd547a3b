// `zelvo-cli options`, run as a script runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "test_paths.h"

namespace zelvo {
namespace {

using test::ReadFileText;
using test::RunIn;
using test::TempDir;

// The folder of the built program is fixed when the test is compiled, so the test does not depend
// on the search path.
const std::string kCli = std::string(ZELVO_BIN_DIR) + "/zelvo-cli";

// Splits at newlines. A final newline adds no empty last line, and empty text gives no lines,
// which is how a silent command is recognised.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Each test gets its own folder. Every run overwrites out.txt and err.txt there, so read the
// results before the next run.
class OptionsCommand : public ::testing::Test {
  protected:
    // The program path is quoted for the shell but the arguments are not, so an empty string
    // passes no argument at all.
    int Run(const std::string& args) {
        return RunIn(dir.Path(), "'" + kCli + "' options " + args + " >out.txt 2>err.txt");
    }
    std::vector<std::string> Out() const { return Lines(ReadFileText(dir / "out.txt")); }
    std::string Err() const { return ReadFileText(dir / "err.txt"); }
    TempDir dir;
};

TEST_F(OptionsCommand, DevicesPrintsFiftyRows) {
    ASSERT_EQ(Run("devices"), 0);
    const auto lines = Out();
    ASSERT_EQ(lines.size(), 50u);
    // Tab-separated fields: id, name, device code, then one character per option. A dash stands
    // for no list and a letter for the variant, so the F in row 7 is method-f.
    EXPECT_EQ(lines[0], "-1\t- Not Selected -\t0x0000\t----------");
    EXPECT_EQ(lines[2], "-3\tAny (Uses servo control only)\t0x0004\t----ABA---");
    EXPECT_EQ(lines[7], "16385\tCanon PowerShot (Common)\t0xC003\tAAABBFAAAA");
    EXPECT_EQ(lines[49], "74\tTroubleshooter1\t0x0005\t----BVA---");
}

TEST_F(OptionsCommand, NamesAndRowsOfTheLists) {
    ASSERT_EQ(Run(""), 0);
    const auto names = Out();
    // The 64 option lists plus "devices", which comes first.
    ASSERT_EQ(names.size(), 65u);
    EXPECT_EQ(names.front(), "devices");
    for (const char* name :
         {"iso-a", "program-c", "method-b", "modes", "white-balance-a", "HoldTimeOptions",
          "Ch1ModeOptions", "PositionDegreeOptions", "LancCommandOptions"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }

    ASSERT_EQ(Run("HoldTimeOptions"), 0);
    EXPECT_EQ(Out(),
              (std::vector<std::string>{"56\t1 sec", "48\t2 secs", "43\t3 secs", "37\t5 secs",
                                        "29\t10 secs", "65534\tOn", "65535\tToggle"}));
    ASSERT_EQ(Run("PositionDegreeOptions"), 0);
    EXPECT_EQ(Out()[1], "10\t-140");  // no unit suffix
    ASSERT_EQ(Run("modes"), 0);
    EXPECT_EQ(Out().size(), 90u);
}

TEST_F(OptionsCommand, UnknownNameFails) {
    EXPECT_NE(Run("NoSuchOptions"), 0);
    // A script that captures standard output must get nothing from a failed call; the unknown name
    // goes to the error stream.
    EXPECT_TRUE(Out().empty());
    EXPECT_NE(Err().find("NoSuchOptions"), std::string::npos);
}

}  // namespace
}  // namespace zelvo
