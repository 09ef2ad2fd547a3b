// Writes the seed corpora of the fuzz targets: a handful of small valid and nearly valid inputs
// per target, made with the program's own routines or taken from the sample firmware images.
// Usage: zelvo-fuzz-seeds SOURCE_DIR CORPUS_DIR (CORPUS_DIR/<target>/<name> is written).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "backup/backup_files.h"
#include "backup/operation_record.h"
#include "devicelink/board_identity.h"
#include "firmware/board_family.h"
#include "firmware/image_coding.h"
#include "firmware/markers.h"
#include "firmware/settings_block.h"
#include "form/set_pages.h"
#include "platform/byte_order.h"
#include "platform/clock.h"
#include "settings/form_setting_controls.h"
#include "settings/profile_bank.h"
#include "settings/profile_file_format.h"
#include "settings/profile_sets.h"
#include "settings/servo_units.h"
#include "settings/settings_forms.h"
#include "shell/cli/settings_text.h"
#include "simboard/sim_board.h"
#include "simboard/sim_presets.h"
#include "simboard/sim_state_file.h"

namespace zelvo {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// main sets this before it calls a generator. Write and SimStates build their paths from it, so a
// generator run earlier would write below the current directory.
fs::path gCorpus;

// Creates the target's folder on first use and truncates a seed of the same name, so a second run
// replaces files instead of adding to them. A seed dropped from the generators stays on disk until
// it is deleted.
void Write(const std::string& target, const std::string& name, const Bytes& bytes) {
    const fs::path dir = gCorpus / target;
    fs::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Copies the characters without a terminating zero. A plain literal ends at its first zero byte
// here, so text with zero bytes inside has to come as a std::string of explicit length, as in
// SimStates.
Bytes Text(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Reads the bytes unchanged, line ends included. A file that cannot be opened gives an empty
// vector rather than an error.
Bytes ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Puts the serial's characters at the even offsets, 'R' at 0 and 'Z' at 2, and leaves the odd
// bytes as BoardIdentity sets them up. The length is not checked: 15 characters reach offset 28.
BoardIdentity Board(std::string_view serial) {
    BoardIdentity board;
    for (size_t i = 0; i < serial.size(); ++i) {
        board.SerialNumber[2 * i] = static_cast<uint8_t>(serial[i]);
    }
    return board;
}

// --- profile files ---

void ProfileFiles() {
    ProfileBank bank;
    for (int set = 0; set < kProfileSetCount; ++set) {
        // The set number in slot 0 makes the sets differ from each other; the two other values are
        // the same in every set.
        bank.slots[set][0] = static_cast<uint16_t>(set);
        bank.slots[set][24] = 140;
        bank.slots[set][26] = 200;
    }
    const BoardIdentity board = Board("RZV000001001A01");
    const FirmwareVersion version{7, 2, 7, 40};
    const Bytes all = BuildAllSetsProfileFile(bank, board, version);
    Write("profile_file", "all_sets", all);
    Write("profile_file", "one_set", BuildOneSetProfileFile(bank, board, 2, version));
    // The cut falls on a record boundary: 48 header bytes and three records of 80 bytes make 288.
    // The header is still the one written for all sets.
    Write("profile_file", "all_sets_three_records", Bytes(all.begin(), all.begin() + 48 + 3 * 80));
    Write("profile_file", "header_only", Bytes(all.begin(), all.begin() + 48));
    Bytes unknown = all;
    // Changes one byte of a copy, so a reader that gets past the type finds the rest of the file
    // as it was built.
    unknown[ProfileFileHeader::kTypeOffset] = '7';
    Write("profile_file", "unknown_type", unknown);
    Bytes magic = all;
    magic[1] = 'Y';
    Write("profile_file", "bad_magic", magic);
}

// --- firmware images ---

void PutMarker(Bytes& image, size_t offset, uint16_t word) {
    // A marker is the same little-endian word twice, four bytes in all. What belongs to it can
    // therefore start at offset + 4, as the version at 0x44 does after the marker at 0x40.
    PutLe16(image, offset, word);
    PutLe16(image, offset + 2, word);
}

// A small program: version block, info block with a serial number, and the part markers.
Bytes SmallProgram() {
    // Bytes that nothing below overwrites keep the filler 0x5A. Every offset used here has to stay
    // below 0x180; the last marker ends at 0x173.
    Bytes program(0x180, 0x5A);
    PutMarker(program, 0x10, APP_START_MARK);
    PutMarker(program, 0x40, VERSION_MARK);
    PutLe16(program, 0x44, 0x0203);
    PutLe16(program, 0x46, 17);
    PutMarker(program, 0x80, INFO_MARK);
    const std::string_view serial = "RZV000001001A01";
    for (size_t i = 0; i < serial.size(); ++i) {
        // Each character takes a 16-bit little-endian word, starting two bytes after the end of
        // the info marker. The 15 characters fill 0x86 to 0xA3. The cast keeps a character above
        // 0x7F from being sign-extended into the high byte.
        PutLe16(program, 0x86 + 2 * i, static_cast<uint8_t>(serial[i]));
    }
    PutMarker(program, 0x100, BOOT_END_MARK);
    PutMarker(program, 0x170, APP_END_MARK);
    return program;
}

// A 32-bit executable with one loadable segment holding `program`.
Bytes SmallElf(bool bigEndian, uint16_t machine, uint32_t physical, const Bytes& program) {
    // The fixed sizes of the 32-bit ELF header and of one program header. Together they put the
    // segment's data at offset 84.
    constexpr size_t kHeader = 52;
    constexpr size_t kProgramHeader = 32;
    Bytes file(kHeader + kProgramHeader, 0);
    const auto put16 = [&](size_t at, uint16_t v) {
        bigEndian ? PutBe16(file, at, v) : PutLe16(file, at, v);
    };
    const auto put32 = [&](size_t at, uint32_t v) {
        bigEndian ? PutBe32(file, at, v) : PutLe32(file, at, v);
    };
    // The sixth byte declares the byte order, 2 for big-endian and 1 for little-endian. It has to
    // agree with what put16 and put32 do, or a reader would take every later field the wrong way
    // round.
    const uint8_t ident[] = {0x7F, 'E', 'L', 'F', 1, static_cast<uint8_t>(bigEndian ? 2 : 1), 1};
    std::copy(std::begin(ident), std::end(ident), file.begin());
    put16(16, 2);  // executable
    put16(18, machine);
    put32(20, 1);
    // The single program header follows the ELF header directly, at offset 52. Fields not set
    // here, such as the entry point and the section table, stay 0.
    put32(28, kHeader);  // program headers
    put16(40, kHeader);
    put16(42, kProgramHeader);
    put16(44, 1);
    put32(kHeader + 0, 1);  // loadable
    // The segment's offset in the file. It is taken while the file holds only the two headers, so
    // it is 84; after the insert below, size() would point behind the data.
    put32(kHeader + 4, static_cast<uint32_t>(file.size()));
    put32(kHeader + 8, physical);
    put32(kHeader + 12, physical);
    // The sizes in the file and in memory are equal, so the segment has no zero-filled tail.
    put32(kHeader + 16, static_cast<uint32_t>(program.size()));
    put32(kHeader + 20, static_cast<uint32_t>(program.size()));
    // The program goes in byte for byte: bigEndian orders the header fields only, not the words
    // inside the program.
    file.insert(file.end(), program.begin(), program.end());
    return file;
}

// Intel-HEX data records of 16 bytes from `address`, and the end record.
std::string SmallHex(const Bytes& program, uint16_t address) {
    std::string text;
    char line[64];
    for (size_t at = 0; at < program.size(); at += 16) {
        const size_t count = std::min<size_t>(16, program.size() - at);
        // The address is cut to 16 bits and would wrap past 0xFFFF, as no segment record is
        // written. The small program at 0x2000 ends at 0x217F.
        const uint16_t where = static_cast<uint16_t>(address + at);
        unsigned sum = static_cast<unsigned>(count + (where >> 8) + (where & 0xFF));
        std::snprintf(line, sizeof line, ":%02zX%04X00", count, where);
        text += line;
        for (size_t i = 0; i < count; ++i) {
            std::snprintf(line, sizeof line, "%02X", program[at + i]);
            text += line;
            sum += program[at + i];
        }
        // The checksum makes all bytes of a record add up to 0 modulo 256. The first record at
        // 0x2000 sums to 0x10 + 0x20 + 16 * 0x5A = 0x5D0, so 0x30 is written. The outer mask turns
        // 0x100 into 00 when the low byte of the sum is already 0.
        std::snprintf(line, sizeof line, "%02X\r\n", (0x100 - (sum & 0xFF)) & 0xFF);
        text += line;
    }
    return text + ":00000001FF\r\n";
}

// One small program serves as Intel-HEX, as ELF and in coded form, so those seeds differ in their
// wrapping and not in their content. The samples are read from the source tree.
void FirmwareImages(const fs::path& source) {
    const fs::path samples = source / "resources" / "firmware";
    const Bytes program = SmallProgram();

    const Bytes sampleU = ReadFile(samples / "sample_U.hex");
    const std::string hex = SmallHex(program, 0x2000);
    Write("intel_hex", "sample_U.hex", sampleU);
    Write("intel_hex", "small.hex", Text(hex));
    // A segment record goes before the same data records. Its value 0x1000 stands for a base of
    // 0x10000 in Intel-HEX, which puts the data at 0x12000 by the format's rules.
    Write("intel_hex", "segment.hex", Text(":020000021000EC\r\n" + hex));
    Write("intel_hex", "out_of_rom.hex", Text(":04FFF0000102030400\r\n" + hex));
    // Two bytes that are no hex digits stand where the data should begin. The literal is split
    // after them because \xA9 would otherwise take the following 5A5A as more digits of the
    // escape.
    Write("intel_hex", "damaged.hex",
          Text(":10200000\xC3\xA9"
               "5A5A\r\n:00000001FF\r\n"));
    Write("intel_hex", "no_colon.hex", Text("10200000\r\n"));

    const Bytes elfR = SmallElf(true, kElfMachineAvr32, 0x80000000, program);
    const Bytes elfL = SmallElf(false, kElfMachineArm, 0x7000, program);
    Write("elf_image", "sample_R.elf", ReadFile(samples / "sample_R.elf"));
    Write("elf_image", "sample_L.elf", ReadFile(samples / "sample_L.elf"));
    Write("elf_image", "small_R.elf", elfR);
    Write("elf_image", "small_L.elf", elfL);
    Write("elf_image", "small_L_compact_risc.elf",
          SmallElf(false, kElfMachineCompactRisc, 0x1FF00, program));
    // 60 bytes hold the 52-byte ELF header and the first 8 bytes of the program header, so the
    // header table is announced but cut short.
    Write("elf_image", "header_only.elf", Bytes(elfR.begin(), elfR.begin() + 60));

    Write("image_coding", "small_R_elf_coded", EncodeFirmwareWords(elfR));
    Write("image_coding", "small_L_elf_coded", EncodeFirmwareWords(elfL));
    Write("image_coding", "sample_U_hex_coded", EncodeFirmwareWords(sampleU));
    Write("image_coding", "small_hex_coded", EncodeFirmwareWords(Text(hex)));
    // The coder works on whole words and gives an even length, so the odd byte has to be appended
    // after coding.
    Bytes odd = EncodeFirmwareWords(program);
    odd.push_back(0x42);
    Write("image_coding", "odd_length_coded", odd);
}

// --- settings areas ---

// Blocks appended one after the other to an erased area.
class AreaBuilder {
  public:
    explicit AreaBuilder(size_t size) : bytes_(size, 0xFF) {}
    // The length counts the block's own four header bytes: a length of 6 leaves two data bytes,
    // and the next block starts 6 further on. The header is written at end_ in any case, so at
    // least four bytes must be left there.
    AreaBuilder& Block(uint16_t tag, uint16_t length, uint8_t fill = 0) {
        PutLe16(bytes_, end_, tag);
        PutLe16(bytes_, end_ + 2, length);
        // The lower bound of 4 keeps the fill range from running backwards when the length is 0.
        // The upper bound stops a block that claims more than the area: 0xFFF0 at offset 6 fills
        // up to byte 2048 only.
        const size_t dataEnd = std::min<size_t>(end_ + std::max<size_t>(length, 4), bytes_.size());
        std::fill(bytes_.begin() + end_ + 4, bytes_.begin() + dataEnd, fill);
        // Advances by the claimed length, even where the fill was cut. After an oversized block
        // end_ lies outside the area, so neither Block nor End may follow; after a length of 0 the
        // next call overwrites this header.
        end_ += length;
        return *this;
    }
    // Writes the end tag without a length and leaves end_ where it is, so this has to be the last
    // step before Get.
    AreaBuilder& End() {
        PutLe16(bytes_, end_, kTagEnd);
        return *this;
    }
    // The reference points into the builder. Areas() calls this on a temporary and has to copy the
    // result in the same statement; a reference kept longer would dangle.
    const Bytes& Get() const { return bytes_; }

  private:
    static constexpr uint16_t kTagEnd = ProfileImage::kTagEnd;
    Bytes bytes_;
    size_t end_ = 0;
};

Bytes WithSelector(uint8_t selector, const Bytes& area) {
    Bytes input{selector};
    input.insert(input.end(), area.begin(), area.end());
    return input;
}

// Family R areas (2048 bytes) and family U areas (512 bytes) as boards hold them.
std::vector<std::pair<std::string, Bytes>> Areas() {
    using P = ProfileImage;
    // The blocks lie back to back in call order: the head at 0, the head word at 6, the checksum
    // at 12 and the profiles at 18.
    const Bytes r = AreaBuilder(2048)
                        .Block(P::kTagHead, 6, 1)
                        .Block(P::kTagHeadWord, 6, 4)
                        .Block(P::kTagAppChecksum, 6, 0x12)
                        .Block(P::kTagProfiles, P::kProfilesLength, 0x01)
                        .Block(P::kTagBoardBlock, P::kBoardBlockLength, 0x42)
                        .End()
                        .Get();
    const Bytes rBoot = AreaBuilder(2048)
                            .Block(P::kTagHead, 6, 1)
                            .Block(P::kTagBootChecksum, 6, 0x34)
                            .Block(P::kTagAppChecksum, 6, 0x12)
                            .End()
                            .Get();
    // The head's length of 4 covers just its tag and length, so the profiles start at offset 4 and
    // the head's fill is not used.
    const Bytes u = AreaBuilder(512)
                        .Block(P::kTagHead, 4)
                        .Block(P::kTagProfiles, P::kProfilesLengthSingleSet, 2)
                        .End()
                        .Get();
    // The second block sits at offset 4 with length 0: a walk that adds the length to its position
    // would stay there. No end tag follows it.
    const Bytes zeroLength = AreaBuilder(512).Block(P::kTagHead, 4).Block(7, 0).Get();
    const Bytes offEnd = AreaBuilder(2048).Block(P::kTagHead, 6).Block(5, 0xFFF0).Get();
    return {{"r_profiles", r},           {"r_checksums", rBoot},   {"u_profiles", u},
            {"zero_length", zeroLength}, {"runs_off_end", offEnd}, {"erased", Bytes(512, 0xFF)}};
}

void SettingsAreas() {
    // The selector picks the board (0 family R, 1 family U, 2 family L) and, with its high bits,
    // both checksum stores.
    const auto areas = Areas();
    // Every area is paired with every board, also where the size belongs to the other family: five
    // files per area, three plain and two with the store bits set.
    for (const auto& [name, area] : areas) {
        for (uint8_t selector = 0; selector < 3; ++selector) {
            Write("settings_area", name + "_" + std::to_string(selector),
                  WithSelector(selector, area));
        }
        Write("settings_area", name + "_stores_0", WithSelector(0xF0, area));
        Write("settings_area", name + "_stores_2", WithSelector(0xF2, area));
    }
}

// The write target reads the area and the board block from the front and its choices, the
// faults and the slots from the back, as FuzzedDataProvider hands them out.
void SettingsWrites() {
    const auto areas = Areas();
    for (uint8_t preset = 0; preset < 5; ++preset) {
        const bool familyR = preset < 2;
        for (const auto& [name, area] : areas) {
            // Presets 0 and 1 get the 2048-byte areas and the others the 512-byte ones. The erased
            // area is left out.
            if ((area.size() == 2048) != familyR || name == "erased") {
                continue;
            }
            Bytes input = area;
            // Fixes the length of the front part, so that the board block starts right after it at
            // the same offset in every seed of a family.
            input.resize(familyR ? 2048 : 512, 0xFF);
            input.insert(input.end(), kBoardSettingsBlockSize, 0x42);
            // Slots: small values, two bytes each.
            for (size_t i = 0; i < kProfileSetCount * kSettingSlotCount; ++i) {
                // Low byte first: FuzzedDataProvider takes integers from the end of the input,
                // with the last byte as the highest, so the pair 3, 0 reads as 3.
                input.push_back(static_cast<uint8_t>(i % 5));
                input.push_back(0);
            }
            input.push_back(0);     // no faults
            input.push_back(0x80);  // write, not total clear
            // Pushed last and so read first, followed by the operation byte and then the fault
            // byte. A choice added to the target has to be placed here in reverse order of
            // reading.
            input.push_back(preset);
            Write("settings_write", name + "_" + std::to_string(preset), input);
        }
    }
    // Just 18 bytes, far less than an area. FuzzedDataProvider does not fail when data runs out:
    // it hands over the bytes that are left, and integers come out as the lowest value allowed.
    Bytes clear(16, 0);
    clear.push_back(0x00);  // total clear
    clear.push_back(2);
    Write("settings_write", "total_clear_u", clear);
}

// --- device messages ---

Bytes Messages(const std::vector<std::string>& texts, bool timestamps) {
    // The first byte switches the timestamps. Each message follows with the length of its span,
    // the count byte and the characters, so "two" becomes 4, 3, 't', 'w', 'o'. Both lengths are
    // single bytes, which limits a text to 254 characters.
    Bytes input{static_cast<uint8_t>(timestamps ? 1 : 0)};
    for (const std::string& text : texts) {
        // The span the poll hands over: the count byte, then the characters.
        input.push_back(static_cast<uint8_t>(text.size() + 1));
        input.push_back(static_cast<uint8_t>(text.size()));
        input.insert(input.end(), text.begin(), text.end());
    }
    return input;
}

void DeviceMessages() {
    // The last two messages form one line: the first of them has no line end, so its text has to
    // be kept until the next arrives.
    Write("message_log", "lines",
          Messages({"Armed\r\n", "Servo CH0 lock\n", "partial ", "line\n"}, false));
    Write("message_log", "timestamps", Messages({"Released\n", "Battery 7.4V\r\n"}, true));
    Write("message_log", "long_line", Messages({std::string(120, 'x') + "\n"}, false));
    // The picture travels as hex text between two marker messages and is split over several of
    // them. The ordinary line after it shows whether the log returns to text.
    Write("message_log", "picture",
          Messages({"JPG>FFD8", "FFDAA0B1C2D3E4F5", "0102030405FFD9", "JPG<", "done\n"}, false));
    Write("message_log", "aborted_picture", Messages({"JPG>FFD8", "0A0B\xA4", "after\n"}, false));
    Bytes cleared = Messages({"one\n", "two"}, false);
    // Stands where the span length of a next message would be.
    cleared.push_back(0xFF);
    Write("message_log", "clear", cleared);
}

// --- what the system reports ---

void ReportDescriptors() {
    // Vendor page, 64-byte input and output reports without ids.
    const Bytes plain = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00,
                         0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x40, 0x09, 0x01,
                         0x81, 0x02, 0x95, 0x40, 0x09, 0x01, 0x91, 0x02, 0xC0};
    Write("report_descriptor", "vendor_64", plain);
    // Two numbered reports of 32 and 8 bytes.
    const Bytes numbered = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x85, 0x01,
                            0x95, 0x20, 0x81, 0x02, 0x85, 0x02, 0x95, 0x08, 0x91, 0x02, 0xC0};
    Write("report_descriptor", "report_ids", numbered);
    const Bytes pushPop = {0x75, 0x08, 0x95, 0x10, 0xA4, 0x95, 0x02, 0x81, 0x02,
                           0xB4, 0x91, 0x02, 0xFE, 0x02, 0x10, 0xAA, 0xBB};
    Write("report_descriptor", "push_pop_long_item", pushPop);
    Write("report_descriptor", "truncated", Bytes(plain.begin(), plain.begin() + 10));
}

void UsbStrings() {
    const auto descriptor = [](std::u16string_view text) {
        // The length byte counts itself and the type byte: 15 characters give 2 + 30 = 32. The
        // characters follow as UTF-16, low byte first. One byte of length allows at most 126
        // characters.
        Bytes bytes{static_cast<uint8_t>(2 + 2 * text.size()), 3};
        for (const char16_t c : text) {
            bytes.push_back(static_cast<uint8_t>(c & 0xFF));
            bytes.push_back(static_cast<uint8_t>(c >> 8));
        }
        return bytes;
    };
    Write("usb_strings", "serial_descriptor", descriptor(u"RZV000001001A01"));
    Write("usb_strings", "languages", Bytes{6, 3, 0x07, 0x04, 0x09, 0x04});
    // The length byte says 4 although 8 bytes are there, so the descriptor covers the 'U' and
    // nothing after it.
    Write("usb_strings", "short_length", Bytes{4, 3, 'U', 0, 'Z', 0, 'V', 0});
    // Characters of two, three and four bytes, then C0 80, an overlong form that valid UTF-8 does
    // not contain.
    Write("usb_strings", "utf8_serial",
          Text("UZV0000010011A \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xC0\x80\n"));
    Write("usb_strings", "uevent",
          Text("DRIVER=hid-generic\nHID_ID=0003:00000400:0000C35C\nHID_NAME=Zelvo\n"));
    Write("usb_strings", "hidraw_name", Text("hidraw12"));
}

// --- board answers and state files ---

void MemoryReads() {
    // Answers from the front, the read's choices from the back: type, variant, version, output
    // report length, byte count and address.
    for (uint8_t type = 0; type < 5; ++type) {
        Bytes input;
        for (int answer = 0; answer < 24; ++answer) {
            for (int i = 0; i < 120; ++i) {
                // Every answer starts 7 higher than the one before, so data taken from the wrong
                // answer can be told apart. Values wrap at 256: the last byte of answer 23 is 280
                // - 256 = 24.
                input.push_back(static_cast<uint8_t>(answer * 7 + i));
            }
        }
        // Read from the right: the type first, then the variant '1', and the address last, from
        // the zeros at the left end.
        const uint8_t tail[] = {0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
                                0x40, 0x00, 0x07, 0x00, '1',  type};
        input.insert(input.end(), std::begin(tail), std::end(tail));
        Write("memory_read", "answers_" + std::to_string(type), input);
    }
}

void SimStates() {
    VirtualClock clock;
    for (const std::string name : {"U", "B"}) {
        sim::Board board(*sim::FindBoardPreset(name), clock);
        // The message and the pin byte are set before the save, so the state written is not that
        // of an untouched board.
        board.FeedMessage("Armed\n");
        board.PinMemory()[0xA0] = 1;
        const fs::path file = gCorpus / "sim_state" / ("board_" + name);
        // SaveBoardState is given the path directly and does not go through Write, so the folder
        // is made here first.
        fs::create_directories(file.parent_path());
        std::string error;
        if (!sim::SaveBoardState(board, file, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
        }
        const Bytes saved = ReadFile(file);
        // Keeps the start of the file up to the preset name: 7 bytes and the name, 8 for "U". The
        // hand-made state below has the same layout.
        Write("sim_state", "header_" + name, Bytes(saved.begin(), saved.begin() + 7 + name.size()));
    }
    // The explicit length of 9 is needed because the literal holds zero bytes; without it the
    // string would end after the first \x01.
    Write("sim_state", "other_preset_R", Text(std::string("ZSIM\x01\x00\x01R\x00", 9)));
    Write("sim_state", "bad_magic", Text("ZSIN"));
}

// --- settings texts ---

// What `dump` prints for the sets `numbers` of a board that holds the default sets: loaded
// through the window's controls, shown in degrees as the window's read shows them, and packed.
std::string DefaultSetsText(std::initializer_list<int> numbers) {
    // The order of the steps matters: the forms are set up before the sets are loaded, and the
    // servo unit is switched before the bank is packed, so that the records follow the switch.
    SetPages pages;
    ProfileBank bank;
    const BoardIdentity board = Board("RZV000001001A01");
    FormSettingControls controls(pages, bank, board);
    InitSettingsForms(controls);
    LoadProfileSets(bank, DefaultProfileRecords(), controls);
    // The window's read shows the positions in degrees.
    controls.SelectServoUnit(kDegreesCommand);
    const Bytes records = PackProfileSets(bank, board);
    std::vector<cli::NumberedSet> sets;
    for (const int number : numbers) {
        // Set numbers count from 1: set 2 starts one record size into the packed bytes. A number
        // has to lie between 1 and the number of packed sets, since neither the subspan nor the
        // dereference below checks it.
        const auto record = std::span(records).subspan((number - 1) * ProfileSet::kSize);
        sets.push_back({number, *ProfileSet::FromBytes(record)});
    }
    std::FILE* file = std::tmpfile();
    cli::PrintSetsText(sets, file);
    // The printer writes to a FILE only, so the text takes a detour through a temporary file. The
    // position after printing is its length; the rewind is also what C requires between writing
    // and reading the same stream.
    std::string text(static_cast<size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    text.resize(std::fread(text.data(), 1, text.size(), file));
    std::fclose(file);
    return text;
}

// The text target takes the text from the front, then from the back the board (0 R, 1 U, 2 U4,
// 3 B), the count of changed record bytes and each change (two bytes of offset, one of value).
void SettingsTexts() {
    const auto put = [](const std::string& name, const std::string& text, uint8_t board,
                        const Bytes& changes = {}) {
        Bytes input = Text(text);
        input.insert(input.end(), changes.begin(), changes.end());
        // Changes are counted in groups of three bytes, so six bytes give 2. The count and the
        // board go last because the target reads from the back, the board first.
        input.push_back(static_cast<uint8_t>(changes.size() / 3));
        input.push_back(board);
        Write("settings_text", name, input);
    };
    const std::string first = DefaultSetsText({1});
    put("dump_set1_r", first, 0);
    put("dump_set1_u", first, 1);
    put("dump_set1_u4", first, 2);
    put("dump_set2_b", DefaultSetsText({2}), 3);
    put("few_values_r", "# from a dump\n[set 1]\nlock-position=-20\nhold-time=5\n", 0);
    // Set 3 is opened twice, the second time without values, and the sets are not in ascending
    // order.
    put("two_sets_r", "[set 3]\nhold-time=2\n[set 2]\nlock-position=None\n[set 3]\n", 0);
    // Begins with the three bytes of a UTF-8 byte order mark, ahead of the first section.
    put("units_u", "\xEF\xBB\xBF[set 1]\nservo-unit=Milliseconds\nlock-position=1.50ms\n", 1);
    put("changed_records_b", "[set 1]\nhold-time=1 sec\n", 3, {0x0A, 0x00, 0x07, 0x05, 0x00, 0x30});
    put("comments_only", "# nothing\n\n", 1);
    put("unknown_name", "[set 1]\nno-such-setting=1\n", 0);
}

// --- backup info files and operation records ---

void BackupFiles() {
    BackupInfo info;
    info.operation = kBackupBeforeWrite;
    // A fixed point in time, the clock's epoch, instead of the current time, so this value does
    // not change from run to run.
    info.time = BackupTimeText(std::chrono::system_clock::time_point{});
    info.boardType = 'R';
    info.serial = "RZV000001001A01";
    info.address = 0x38000;
    info.size = 2048;
    info.firmware = "2.5.7";
    info.program = "zelvo-cli 1.0.17";
    // Formatted before the sequence, checksum, set count and verified flag are filled in, so those
    // still have their initial values. Moving this line down would make both seeds alike.
    const std::string older = FormatBackupInfo(info);
    Write("backup_files", "info_older_version", Text(older));
    info.sequence = 12;
    info.areaCrc32 = 0x0A0B0C0D;
    info.sets = 7;
    info.verified = true;
    const std::string full = FormatBackupInfo(info);
    Write("backup_files", "info", Text(full));
    // Keeps the text before the first "size=". If the formatter stopped writing that key, find
    // would return npos and this seed would equal the full one.
    Write("backup_files", "info_no_size", Text(full.substr(0, full.find("size="))));

    OperationRecord record{kBackupBeforeUpdate, info.time, info.time + "-" + kBackupBeforeUpdate,
                           OperationState::Started, ""};
    // Written while the state is still Started and the finish time is empty; the same record is
    // then changed into the failed one.
    Write("backup_files", "record_started", Text(FormatOperationRecord(record)));
    record.state = OperationState::Failed;
    record.finished = info.time;
    Write("backup_files", "record_failed", Text(FormatOperationRecord(record)));
    Write("backup_files", "record_unknown_state",
          Text(std::string(kOperationRecordHead) + "\noperation=write\nbackup=x\nstate=done\n"));
}

}  // namespace
}  // namespace zelvo

int main(int argc, char** argv) {
    // Both folders are required. Any other number of arguments ends with status 2 before a file is
    // written.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOURCE_DIR CORPUS_DIR\n", argv[0]);
        return 2;
    }
    zelvo::gCorpus = argv[2];
    zelvo::ProfileFiles();
    zelvo::FirmwareImages(argv[1]);
    zelvo::SettingsAreas();
    zelvo::SettingsWrites();
    zelvo::DeviceMessages();
    zelvo::ReportDescriptors();
    zelvo::UsbStrings();
    zelvo::MemoryReads();
    zelvo::SimStates();
    zelvo::SettingsTexts();
    zelvo::BackupFiles();
    return 0;
}
