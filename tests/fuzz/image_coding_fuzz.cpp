// Coded firmware images as the program carries them: decoded, coded again, and searched for their
// version as every board family reads it.
#include <algorithm>
#include <vector>

#include "firmware/board_family.h"
#include "firmware/image_coding.h"
#include "firmware/image_version.h"
#include "fuzz/fuzz_support.h"
#include "platform/diagnostics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelvo;
    const std::span<const uint8_t> coded = fuzz::Bytes(data, size);
    const std::vector<uint8_t> plain = DecodeFirmwareImage(coded);
    fuzz::Check(plain.size() == size, "decoding keeps the length");
    fuzz::Check(size % 2 == 0 || plain.back() == 0, "an odd final byte decodes to 0");

    const std::vector<uint8_t> again = EncodeFirmwareWords(plain);
    fuzz::Check(again.size() == size - size % 2 && std::equal(again.begin(), again.end(), data),
                "coding the decoded image gives the coded words back");

    static const Diagnostics diagnostics(nullptr);
    for (const BoardFamily family : {BoardFamily::R, BoardFamily::U, BoardFamily::L}) {
        static_cast<void>(PlainImageVersion(plain, family, diagnostics));
    }
    return 0;
}
