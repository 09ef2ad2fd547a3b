// Intel-HEX text as the family U images carry it: converted into the upload's program buffer and
// searched for the version the way the version reader does.
#include <algorithm>
#include <vector>

#include "firmware/board_family.h"
#include "firmware/image_version.h"
#include "firmware/intel_hex.h"
#include "firmware/sample_images.h"
#include "fuzz/fuzz_support.h"
#include "platform/diagnostics.h"

namespace zelvo {
namespace {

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

}  // namespace
}  // namespace zelvo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelvo;
    const std::span<const uint8_t> text = fuzz::Bytes(data, size);
    const Diagnostics& diagnostics = Trace();

    // The upload's buffer: the program limit, as the family U upload allocates it.
    std::vector<uint8_t> program(kHexProgramLimit, 0);
    const uint32_t highest = HexToBinary(text, program, diagnostics);
    fuzz::Check(highest < kHexRomLimit, "no data at or beyond the end of the ROM area");
    if (size == 0 || data[0] != ':') {
        fuzz::Check(highest == 0, "text that does not start with ':' converts to nothing");
        fuzz::Check(std::all_of(program.begin(), program.end(), [](uint8_t b) { return b == 0; }),
                    "nothing stored from text that is not Intel-HEX");
    }

    const HexProgram converted = ConvertHexProgram(text, diagnostics);
    fuzz::Check(converted.length <= kHexProgramLimit && converted.length <= converted.bytes.size(),
                "the converted length stays in the buffer");
    fuzz::Check(std::equal(program.begin(), program.end(), converted.bytes.begin()),
                "both conversions agree");
    static_cast<void>(IsSampleFirmwareImage(converted.bytes));
    static_cast<void>(PlainImageVersion(text, BoardFamily::U, diagnostics));
    return 0;
}
