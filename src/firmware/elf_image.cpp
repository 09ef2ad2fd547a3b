/*
 * Turns an ELF executable into a flat program buffer. The header checks come first, then the
 * loadable sizes are added up, and one copy moves the run from file to buffer, cut to what both
 * can hold.
 */
#include <algorithm>
#include <cstring>

#include "firmware/elf_image.h"
#include "platform/byte_order.h"

namespace zelvo {
namespace {

constexpr size_t kElfHeaderBytes = 52;
constexpr size_t kProgramHeaderBytes = 32;
constexpr uint16_t kExecutable = 2;
constexpr uint32_t kLoadable = 1;

// Header fields in the family's byte order; callers check the bounds first.
struct ElfReader {
    std::span<const uint8_t> file;
    bool bigEndian;

    uint16_t U16(size_t offset) const {
        return bigEndian ? GetBe16(file, offset) : GetLe16(file, offset);
    }
    uint32_t U32(size_t offset) const {
        return bigEndian ? GetBe32(file, offset) : GetLe32(file, offset);
    }
    bool Holds(uint64_t offset, uint64_t count) const {
        // Subtracts rather than adding offset and count, so large values cannot wrap past the
        // check.
        return offset <= file.size() && count <= file.size() - offset;
    }
};

bool MachineFits(uint16_t machine, BoardFamily family) {
    if (family == BoardFamily::R) {
        return machine == kElfMachineAvr32;
    }
    return machine == kElfMachineArm || machine == kElfMachineCompactRisc;
}

}  // namespace

std::optional<FirmwareImage> LoadElfImage(std::span<const uint8_t> file, BoardFamily family) {
    if (family == BoardFamily::U) {
        return std::nullopt;
    }
    const ElfReader elf{file, family == BoardFamily::R};
    if (!elf.Holds(0, kElfHeaderBytes)) {
        return std::nullopt;
    }
    // ELF keeps the file type at offset 16 and the machine at 18.
    if (elf.U16(16) != kExecutable || !MachineFits(elf.U16(18), family)) {
        return std::nullopt;
    }
    const uint64_t programHeaders = elf.U32(28);
    const uint16_t programHeaderCount = elf.U16(44);
    // The first program header is read below even when the count is 0, so it has to lie inside the
    // file.
    if (!elf.Holds(programHeaders, kProgramHeaderBytes)) {
        return std::nullopt;
    }

    uint64_t total = 0;
    for (uint64_t i = 0; i < programHeaderCount; ++i) {
        const uint64_t header = programHeaders + i * kProgramHeaderBytes;
        if (!elf.Holds(header, kProgramHeaderBytes) || elf.U32(header) != kLoadable) {
            // The first header that is not loadable, or not inside the file, ends the run; later
            // loadable ones are not counted.
            break;
        }
        // Offset 20 is the segment's size in memory, not its size in the file.
        total += elf.U32(header + 20);
    }
    const size_t bufferSize = FirmwareBufferSize(family);
    total = std::min<uint64_t>(total, bufferSize);

    FirmwareImage image;
    image.bytes.assign(bufferSize, 0);
    const uint64_t source = elf.U32(programHeaders + 4);
    const uint64_t physical = elf.U32(programHeaders + 12);
    const uint64_t target = family == BoardFamily::L ? physical : 0;

    uint64_t count = total;
    // With a buffer of 1000, a target of 900 and a total of 300, 100 bytes are copied and the
    // length becomes 1000. The conditions keep the unsigned subtractions from wrapping when target
    // or source lies outside.
    count = std::min<uint64_t>(count, target < bufferSize ? bufferSize - target : 0);
    count = std::min<uint64_t>(count, source < file.size() ? file.size() - source : 0);
    if (count > 0) {
        std::memcpy(image.bytes.data() + target, file.data() + source, count);
    }
    // A physical address far out would otherwise give a length past the buffer, and the upload
    // would send memory that is not the image.
    image.length = static_cast<size_t>(std::min<uint64_t>(total + target, bufferSize));
    return image;
}

}  // namespace zelvo
