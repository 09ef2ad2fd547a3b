// Intel-HEX text as the family U images carry it: converted into the upload's program buffer and
// searched for the version the way the version reader does.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "firmware/board_family.h"
#include "firmware/image_version.h"
#include "firmware/intel_hex.h"
#include "firmware/sample_images.h"
#include "fuzz/fuzz_support.h"
#include "platform/diagnostics.h"

namespace zelvo {
namespace {

using fuzz::Check;

// Diagnostics on, into the null device: the out-of-ROM trace line is formatted too.
const Diagnostics& Trace() {
    static Diagnostics* const diagnostics = [] {
        auto* d = new Diagnostics;
        d->AdoptOutput(std::fopen("/dev/null", "w"));
        d->SetDebugLevel(1);
        return d;
    }();
    return *diagnostics;
}

// One data record: ":", count, address, type 0, the bytes and the checksum, in upper-case hex.
void AppendRecord(std::string& text, uint16_t address, std::span<const uint8_t> bytes) {
    char field[8];
    unsigned sum = static_cast<unsigned>(bytes.size() + (address >> 8) + (address & 0xFF));
    std::snprintf(field, sizeof field, ":%02X", static_cast<unsigned>(bytes.size()));
    text += field;
    std::snprintf(field, sizeof field, "%04X00", static_cast<unsigned>(address));
    text += field;
    for (const uint8_t b : bytes) {
        std::snprintf(field, sizeof field, "%02X", static_cast<unsigned>(b));
        text += field;
        sum += b;
    }
    std::snprintf(field, sizeof field, "%02X\r\n", (0x100 - (sum & 0xFF)) & 0xFF);
    text += field;
}

// The input read as data records instead of text: address (two bytes), count, the bytes. Written
// out as Intel-HEX, the records that end below the ROM limit convert to exactly their bytes.
void CheckWrittenRecords(std::span<const uint8_t> input, const Diagnostics& diagnostics) {
    constexpr size_t kRecordHead = 3;
    constexpr size_t kLongestRecord = 32;
    std::string text;
    std::vector<uint8_t> expected(kHexRomLimit, 0);
    uint32_t highest = 0;
    while (input.size() >= kRecordHead) {
        const uint16_t address = static_cast<uint16_t>((input[0] << 8) | input[1]);
        const size_t count =
            std::min<size_t>(input[2] % (kLongestRecord + 1), input.size() - kRecordHead);
        const std::span<const uint8_t> bytes = input.subspan(kRecordHead, count);
        input = input.subspan(kRecordHead + count);
        if (address + count >= kHexRomLimit) {
            continue;
        }
        AppendRecord(text, address, bytes);
        std::copy(bytes.begin(), bytes.end(), expected.begin() + address);
        highest = std::max<uint32_t>(highest, address + static_cast<uint32_t>(count));
    }
    text += ":00000001FF\r\n";
    std::vector<uint8_t> converted(kHexRomLimit, 0);
    Check(HexToBinary(text, converted, diagnostics) == highest,
          "written records convert up to their highest address");
    Check(converted == expected, "written records convert to their bytes");
}

}  // namespace
}  // namespace zelvo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelvo;
    const std::span<const uint8_t> text = fuzz::Bytes(data, size);
    const Diagnostics& diagnostics = Trace();

    // The upload's buffer: the program limit, as the family U upload allocates it.
    std::vector<uint8_t> program(kFamilyUProgramBytes, 0);
    const uint32_t highest = HexToBinary(text, program, diagnostics);
    fuzz::Check(highest < kHexRomLimit, "no data at or beyond the end of the ROM area");
    if (size == 0 || data[0] != ':') {
        fuzz::Check(highest == 0, "text that does not start with ':' converts to nothing");
        fuzz::Check(std::all_of(program.begin(), program.end(), [](uint8_t b) { return b == 0; }),
                    "nothing stored from text that is not Intel-HEX");
    }

    const HexProgram converted = ConvertHexProgram(text, diagnostics);
    fuzz::Check(
        converted.length <= kFamilyUProgramBytes && converted.length <= converted.bytes.size(),
        "the converted length stays in the buffer");
    fuzz::Check(std::equal(program.begin(), program.end(), converted.bytes.begin()),
                "both conversions agree");
    static_cast<void>(IsSampleFirmwareImage(converted.bytes));
    static_cast<void>(PlainImageVersion(text, BoardFamily::U, diagnostics));

    CheckWrittenRecords(text, diagnostics);
    return 0;
}
