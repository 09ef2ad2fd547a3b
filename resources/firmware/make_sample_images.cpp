// Makes the sample firmware images the program carries when it is built without real ones.
// Usage: zelvo-sample-firmware OUTPUT_DIR
// Writes sample_R.elf, sample_U.hex, sample_BI.hex and sample_L.elf (plain, not coded). Their
// outputs are kept beside this file; rerun it (target zelvo-regenerate-sample-firmware) after a
// change here.
//
// Each image holds the markers and blocks exactly where the upload and the version reads look
// for them; everything else is the fill byte 0x5A and the sample text, so nothing in them is
// code. Layouts (offsets in the program buffer the loader makes):
//
//   R (ELF big-endian, AVR32; buffer offset = flash address - 0x80000000)
//     0x2000  bootloader part start        0x2100  INFO_MARK    0x2400  BOOT_END_MARK
//     0x7000  application part start       0x7014  VERSION_MARK 0x7800  APP_END_MARK
//     length 0x7804; two loadable segments (0x80000000, 0x7000 bytes; 0x80007000, 0x804 bytes)
//   U and B/I (Intel-HEX; buffer offset = flash address)
//     0x2000  application part start       0x2002  APP_START_MARK
//     0x200A  checksum slot (zero)         0x2010  VERSION_MARK
//     0x2100  INFO_MARK                    0x2400  APP_END_MARK
//     data records 0x2000..0x241F
//   L (ELF little-endian, ARM; buffer offset = flash address)
//     0x0000  bootloader part start        0x0100  INFO_MARK    0x0400  BOOT_END_MARK
//     0x7000  application part start (A)   0x700C  (L)          0x7014  VERSION_MARK
//     0x7800  APP_END_MARK; length 0x7804; two loadable segments (0, 0x7000; 0x7000, 0x804)
//
// Versions (version word, build; generation from info block character 9):
//   R 0x0007, 40 -> 2.7.40   U 0x0100, 20 -> 1.0.20   B/I 0x0100, 21 -> 1.0.21
//   L 0x0003, 12 -> 2.3.12   generation 7 in all four

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_order.h"

namespace {

using zelvo::PutBe16;
using zelvo::PutBe32;
using zelvo::PutLe16;
using zelvo::PutLe32;

constexpr std::string_view kSampleText = "ZELVO SAMPLE IMAGE - NOT FOR HARDWARE";
constexpr uint8_t kFill = 0x5A;

constexpr uint16_t kVersionMark = 0x2427;
constexpr uint16_t kAppEndMark = 0x2428;
constexpr uint16_t kAppStartMark = 0x242E;
constexpr uint16_t kBootEndMark = 0x2426;
constexpr uint16_t kInfoMark = 0x242B;

struct Versions {
    uint16_t versionWord;
    uint16_t build;
};

void PutMarker(std::vector<uint8_t>& image, size_t offset, uint16_t word) {
    PutLe16(image, offset, word);
    PutLe16(image, offset + 2, word);
}

void PutText(std::vector<uint8_t>& image, size_t offset, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        image[offset + i] = static_cast<uint8_t>(text[i]);
    }
}

// The sample text and the family's name, so every part says what it is.
void PutLabel(std::vector<uint8_t>& image, size_t offset, std::string_view family) {
    const std::string label = std::string(kSampleText) + " / " + std::string(family) + " / ";
    PutText(image, offset, label);
}

void PutVersionBlock(std::vector<uint8_t>& image, size_t offset, Versions versions) {
    std::fill(image.begin() + offset, image.begin() + offset + 52, 0);
    PutMarker(image, offset, kVersionMark);
    PutLe16(image, offset + 4, versions.versionWord);
    PutLe16(image, offset + 6, versions.build);
    // Boards that mark their version word as unset keep the minor number here.
    PutLe16(image, offset + 48, versions.versionWord & 0xFF);
}

