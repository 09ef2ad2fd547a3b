/*
 * Drives LoadElfImage with small ELF files built in memory and checks what reaches the fixed-size
 * family buffer. ElfFixture holds the fields a test may bend and Bytes() turns them into a file;
 * FamilyR() and FamilyL() give a good file for each family, from which the tests derive the bad,
 * oversized and cut ones. The payload counts up from 1, so a zero in the buffer means that nothing
 * was copied there.
 */
#include "firmware/elf_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/byte_order.h"

namespace zelvo {
namespace {

// Only the program header fields that the tests set. Type 1 is a loadable segment. The virtual
// address and file size stay zero in the finished file, so an image's length has to come from the
// memory size.
struct ProgramHeader {
    uint32_t type = 1;
    uint32_t offset = 0;
    uint32_t physical = 0;
    uint32_t memorySize = 0;
};

// A small ELF executable: 52-byte header, program headers at 52, then `payload` at 0x100.
struct ElfFixture {
    bool bigEndian = true;
    uint16_t type = 2;
    uint16_t machine = 0x18AD;
    uint32_t programHeaderOffset = 52;
    uint16_t programHeaderCount = 0;  // 0: as many as `headers`
    std::vector<ProgramHeader> headers;
    std::vector<uint8_t> payload;

    // The byte order follows bigEndian, but the identification bytes after the magic stay zero, so
    // the file never declares its class or byte order; the loader has to go by the family it is
    // given. Up to six headers of 32 bytes fit between 52 and 0x100.
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> file(0x100, 0);
        auto put16 = [&](size_t at, uint16_t v) {
            bigEndian ? PutBe16(file, at, v) : PutLe16(file, at, v);
        };
        auto put32 = [&](size_t at, uint32_t v) {
            bigEndian ? PutBe32(file, at, v) : PutLe32(file, at, v);
        };
        file[0] = 0x7F;
        file[1] = 'E';
        file[2] = 'L';
        file[3] = 'F';
        put16(16, type);
        put16(18, machine);
        put32(28, programHeaderOffset);
        put16(44, programHeaderCount ? programHeaderCount : static_cast<uint16_t>(headers.size()));
        for (size_t i = 0; i < headers.size(); ++i) {
            // Headers are written at 52 whatever programHeaderOffset says, so a test can point the
            // loader away from them without moving them.
            const size_t at = 52 + 32 * i;
            put32(at, headers[i].type);
            put32(at + 4, headers[i].offset);
            put32(at + 12, headers[i].physical);
            put32(at + 20, headers[i].memorySize);
        }
        file.insert(file.end(), payload.begin(), payload.end());
        return file;
    }
};

std::vector<uint8_t> Counting(size_t count) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<uint8_t>(i + 1);
    }
    return bytes;
}

ElfFixture FamilyR() {
    ElfFixture elf;
    elf.payload = Counting(0x30);
    // Two loadable segments back to back, then a note that ends the walk.
    elf.headers = {{1, 0x100, 0x80000000, 0x20}, {1, 0x120, 0x80000020, 0x10}, {4, 0, 0, 0x40}};
    return elf;
}

// Only the first segment's address changes; the second keeps 0x80000020, which shows that the run
// is placed by its first segment alone.
ElfFixture FamilyL() {
    ElfFixture elf = FamilyR();
    elf.bigEndian = false;
    elf.machine = 40;
    elf.headers[0].physical = 0x100;
    return elf;
}

TEST(LoadElfImage, FamilyRCopiesTheLoadableRunToTheStart) {
    const std::optional<FirmwareImage> image = LoadElfImage(FamilyR().Bytes(), BoardFamily::R);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bytes.size(), 0x40000u);
    // 0x20 + 0x10: the two loadable segments count, the note's 0x40 does not.
    EXPECT_EQ(image->length, 0x30u);
    EXPECT_EQ(std::vector<uint8_t>(image->bytes.begin(), image->bytes.begin() + 0x30),
              Counting(0x30));
    EXPECT_EQ(image->bytes[0x30], 0);
}

