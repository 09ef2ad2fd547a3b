// File layout (little-endian): "ZSIM", u16 format 2, u8 name length, preset name, u8 update mode,
// 256 bytes pin memory, u32 message length, message bytes, then for every flash region and then
// every RAM region of the preset's map: u32 base, u32 size, the bytes; last the loader's verdict,
// u8 with bit 0 "the application runs" and bit 1 "the flash changed since the last check".
// Format 1 files end after the regions and load as a board that runs its application.
#include "simboard/sim_state_file.h"
#include "platform/file_names.h"

#include <algorithm>
#include <iterator>

#include "platform/byte_order.h"
#include "platform/input_file.h"
#include "platform/replacing_write.h"

namespace zelvo::sim {

namespace {

using namespace state_file;

// The largest preset keeps about 1 MB of memory; the rest is room for a long message text.
constexpr size_t kMaxStateFileBytes = 8 * 1024 * 1024;

void Put16(std::vector<uint8_t>& out, uint16_t value) {
    uint8_t bytes[2];
    PutLe16(bytes, 0, value);
    out.insert(out.end(), bytes, bytes + 2);
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t bytes[4];
    PutLe32(bytes, 0, value);
    out.insert(out.end(), bytes, bytes + 4);
}

void PutRegion(std::vector<uint8_t>& out, const MemoryRegion& region,
               const std::vector<uint8_t>& bytes) {
    Put32(out, region.base);
    Put32(out, region.size);
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Reads with every bound checked; once a read fails every later one fails too.
class Reader {
  public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool Take(size_t count, std::span<const uint8_t>* out) {
        if (!ok_ || bytes_.size() - position_ < count) {
            ok_ = false;
            return false;
        }
        *out = bytes_.subspan(position_, count);
        position_ += count;
        return true;
    }
    bool U8(uint8_t* value) {
        std::span<const uint8_t> b;
        return Take(1, &b) && (*value = b[0], true);
    }
    bool U16(uint16_t* value) {
        std::span<const uint8_t> b;
        return Take(2, &b) && (*value = GetLe16(b, 0), true);
    }
    bool U32(uint32_t* value) {
        std::span<const uint8_t> b;
        return Take(4, &b) && (*value = GetLe32(b, 0), true);
    }
    bool AtEnd() const { return ok_ && position_ == bytes_.size(); }

  private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    bool ok_ = true;
};

bool ReadRegion(Reader& reader, const MemoryRegion& region, std::vector<uint8_t>* bytes) {
    uint32_t base = 0;
    uint32_t size = 0;
    std::span<const uint8_t> content;
    if (!reader.U32(&base) || !reader.U32(&size) || base != region.base || size != region.size ||
        !reader.Take(size, &content)) {
        return false;
    }
    bytes->assign(content.begin(), content.end());
    return true;
}

bool Fail(std::string* error, const std::string& text) {
    if (error != nullptr) {
        *error = text;
    }
    return false;
}

}  // namespace

std::vector<uint8_t> BoardStateBytes(const Board& board) {
    std::vector<uint8_t> out;
    // Room for the header up front: growing from the magic's four bytes inline makes GCC 12 see
    // a copy past them that does not happen (-Warray-bounds).
    out.reserve(64);
    out.insert(out.end(), std::begin(kMagic), std::end(kMagic));
    Put16(out, kFormat);
    const std::string& name = board.Preset().name;
    out.push_back(static_cast<uint8_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(board.UpdateMode() ? 1 : 0);
    out.insert(out.end(), board.PinMemory().begin(), board.PinMemory().end());
    Put32(out, static_cast<uint32_t>(board.Messages().size()));
    out.insert(out.end(), board.Messages().begin(), board.Messages().end());
    const Memory& memory = board.GetMemory();
    for (size_t i = 0; i < memory.Map().flash.size(); ++i) {
        PutRegion(out, memory.Map().flash[i], memory.FlashBytes(i));
    }
    for (size_t i = 0; i < memory.Map().ram.size(); ++i) {
        PutRegion(out, memory.Map().ram[i], memory.RamBytes(i));
    }
    const Bootloader::Verdict verdict = board.GetBootloader().GetVerdict();
    out.push_back(static_cast<uint8_t>((verdict.runs ? kVerdictRuns : 0) |
                                       (verdict.changed ? kVerdictChanged : 0)));
    return out;
}

bool SaveBoardState(const Board& board, const std::filesystem::path& file, std::string* error) {
    // Replaced whole or not at all: a run that dies while saving leaves the last good state.
    return WriteFileReplacing(file, BoardStateBytes(board), error);
}

bool LoadBoardState(Board& board, const std::filesystem::path& file, std::string* error) {
    const FileReadResult read = ReadInputFile(file, kMaxStateFileBytes);
    if (!read) {
        return Fail(error, read.message);
    }
    return LoadBoardState(board, read.bytes, Utf8FromPath(file), error);
}

bool LoadBoardState(Board& board, std::span<const uint8_t> bytes, const std::string& source,
                    std::string* error) {
    Reader reader(bytes);
    std::span<const uint8_t> magic;
    uint16_t format = 0;
    uint8_t nameLength = 0;
    std::span<const uint8_t> name;
    if (!reader.Take(sizeof kMagic, &magic) || !std::equal(magic.begin(), magic.end(), kMagic) ||
        !reader.U16(&format) || (format != kFormat && format != kFormatWithoutVerdict) ||
        !reader.U8(&nameLength) || !reader.Take(nameLength, &name)) {
        return Fail(error, source + " is not a simulated board's state");
    }
    if (std::string(name.begin(), name.end()) != board.Preset().name) {
        return Fail(error,
                    source + " holds a board of preset " + std::string(name.begin(), name.end()));
    }
    uint8_t updateMode = 0;
    std::span<const uint8_t> pins;
    uint32_t messageLength = 0;
    std::span<const uint8_t> messages;
    const MemoryMap& map = board.GetMemory().Map();
    std::vector<std::vector<uint8_t>> flash(map.flash.size());
    std::vector<std::vector<uint8_t>> ram(map.ram.size());
    bool ok = reader.U8(&updateMode) && reader.Take(board.PinMemory().size(), &pins) &&
              reader.U32(&messageLength) && reader.Take(messageLength, &messages);
    for (size_t i = 0; ok && i < flash.size(); ++i) {
        ok = ReadRegion(reader, map.flash[i], &flash[i]);
    }
    for (size_t i = 0; ok && i < ram.size(); ++i) {
        ok = ReadRegion(reader, map.ram[i], &ram[i]);
    }
    uint8_t verdictBits = kVerdictRuns;
    if (ok && format != kFormatWithoutVerdict) {
        // Bits this program does not know are a damaged file, not a verdict to guess at.
        ok = reader.U8(&verdictBits) && (verdictBits & ~(kVerdictRuns | kVerdictChanged)) == 0;
    }
    if (!ok || !reader.AtEnd()) {
        return Fail(error, source + " is damaged");
    }
    board.SetUpdateMode(updateMode != 0);
    board.GetBootloader().RestoreVerdict(
        {(verdictBits & kVerdictRuns) != 0, (verdictBits & kVerdictChanged) != 0});
    std::copy(pins.begin(), pins.end(), board.PinMemory().begin());
    board.Messages().assign(messages.begin(), messages.end());
    for (size_t i = 0; i < flash.size(); ++i) {
        board.GetMemory().FlashBytes(i) = std::move(flash[i]);
    }
    for (size_t i = 0; i < ram.size(); ++i) {
        board.GetMemory().RamBytes(i) = std::move(ram[i]);
    }
    return true;
}

}  // namespace zelvo::sim
