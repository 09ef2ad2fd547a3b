#include "firmware/settings_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace zelvo {
namespace {

// tag 1 (6), tag 4 (6), tag 11 (8), tag 16 (6), end; the rest erased.
std::vector<uint8_t> Chain() {
    const uint8_t chain[] = {
        0x01, 0x00, 0x06, 0x00, 0x01, 0x00,              // 0
        0x04, 0x00, 0x06, 0x00, 0x00, 0x04,              // 6
        0x0B, 0x00, 0x08, 0x00, 0xA1, 0xA2, 0xA3, 0xA4,  // 12
        0x10, 0x00, 0x06, 0x00, 0xB1, 0xB2,              // 20
        0xFF, 0xFF, 0xFF, 0xFF,                          // 26
    };
    std::vector<uint8_t> image(2048, 0xFF);
    std::copy(std::begin(chain), std::end(chain), image.begin());
    return image;
}

TEST(FindSettingsBlock, WalksTheChainToTheWantedTag) {
    const std::vector<uint8_t> image = Chain();
    struct Case {
        uint16_t tag;
        std::optional<size_t> data;
        uint16_t lastLength;
    };
    const Case cases[] = {
        {1, 4, 6},
        {4, 10, 6},
        {11, 16, 8},
        {16, 24, 6},
        {0xFFFF, 30, 0xFFFF},  // the end block: a new block goes at 30 - 4
        {2, std::nullopt, 0xFFFF},
    };
    for (const Case& c : cases) {
        const SettingsBlockSearch found = FindSettingsBlock(image, c.tag);
        EXPECT_EQ(found.data, c.data) << c.tag;
        EXPECT_EQ(found.lastLength, c.lastLength) << c.tag;
    }
}

TEST(FindSettingsBlock, DefaultStartAndErasedAreas) {
    std::vector<uint8_t> head = {0x01, 0x00, 0x06, 0x00, 0x01, 0x00, 0x04, 0x00,
                                 0x06, 0x00, 0x00, 0x04, 0x02, 0x00, 0x06, 0x00,
                                 0xFF, 0xFF, 0xFF, 0xFF, 0x06, 0x00, 0xFF, 0xFF};
    head.resize(2048, 0xFF);
    EXPECT_EQ(FindSettingsBlock(head, 2).data, 16u);
    EXPECT_EQ(FindSettingsBlock(head, 0xFFFF).data, 22u);

    const std::vector<uint8_t> erased(2048, 0xFF);
    EXPECT_FALSE(FindSettingsBlock(erased, 2).data);
    EXPECT_EQ(FindSettingsBlock(erased, 0xFFFF).data, 4u);

    // An erased length word behind a written tag also ends the chain.
    std::vector<uint8_t> halfWritten = erased;
    halfWritten[0] = 0x01;
    halfWritten[1] = 0x00;
    EXPECT_FALSE(FindSettingsBlock(halfWritten, 2).data);
    EXPECT_EQ(FindSettingsBlock(halfWritten, 0xFFFF).data, 2u);
}

TEST(FindSettingsBlock, ChainsThatRunAwayAreNotFound) {
    // Cut inside the tag-16 block's head, and cut right after a length that points past the end.
    std::vector<uint8_t> chain = Chain();
    const std::vector<uint8_t> cutInHead(chain.begin(), chain.begin() + 22);
    EXPECT_FALSE(FindSettingsBlock(cutInHead, 16).data);
    EXPECT_EQ(FindSettingsBlock(cutInHead, 16).lastLength, 8) << "tag 11 was the last read";
    const std::vector<uint8_t> cutAfterTag(chain.begin(), chain.begin() + 21);
    EXPECT_FALSE(FindSettingsBlock(cutAfterTag, 16).data);

    std::vector<uint8_t> longBlock = chain;
    longBlock[14] = 0x00;
    longBlock[15] = 0x10;  // tag 11 claims 4096 bytes
    EXPECT_FALSE(FindSettingsBlock(longBlock, 16).data);
    EXPECT_EQ(FindSettingsBlock(longBlock, 16).lastLength, 0x1000);

    // Blocks beyond the limit are not looked at.
    EXPECT_EQ(FindSettingsBlock(chain, 16, 19).data, std::nullopt);
    EXPECT_EQ(FindSettingsBlock(chain, 16, 20).data, 24u);

    // A zero length never advances: the walk gives up after `limit` blocks.
    std::vector<uint8_t> stuck = {0x05, 0x00, 0x00, 0x00};
    stuck.resize(2048, 0xFF);
    EXPECT_FALSE(FindSettingsBlock(stuck, 16).data);
}

TEST(FindChainEnd, OnlyARealEndTagTakesANewBlock) {
    struct Case {
        const char* label;
        std::vector<uint8_t> image;
        std::optional<size_t> end;
    };
    std::vector<Case> cases;
    cases.push_back({"end tag behind the chain", Chain(), 26});
    cases.push_back({"erased area", std::vector<uint8_t>(2048, 0xFF), 0});
    {
        // The tag-16 block was cut after its tag: the walk stops at its erased length word, but
        // two bytes in front of it lies the tag-11 block's data.
        std::vector<uint8_t> image = Chain();
        image[22] = 0xFF;
        image[23] = 0xFF;
        image[18] = 0xFF;
        image[19] = 0xFF;
        EXPECT_EQ(FindSettingsBlock(image, 0xFFFF).data, 22u);
        cases.push_back({"erased length word inside the chain", image, std::nullopt});
    }
    {
        std::vector<uint8_t> image(2048, 0xFF);
        image[0] = 0x01;
        image[1] = 0x00;
        cases.push_back({"erased length word of the head", image, std::nullopt});
    }
    {
        std::vector<uint8_t> image = Chain();
        image[14] = 0x00;
        image[15] = 0x10;
        cases.push_back({"chain runs past the area", image, std::nullopt});
    }
    {
        std::vector<uint8_t> image = Chain();
        image[14] = 0x00;
        image[15] = 0x00;
        cases.push_back({"zero-length block", image, std::nullopt});
    }
    {
        const std::vector<uint8_t> chain = Chain();
        cases.push_back(
            {"chain cut before its end", {chain.begin(), chain.begin() + 24}, std::nullopt});
    }
    for (const Case& c : cases) {
        EXPECT_EQ(FindChainEnd(c.image), c.end) << c.label;
    }
}

}  // namespace
}  // namespace zelvo