TEST(LoadElfImage, FamilyLPlacesTheRunAtThePhysicalAddress) {
    const std::optional<FirmwareImage> image = LoadElfImage(FamilyL().Bytes(), BoardFamily::L);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bytes.size(), 0x20000u);
    // For family L the length counts from the start of the buffer: address 0x100 plus 0x30 bytes
    // of data.
    EXPECT_EQ(image->length, 0x130u);
    EXPECT_EQ(image->bytes[0xFF], 0);
    EXPECT_EQ(std::vector<uint8_t>(image->bytes.begin() + 0x100, image->bytes.begin() + 0x130),
              Counting(0x30));

    ElfFixture atZero = FamilyL();
    atZero.headers[0].physical = 0;
    // Family L takes this machine number as well as 40.
    atZero.machine = 103;
    const std::optional<FirmwareImage> plain = LoadElfImage(atZero.Bytes(), BoardFamily::L);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->length, 0x30u);
    EXPECT_EQ(plain->bytes[0], 1);
}

TEST(LoadElfImage, RefusesOtherMachinesTypesAndByteOrders) {
    struct Case {
        ElfFixture elf;
        BoardFamily family;
        const char* what;
    };
    std::vector<Case> cases;
    ElfFixture armForR = FamilyR();
    armForR.machine = 40;
    cases.push_back({armForR, BoardFamily::R, "ARM machine for family R"});
    ElfFixture avrForL = FamilyL();
    avrForL.machine = 0x18AD;
    cases.push_back({avrForL, BoardFamily::L, "AVR32 machine for family L"});
    ElfFixture relocatable = FamilyR();
    relocatable.type = 1;
    cases.push_back({relocatable, BoardFamily::R, "not an executable"});
    // Read in the wrong byte order, type 2 becomes 0x0200 and no longer means an executable.
    cases.push_back({FamilyL(), BoardFamily::R, "little-endian file read as family R"});
    cases.push_back({FamilyR(), BoardFamily::L, "big-endian file read as family L"});
    cases.push_back({FamilyR(), BoardFamily::U, "family U has no ELF images"});
    for (const Case& c : cases) {
        EXPECT_FALSE(LoadElfImage(c.elf.Bytes(), c.family)) << c.what;
    }
}

TEST(LoadElfImage, WalkStopsAtTheFirstOtherHeaderAndAtTheHeaderCount) {
    ElfFixture elf = FamilyR();
    elf.headers = {{1, 0x100, 0, 0x10}, {6, 0, 0, 0}, {1, 0x110, 0, 0x20}};
    EXPECT_EQ(LoadElfImage(elf.Bytes(), BoardFamily::R)->length, 0x10u);

    elf.headers = {{1, 0x100, 0, 0x10}, {1, 0x110, 0, 0x20}};
    elf.programHeaderCount = 1;
    EXPECT_EQ(LoadElfImage(elf.Bytes(), BoardFamily::R)->length, 0x10u);

    // A count far beyond the file: the walk ends where the headers in the file end.
    ElfFixture many = FamilyR();
    many.headers = {{1, 0x100, 0, 0x10}};
    many.programHeaderCount = 0xFFFF;
    std::vector<uint8_t> bytes = many.Bytes();
    // 84 bytes hold the ELF header and one program header, so the file runs out long before the
    // count of 0xFFFF does. The length still comes from that one header although its data is gone.
    bytes.resize(52 + 32);
    const std::optional<FirmwareImage> image = LoadElfImage(bytes, BoardFamily::R);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->length, 0x10u);
    EXPECT_EQ(image->bytes[0], 0) << "the data lies beyond the cut file";
}

