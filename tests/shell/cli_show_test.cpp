// `zelvo-cli show FILE [--json]`, run as a script runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "devicelink/board_identity.h"
#include "settings/profile_file_format.h"
#include "support/board_with_serial.h"
#include "support/temp_dir.h"
#include "test_paths.h"

namespace zelvo {
namespace {

using test::ReadFileText;
using test::RunIn;
using test::TempDir;
using test::WriteFileBytes;

BoardIdentity Board(const std::string& serial) {
    return BoardWithSerial(serial);
}

// Set #1 as a parachute user leaves it; Set #3 a camera profile.
ProfileBank ParachuteBank() {
    // The sets are numbered from 0 here and from 1 in the output, so slots[0] is Set #1 and
    // slots[2] is Set #3. Resetting all of them first gives the sets not filled in below defined
    // content.
    ProfileBank bank;
    for (int set = 0; set < kProfileSetCount; ++set) {
        ResetProfileRecord(bank, set);
    }
    SettingSlots& s = bank.slots[0];
    // The id is negative and the slot unsigned: -3 is stored as 65533, and the text output must
    // turn it back into -3.
    s[0] = static_cast<uint16_t>(kParachuteDeviceId);
    s[2] = kParachuteControlMethod;
    s[5] = kParachuteControlMode;
    // A profile number counted from 0, which the output shows as "2 (#3)".
    s[kSlotDefaultProfile] = 2;
    s[kSlotServoUnitFlag] = kServoUnitDegrees;
    // Servo positions are pulse lengths in hundredths of a millisecond, with 150 as the middle:
    // 150 shows as 0° and 1.50ms, 200 as 50° and 2.00ms.
    s[24] = 150;
    s[26] = 200;
    s[6] = 56;
    s[38] = 5;
    s[19] = 160;
    s[20] = 152;  // in neither position list
    // Tenths of a volt, so 45 shows as 4.5 V.
    s[30] = 45;
    s[31] = 110;
    SettingSlots& camera = bank.slots[2];
    camera[0] = 16385;
    camera[8] = 72;
    camera[28] = 15;
    return bank;
}

class ShowCommand : public ::testing::Test {
  protected:
    // The arguments stand outside the quotes, so the shell splits them into words as it would for
    // a script. Both output files are overwritten by the next run, so Out() and Err() tell of the
    // latest one and must be read before running again.
    int Run(const std::string& args) {
        return RunIn(dir.Path(), "'" + std::string(ZELVO_BIN_DIR) + "/zelvo-cli' show " + args +
                                     " >out.txt 2>err.txt");
    }
    std::string Out() const { return ReadFileText(dir / "out.txt"); }
    std::string Err() const { return ReadFileText(dir / "err.txt"); }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        WriteFileBytes(dir / name, bytes);
    }

