// A picture as a board sends it: a baseline JPEG coded with the typical tables, without them,
// as hex between the markers. What the log captures must decode like the original.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/byte_order.h"
#include "test_paths.h"
#include "ui/jpeg_prefix.h"
#include "ui/message_log.h"
#include "ui/message_log_test_support.h"

namespace zelvo {
namespace {

using test::MessageLogBench;
using test::ReadFileBytes;
using test::RunIn;
using ::testing::ElementsAre;

const std::string kFixture = std::string(ZELVO_TEST_DATA_DIR) + "/jpeg/pattern_32x16.ppm";

struct Segment {
    uint8_t marker = 0;
    size_t offset = 0;  // of the 0xFF
    std::vector<uint8_t> content;
};

// The marker segments of a JPEG file from after SOI up to and including SOS; nullopt when the
// file is not laid out that way.
std::optional<std::vector<Segment>> HeaderSegments(const std::vector<uint8_t>& file) {
    if (file.size() < 2 || file[0] != 0xFF || file[1] != 0xD8) {
        return std::nullopt;
    }
    std::vector<Segment> segments;
    size_t at = 2;
    while (true) {
        if (at + 4 > file.size() || file[at] != 0xFF) {
            return std::nullopt;
        }
        const uint16_t length = GetBe16(file, at + 2);
        if (length < 2 || at + 2 + length > file.size()) {
            return std::nullopt;
        }
        Segment segment{file[at + 1], at, {}};
        segment.content.assign(file.begin() + at + 4, file.begin() + at + 2 + length);
        segments.push_back(segment);
        if (segment.marker == 0xDA) {
            return segments;
        }
        at += 2 + length;
    }
}

// Tables by id (quantisation) or by class and id (Huffman), each with its content as stored.
std::map<uint8_t, std::vector<uint8_t>> Tables(const std::vector<Segment>& segments,
                                               uint8_t marker) {
    std::map<uint8_t, std::vector<uint8_t>> tables;
    for (const Segment& segment : segments) {
        if (segment.marker != marker) {
            continue;
        }
        size_t at = 0;
        while (at < segment.content.size()) {
            const uint8_t key = segment.content[at];
            size_t size = 0;
            if (marker == 0xDB) {
                size = 1 + ((key >> 4) == 0 ? 64 : 128);
            } else {
                size = 17;
                for (size_t i = 1; i <= 16 && at + i < segment.content.size(); ++i) {
                    size += segment.content[at + i];
                }
            }
            size = std::min(size, segment.content.size() - at);
            tables[key].assign(segment.content.begin() + at, segment.content.begin() + at + size);
            at += size;
        }
    }
    return tables;
}

bool HaveJpegTools(const test::TempDir& dir) {
    return RunIn(dir.Path(), "command -v cjpeg >/dev/null && command -v djpeg >/dev/null") == 0;
}

std::string Hex(const std::vector<uint8_t>& bytes, size_t from) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (size_t i = from; i < bytes.size(); ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 0x0F];
    }
    return hex;
}

class MessageLogJpeg : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(HaveJpegTools(bench.dir))
            << "cjpeg and djpeg are needed: install libjpeg-turbo-progs (scripts/setup.sh)";
        // Quality 50 scales the typical quantisation tables by 100 %, and without -optimize the
        // typical Huffman tables are used.
        ASSERT_EQ(RunIn(bench.dir.Path(),
                        "cjpeg -baseline -quality 50 '" + kFixture + "' > original.jpg"),
                  0);
        original = ReadFileBytes(bench.dir / "original.jpg");
        auto segments = HeaderSegments(original);
        ASSERT_TRUE(segments.has_value()) << "cjpeg wrote an unexpected layout";
        header = *segments;
    }

    MessageLogBench bench;
    std::vector<uint8_t> original;
    std::vector<Segment> header;
};

TEST_F(MessageLogJpeg, PrefixHoldsTheTablesOfAStandardEncoder) {
    const std::vector<uint8_t> prefixBytes(JpegPicturePrefix().begin(), JpegPicturePrefix().end());
    // The prefix stops before the scan; a bare SOS behind it ends the walk.
    std::vector<uint8_t> withScan = prefixBytes;
    withScan.insert(withScan.end(), {0xFF, 0xDA, 0x00, 0x02});
    const auto prefix = HeaderSegments(withScan);
    ASSERT_TRUE(prefix.has_value());
    ASSERT_EQ(prefix->size(), 3u);
    EXPECT_EQ((*prefix)[0].marker, 0xDB);
    EXPECT_EQ((*prefix)[0].offset, 2u);
    EXPECT_EQ((*prefix)[1].marker, 0xC4);
    EXPECT_EQ((*prefix)[1].offset, 266u);

    const auto ours = Tables(*prefix, 0xDB);
    const auto theirs = Tables(header, 0xDB);
    ASSERT_EQ(theirs.size(), 2u);
    EXPECT_EQ(ours.at(0), theirs.at(0));
    EXPECT_EQ(ours.at(1), theirs.at(1));
    // Tables 2 and 3: three times the others, capped (zig-zag positions 0, 1 and 63).
    EXPECT_THAT(std::vector<uint8_t>({ours.at(2)[1], ours.at(2)[2], ours.at(2)[64]}),
                ElementsAre(48, 33, 255));
    EXPECT_THAT(std::vector<uint8_t>({ours.at(3)[1], ours.at(3)[2], ours.at(3)[3]}),
                ElementsAre(51, 54, 54));

    EXPECT_EQ(Tables(*prefix, 0xC4), Tables(header, 0xC4));
    // Order in the segment: DC 0, DC 1, AC 0, AC 1.
    const std::vector<uint8_t>& huffman = (*prefix)[1].content;
    EXPECT_THAT(std::vector<uint8_t>({huffman[0], huffman[29], huffman[58], huffman[237]}),
                ElementsAre(0x00, 0x01, 0x10, 0x11));
}

TEST_F(MessageLogJpeg, PictureFromHexDecodesToTheSamePixels) {
    // The board leaves out what the prefix carries: SOI, the tables, and the JFIF header.
    std::vector<uint8_t> body;
    for (const Segment& segment : header) {
        if (segment.marker == 0xC0) {
            body.insert(body.end(), original.begin() + segment.offset,
                        original.begin() + segment.offset + 4 + segment.content.size());
        }
    }
    ASSERT_FALSE(body.empty()) << "no baseline frame header";
    const size_t scan = header.back().offset;
    body.insert(body.end(), original.begin() + scan, original.end());
    ASSERT_GE(body.size(), 2u);
    ASSERT_EQ(body[body.size() - 2], 0xFF);
    ASSERT_EQ(body.back(), 0xD9);

    bench.Poll("picture\nJPG>FFD8" + Hex(body, 0) + "JPG<\ndone\n");

    EXPECT_THAT(bench.viewer.shown, ElementsAre(bench.Picture()));
    EXPECT_EQ(bench.Log(), "picture\nJPG>FFD<\ndone\n");
    ASSERT_EQ(RunIn(bench.dir.Path(), "djpeg -pnm original.jpg > original.ppm"), 0);
    ASSERT_EQ(RunIn(bench.dir.Path(), "djpeg -pnm img.jpg > captured.ppm"), 0);
    const std::vector<uint8_t> expected = ReadFileBytes(bench.dir / "original.ppm");
    ASSERT_GE(expected.size(), 32u * 16u * 3u);
    EXPECT_EQ(ReadFileBytes(bench.dir / "captured.ppm"), expected);
}

}  // namespace
}  // namespace zelvo