TEST(LoadElfImage, CapsTheTotalAtTheFamilyBuffer) {
    ElfFixture elf = FamilyR();
    elf.headers = {{1, 0x100, 0, 0x30000}, {1, 0x100, 0, 0x30000}};
    const std::optional<FirmwareImage> image = LoadElfImage(elf.Bytes(), BoardFamily::R);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->length, 0x40000u);
    EXPECT_EQ(image->bytes[0x2F], 0x30) << "what the file holds is copied";
    EXPECT_EQ(image->bytes[0x30], 0) << "nothing is read past the file";

    // Family L: a physical address near the end of the buffer keeps the length inside it.
    ElfFixture high = FamilyL();
    high.headers[0].physical = 0x1FFF0;
    const std::optional<FirmwareImage> highImage = LoadElfImage(high.Bytes(), BoardFamily::L);
    ASSERT_TRUE(highImage);
    // 0x1FFF0 + 0x30 would be 0x20020; only the first 16 payload bytes fit, so the last byte of
    // the buffer holds 0x10.
    EXPECT_EQ(highImage->length, 0x20000u);
    EXPECT_EQ(highImage->bytes[0x1FFF0], 1);
    EXPECT_EQ(highImage->bytes[0x1FFFF], 0x10);

    ElfFixture far = FamilyL();
    far.headers[0].physical = 0x80000000;
    const std::optional<FirmwareImage> farImage = LoadElfImage(far.Bytes(), BoardFamily::L);
    ASSERT_TRUE(farImage);
    // The start lies outside the buffer, so nothing is copied, yet the file is not refused and the
    // length is capped at the buffer size.
    EXPECT_EQ(farImage->length, 0x20000u);
    EXPECT_EQ(std::count(farImage->bytes.begin(), farImage->bytes.end(), 0), 0x20000);
}

TEST(LoadElfImage, TruncatedFilesNeverReadPastTheirEnd) {
    for (bool bigEndian : {true, false}) {
        const ElfFixture elf = bigEndian ? FamilyR() : FamilyL();
        const BoardFamily family = bigEndian ? BoardFamily::R : BoardFamily::L;
        const std::vector<uint8_t> whole = elf.Bytes();
        const size_t target = bigEndian ? 0 : 0x100;
        for (size_t cut :
             {size_t{0}, size_t{17}, size_t{45}, size_t{51}, size_t{52}, size_t{83}, size_t{84},
              size_t{115}, size_t{0x100}, size_t{0x118}, whole.size() - 1}) {
            const std::vector<uint8_t> file(whole.begin(), whole.begin() + cut);
            const std::optional<FirmwareImage> image = LoadElfImage(file, family);
            // The least that loads is the ELF header with one whole program header, 84 bytes. Cuts
            // at 83 and 115 end one byte short of a program header; 0x118 ends inside the payload.
            if (cut < 52 + 32) {
                EXPECT_FALSE(image) << "cut at " << cut;
                continue;
            }
            ASSERT_TRUE(image) << "cut at " << cut;
            EXPECT_LE(image->length, image->bytes.size());
            for (size_t i = 0; i < 0x30; ++i) {
                // At cut 0x118 the first 0x18 bytes match the file and the other 0x18 must be
                // zero.
                const uint8_t expected = 0x100 + i < cut ? whole[0x100 + i] : 0;
                ASSERT_EQ(image->bytes[target + i], expected) << "cut " << cut << " byte " << i;
            }
        }
    }
}

TEST(LoadElfImage, OffsetsPastTheEndAreNotFollowed) {
    ElfFixture headersFar = FamilyR();
    // Adding a header's 32 bytes to this offset in 32 bits would wrap round to 0x10 and look as if
    // it were inside the file.
    headersFar.programHeaderOffset = 0xFFFFFFF0;
    EXPECT_FALSE(LoadElfImage(headersFar.Bytes(), BoardFamily::R));

    ElfFixture headersJustOut = FamilyR();
    // 16 bytes remain from this offset, half a program header.
    headersJustOut.programHeaderOffset = static_cast<uint32_t>(headersJustOut.Bytes().size() - 16);
    EXPECT_FALSE(LoadElfImage(headersJustOut.Bytes(), BoardFamily::R));

    ElfFixture dataFar = FamilyL();
    // The second header still names good data, but the run is copied from the first segment's
    // offset, so the whole buffer stays zero.
    dataFar.headers[0].offset = 0xFFFFFF00;
    const std::optional<FirmwareImage> image = LoadElfImage(dataFar.Bytes(), BoardFamily::L);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->length, 0x130u);
    EXPECT_EQ(std::count(image->bytes.begin(), image->bytes.end(), 0), 0x20000);
}

}  // namespace
}  // namespace zelvo