    TempDir dir;
    BoardIdentity board = Board("R0000000001");
    // The output shows the last three numbers, 2.5.7.
    FirmwareVersion version{2, 2, 5, 7};
};

TEST_F(ShowCommand, TextShowsTheHeaderAndEverySetWithOptionTexts) {
    ProfileBank bank = ParachuteBank();
    Write("all.dat", BuildAllSetsProfileFile(bank, board, version));
    ASSERT_EQ(Run("all.dat"), 0) << Err();
    const std::string out = Out();
    EXPECT_EQ(Err(), "");
    // Searching backwards from position 0 can match at the very start and nowhere else, which
    // makes this a prefix test.
    EXPECT_EQ(out.rfind("magic: VX\ntype: 0 (all sets)\nserial: R0000000001\nversion: 2.5.7\n", 0),
              0u)
        << out;
    for (const char* line : {
             "\nSet #1\n  SetNumber: 0\n  DefaultProfile: 2 (#3)\n"
             "  ServoUnit: 16 (Degrees, Gear ratio 1:1)\n"
             "  DeviceId: -3 (Any (Uses servo control only))\n  DeviceCode: 4\n"
             "  ControlMethod: 3 (Servo:CH2)\n"
             "  ControlMode: 104 (Parachute Kit: (CH0=433MHz Radio, CH1=RX, CH2=Servo))\n",
             "  HoldTime: 56 (1 sec)\n",
             "  TiltPosition1: 160 (10°, 1.60ms)\n",
             "  TiltPosition2: 152\n",
             "  LockPosition: 150 (0°, 1.50ms)\n",
             "  CutoffVoltage: 45 (4.5 V)\n",
             "  StartupDelay: 110 (1 min)\n",
             "  Ch1Mode: 5 (Output: PWM)\n",
             "  UnlockPosition: 200 (50°, 2.00ms)\n",
             "\nSet #3\n  SetNumber: 3\n  BankFlags: 0\n"
             "  DeviceId: 16385 (Canon PowerShot (Common))\n  DeviceCode: 49155\n",
             "  IsoSpeed: 72 (100)\n",
             "  DelayBefore: 15 (1.5 s)\n",
             "\nSet #7\n  SetNumber: 7\n",
         }) {
        // The pieces are looked for independently, so their order is not checked, except inside a
        // piece that spans several lines. Values without an option text, such as 152, must stand
        // alone on the line.
        EXPECT_NE(out.find(line), std::string::npos) << line;
    }
    size_t sets = 0;
    for (size_t at = out.find("\nSet #"); at != std::string::npos;
         at = out.find("\nSet #", at + 1)) {
        ++sets;
    }
    // Sets that were merely reset are printed too, not just the two filled in above.
    EXPECT_EQ(sets, 7u);
}

TEST_F(ShowCommand, JsonCarriesTheSameValues) {
    ProfileBank bank = ParachuteBank();
    bank.shownSet = 2;
    // The index 2 picks Set #3. Leaving out the version makes it null in the JSON, where the file
    // with all sets gives "2.5.7".
    Write("three.dat", BuildOneSetProfileFile(bank, board, 2, std::nullopt));
    ASSERT_EQ(Run("three.dat --json"), 0) << Err();
    const nlohmann::json json = nlohmann::json::parse(Out());
    EXPECT_EQ(json["magic"], "VX");
    EXPECT_EQ(json["type"], "1");
    EXPECT_EQ(json["kind"], "one set");
    EXPECT_EQ(json["serial"], "R0000000001");
    EXPECT_TRUE(json["version"].is_null());
    EXPECT_EQ(json["complete"], true);
    ASSERT_EQ(json["sets"].size(), 1u);
    // The array holds the sets present in the file, so Set #3 is element 0 and its number has to
    // be read from "set".
    const nlohmann::json& set = json["sets"][0];
    EXPECT_EQ(set["set"], 3);
    EXPECT_EQ(set["fields"]["device-id"]["value"], 16385);
    EXPECT_EQ(set["fields"]["device-id"]["text"], "Canon PowerShot (Common)");
    EXPECT_EQ(set["fields"]["iso-speed"]["text"], "100");
    EXPECT_TRUE(set["fields"]["aperture"]["text"].is_null());  // 0 is not among its rows

    Write("all.dat", BuildAllSetsProfileFile(bank, board, version));
    ASSERT_EQ(Run("all.dat --json"), 0) << Err();
    const nlohmann::json all = nlohmann::json::parse(Out());
    EXPECT_EQ(all["version"], "2.5.7");
    ASSERT_EQ(all["sets"].size(), 7u);
    const nlohmann::json& first = all["sets"][0]["fields"];
    // Comparing whole objects also rules out extra keys: a servo position carries "ms", while
    // hold-time below must not.
    EXPECT_EQ(first["lock-position"],
              nlohmann::json({{"value", 150}, {"text", "0°"}, {"ms", "1.50ms"}}));
    EXPECT_EQ(first["hold-time"], nlohmann::json({{"value", 56}, {"text", "1 sec"}}));
    EXPECT_EQ(first["default-profile"]["text"], "#3");
    EXPECT_EQ(first["ch1-mode"]["text"], "Output: PWM");
}

TEST_F(ShowCommand, BadFilesFailWithAMessage) {
    // The broken files are built one from another, and each step repairs the previous fault before
    // adding its own, so that a file fails for one reason.
    ProfileBank empty;
    std::vector<uint8_t> wrongMagic = BuildAllSetsProfileFile(empty, board, version);
    wrongMagic[1] = 'Y';
    Write("magic.dat", wrongMagic);
    std::vector<uint8_t> unknownType = wrongMagic;
    // Puts the magic right again, leaving the type character as the fault.
    unknownType[1] = 'X';
    unknownType[2] = '7';
    Write("type.dat", unknownType);
    std::vector<uint8_t> shortFile = unknownType;
    shortFile[2] = '0';
    // A header of 48 bytes, two records of 80 and 10 bytes of a third make 218 bytes, hence "2 of
    // 7 complete records" in the message.
    shortFile.resize(48 + 2 * 80 + 10);
    Write("short.dat", shortFile);

    const struct {
        const char* args;
        const char* message;
        bool printsHeader;
    } cases[] = {
        {"magic.dat", "magic.dat: Not a Vantrix Profile file!\n", false},
        {"missing.dat --json", "Cannot read missing.dat: No such file or directory\n", false},
        {"type.dat", "type.dat: unknown profile file type; opening it changes nothing\n", true},
        {"short.dat", "short.dat: the file holds 2 of 7 complete records\n", true},
    };
    for (const auto& c : cases) {
        EXPECT_NE(Run(c.args), 0) << c.args;
        EXPECT_EQ(Err(), c.message) << c.args;
        // A file with the right magic gets its header printed even though the command then fails;
        // with a wrong magic or no file there must be no header.
        EXPECT_EQ(Out().rfind("magic: VX\n", 0) == 0, c.printsHeader) << c.args << Out();
    }
    EXPECT_NE(Run(""), 0);  // the file is required
}

}  // namespace
}  // namespace zelvo
