/*
 * Checks how BoardPresetList turns comma-separated preset names into boards with distinct serials,
 * and how it refuses a list with a bad name in it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devicelink/board_identity.h"
#include "simboard/sim_presets.h"

namespace zelvo::sim {
namespace {

// Boards of one preset differ in character 10 of the serial, counted from 0: the three U boards
// have 0, 2 and 3 there, and the R between them does not advance their count.
TEST(BoardPresetList, OneBoardPerNameEachWithASerialOfItsOwn) {
    std::string error;
    const auto boards = BoardPresetList("U,R,U,U1", &error);
    ASSERT_TRUE(boards) << error;
    std::vector<std::string> serials;
    for (const BoardPreset& board : *boards) {
        serials.push_back(board.serial);
    }
    // "U1" is the same board as "U": it counts as their third.
    EXPECT_EQ(serials, (std::vector<std::string>{"UZV0000010011A", "RZV000001001A01",
                                                 "UZV0000010211A", "UZV0000010311A"}));
    // Type, hardware digit and variant stay as the preset has them.
    for (const BoardPreset& board : *boards) {
        const BoardIdentity copy = PresetIdentity(board);
        const BoardIdentity preset = PresetIdentity(*FindBoardPreset(board.name));
        EXPECT_EQ(copy.BoardType(), preset.BoardType());
        EXPECT_EQ(copy.Variant(), preset.Variant());
        EXPECT_EQ(board.serial[11], FindBoardPreset(board.name)->serial[11]);
    }
}

TEST(BoardPresetList, UnknownAndEmptyNamesAreRefused) {
    // An empty name counts as unknown wherever it stands, one bad name refuses the whole list, and
    // the lower-case "u" shows that case matters.
    for (const char* names : {"", "U,", ",R", "U,,R", "U,X", "u"}) {
        SCOPED_TRACE(names);
        std::string error;
        EXPECT_FALSE(BoardPresetList(names, &error));
        EXPECT_EQ(error.rfind("No simulated board \"", 0), 0u) << error;
        EXPECT_NE(error.find("presets: R, C, U"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace zelvo::sim