// The serial-number string a board running this image reports: type, '0', serial 000, '-',
// code "SMPG" (character 9, 'G', carries generation 7), '-', hardware digit 1, variant 7, 0000.
void PutInfoBlock(std::vector<uint8_t>& image, size_t offset, char boardType) {
    const std::string serial = std::string(1, boardType) + "0000-SMPG-170000";
    std::fill(image.begin() + offset, image.begin() + offset + 6 + 2 * (serial.size() + 1), 0);
    PutMarker(image, offset, kInfoMark);
    for (size_t i = 0; i < serial.size(); ++i) {
        PutLe16(image, offset + 6 + 2 * i, static_cast<uint8_t>(serial[i]));
    }
}

size_t CountMarker(const std::vector<uint8_t>& bytes, uint16_t word) {
    size_t count = 0;
    for (size_t p = 0; p + 4 <= bytes.size(); ++p) {
        if (bytes[p] == (word & 0xFF) && bytes[p + 1] == (word >> 8) &&
            bytes[p + 2] == (word & 0xFF) && bytes[p + 3] == (word >> 8)) {
            ++count;
        }
    }
    return count;
}

// A marker found twice would make the tool pick the wrong place.
void RequireMarkers(const std::vector<uint8_t>& bytes, const std::vector<uint16_t>& present,
                    const char* name) {
    for (uint16_t word : {kVersionMark, kAppEndMark, kAppStartMark, kBootEndMark, kInfoMark}) {
        const bool wanted = std::find(present.begin(), present.end(), word) != present.end();
        if (CountMarker(bytes, word) != (wanted ? 1u : 0u)) {
            std::fprintf(stderr, "%s: marker %04X found %zu times\n", name, word,
                         CountMarker(bytes, word));
            std::exit(1);
        }
    }
}

struct Segment {
    uint32_t address;
    size_t offset;  // in the program buffer
    size_t size;
};

// A 32-bit executable with one loadable program header per segment; the segments follow the
// headers back to back, so the loader can copy them as one run.
std::vector<uint8_t> MakeElf(const std::vector<uint8_t>& program,
                             const std::vector<Segment>& segments, bool bigEndian, uint16_t machine,
                             uint32_t entry) {
    constexpr size_t kHeader = 52;
    constexpr size_t kProgramHeader = 32;
    constexpr size_t kDataStart = 0x100;
    std::vector<uint8_t> file(kDataStart, 0);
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
    file[4] = 1;                  // 32-bit
    file[5] = bigEndian ? 2 : 1;  // byte order
    file[6] = 1;                  // version
    put16(16, 2);                 // executable
    put16(18, machine);
    put32(20, 1);
    put32(24, entry);
    put32(28, kHeader);
    put16(40, kHeader);
    put16(42, kProgramHeader);
    put16(44, static_cast<uint16_t>(segments.size()));
    size_t fileOffset = kDataStart;
    for (size_t i = 0; i < segments.size(); ++i) {
        const size_t at = kHeader + i * kProgramHeader;
        put32(at + 0, 1);  // loadable
        put32(at + 4, static_cast<uint32_t>(fileOffset));
        put32(at + 8, segments[i].address);
        put32(at + 12, segments[i].address);
        put32(at + 16, static_cast<uint32_t>(segments[i].size));
        put32(at + 20, static_cast<uint32_t>(segments[i].size));
        put32(at + 24, 5);  // read, execute
        put32(at + 28, 4);
        file.insert(file.end(), program.begin() + segments[i].offset,
                    program.begin() + segments[i].offset + segments[i].size);
        fileOffset += segments[i].size;
    }
    return file;
}

std::vector<uint8_t> MakeR() {
    std::vector<uint8_t> program(0x7804, kFill);
    PutLabel(program, 0x0000, "FAMILY R");
    PutLabel(program, 0x2000, "FAMILY R BOOTLOADER");
    PutInfoBlock(program, 0x2100, 'R');
    PutMarker(program, 0x2400, kBootEndMark);
    PutLe16(program, 0x2404, 0);
    PutLabel(program, 0x7000 - 0x80, "FAMILY R");
    PutVersionBlock(program, 0x7014, {0x0007, 40});
    PutLabel(program, 0x7050, "FAMILY R APPLICATION");
    PutMarker(program, 0x7800, kAppEndMark);
    RequireMarkers(program, {kVersionMark, kAppEndMark, kBootEndMark, kInfoMark}, "R program");
    const std::vector<uint8_t> file = MakeElf(
        program, {{0x80000000, 0, 0x7000}, {0x80007000, 0x7000, 0x804}}, true, 0x18AD, 0x80007000);
    RequireMarkers(file, {kVersionMark, kAppEndMark, kBootEndMark, kInfoMark}, "R file");
    return file;
}

