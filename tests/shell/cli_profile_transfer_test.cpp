// Profiles through the CLI against one simulated board kept in a state file: a profile file
// written to the board comes back with the same parachute values, and a file read back
// reproduces itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "test_paths.h"

namespace zelvo {
namespace {

constexpr size_t kHeaderBytes = 48;
constexpr size_t kRecordBytes = 80;

int Cli(const test::TempDir& dir, const std::string& arguments) {
    return test::RunIn(dir.Path(), std::string(ZELVO_BIN_DIR) + "/zelvo-cli " + arguments +
                                       " </dev/null >>out.txt 2>>err.txt");
}

std::vector<uint8_t> Records(const std::vector<uint8_t>& file) {
    return {file.begin() + kHeaderBytes, file.end()};
}

struct ParachuteField {
    const char* name;
    size_t offset;
    size_t width;
};

// Set #1's parachute values: lock, unlock, hold time, CH1 mode and positions, and the default
// profile with the servo unit.
const ParachuteField kParachuteFields[] = {
    {"LockPosition", 42, 2}, {"UnlockPosition", 56, 2}, {"HoldTime", 16, 2}, {"Ch1Mode", 54, 1},
    {"Position1", 38, 1},    {"Position2", 39, 1},      {"BankFlags", 1, 1},
};

uint32_t FieldOf(const std::vector<uint8_t>& file, const ParachuteField& field) {
    uint32_t value = 0;
    for (size_t i = 0; i < field.width; ++i) {
        value |= static_cast<uint32_t>(file[kHeaderBytes + field.offset + i]) << (8 * i);
    }
    return value;
}

void SetField(std::vector<uint8_t>& file, const ParachuteField& field, uint32_t value) {
    for (size_t i = 0; i < field.width; ++i) {
        file[kHeaderBytes + field.offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

class CliProfileTransfer : public ::testing::TestWithParam<const char*> {};

TEST_P(CliProfileTransfer, WrittenFileReadsBackWithTheSameParachuteValues) {
    const std::string board = std::string("--simulate ") + GetParam() + " --sim-state S ";
    test::TempDir dir;
    ASSERT_EQ(Cli(dir, board + "read -o start.dat"), 0) << test::ReadFileText(dir / "err.txt");
    std::vector<uint8_t> f = test::ReadFileBytes(dir / "start.dat");
    ASSERT_GE(f.size(), kHeaderBytes + kRecordBytes);

    // Values the lists carry: -50° lock, 50° unlock, "2 secs", "Output: PWM", CH1 positions
    // -30° and 30°, default profile #3 in degrees.
    const uint32_t values[] = {100, 200, 48, 5, 120, 180, 0x12};
    for (size_t i = 0; i < std::size(kParachuteFields); ++i) {
        SetField(f, kParachuteFields[i], values[i]);
    }
    test::WriteFileBytes(dir / "F.dat", f);

    ASSERT_EQ(Cli(dir, board + "write F.dat --yes"), 0) << test::ReadFileText(dir / "err.txt");
    ASSERT_EQ(Cli(dir, board + "read -o G.dat"), 0) << test::ReadFileText(dir / "err.txt");
    const std::vector<uint8_t> g = test::ReadFileBytes(dir / "G.dat");
    ASSERT_EQ(g.size(), f.size());
    for (const auto& field : kParachuteFields) {
        EXPECT_EQ(FieldOf(g, field), FieldOf(f, field)) << field.name;
    }

    ASSERT_EQ(Cli(dir, board + "write G.dat --yes"), 0) << test::ReadFileText(dir / "err.txt");
    ASSERT_EQ(Cli(dir, board + "read -o H.dat"), 0) << test::ReadFileText(dir / "err.txt");
    EXPECT_EQ(Records(test::ReadFileBytes(dir / "H.dat")), Records(g));
}

INSTANTIATE_TEST_SUITE_P(Boards, CliProfileTransfer, ::testing::Values("R", "U"));

TEST(CliProfileTransfer, OneSetFileAndFailures) {
    test::TempDir dir;
    ASSERT_EQ(Cli(dir, "--simulate R read -o one.dat --set 3"), 0);
    const std::vector<uint8_t> one = test::ReadFileBytes(dir / "one.dat");
    ASSERT_EQ(one.size(), kHeaderBytes + kRecordBytes);
    EXPECT_EQ(one[2], '1');
    EXPECT_EQ(one[kHeaderBytes], 3);  // Set #3 carries its number

    // Not a profile file: the notice's text on standard error, non-zero exit, board untouched.
    test::WriteFileBytes(dir / "junk.dat", std::vector<uint8_t>(128, 'x'));
    EXPECT_NE(Cli(dir, "--simulate R write junk.dat --yes"), 0);
    EXPECT_NE(test::ReadFileText(dir / "err.txt").find("Not a Vantrix Profile file!"),
              std::string::npos);
    // No board at all.
    EXPECT_NE(Cli(dir, "write one.dat --yes"), 0);
}

}  // namespace
}  // namespace zelvo