std::vector<uint8_t> MakeL() {
    std::vector<uint8_t> program(0x7804, kFill);
    PutLabel(program, 0x0000, "FAMILY L BOOTLOADER");
    PutInfoBlock(program, 0x0100, 'L');
    PutMarker(program, 0x0400, kBootEndMark);
    PutLe16(program, 0x0404, 0);
    PutLabel(program, 0x0800, "FAMILY L");
    PutVersionBlock(program, 0x7014, {0x0003, 12});
    PutLabel(program, 0x7050, "FAMILY L APPLICATION");
    PutMarker(program, 0x7800, kAppEndMark);
    RequireMarkers(program, {kVersionMark, kAppEndMark, kBootEndMark, kInfoMark}, "L program");
    const std::vector<uint8_t> file =
        MakeElf(program, {{0x00000000, 0, 0x7000}, {0x00007000, 0x7000, 0x804}}, false, 40, 0x7000);
    RequireMarkers(file, {kVersionMark, kAppEndMark, kBootEndMark, kInfoMark}, "L file");
    return file;
}

void AppendRecord(std::string& text, uint16_t address, uint8_t type, const uint8_t* data,
                  size_t count) {
    char head[16];
    std::snprintf(head, sizeof head, ":%02X%04X%02X", static_cast<unsigned>(count), address, type);
    text += head;
    unsigned sum = static_cast<unsigned>(count) + (address >> 8) + (address & 0xFF) + type;
    for (size_t i = 0; i < count; ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X", data[i]);
        text += pair;
        sum += data[i];
    }
    char tail[8];
    std::snprintf(tail, sizeof tail, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
    text += tail;
}

std::string MakeU(std::string_view family, char boardType, Versions versions) {
    constexpr size_t kStart = 0x2000;
    constexpr size_t kEnd = 0x2420;  // past APP_END_MARK + 2 + 16, what the upload sends
    std::vector<uint8_t> program(kEnd, kFill);
    PutMarker(program, 0x2002, kAppStartMark);
    // The upload stores the application checksum at 0x200A.
    std::fill(program.begin() + 0x2006, program.begin() + 0x2010, 0);
    PutVersionBlock(program, 0x2010, versions);
    PutLabel(program, 0x2050, family);
    PutInfoBlock(program, 0x2100, boardType);
    PutLabel(program, 0x2200, family);
    PutMarker(program, 0x2400, kAppEndMark);
    std::vector<uint8_t> used(program.begin() + kStart, program.end());
    RequireMarkers(used, {kVersionMark, kAppEndMark, kAppStartMark, kInfoMark}, "U program");
    std::string text;
    for (size_t at = kStart; at < kEnd; at += 16) {
        AppendRecord(text, static_cast<uint16_t>(at), 0, program.data() + at, 16);
    }
    AppendRecord(text, 0, 1, nullptr, 0);
    return text;
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool Write(const std::string& path, const std::string& text) {
    return Write(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zelvo-sample-firmware OUTPUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const bool ok = Write(dir + "/sample_R.elf", MakeR()) &&
                    Write(dir + "/sample_U.hex", MakeU("FAMILY U", 'U', {0x0100, 20})) &&
                    Write(dir + "/sample_BI.hex", MakeU("FAMILY U (B, I)", 'B', {0x0100, 21})) &&
                    Write(dir + "/sample_L.elf", MakeL());
    if (!ok) {
        std::fprintf(stderr, "zelvo-sample-firmware: cannot write to %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
