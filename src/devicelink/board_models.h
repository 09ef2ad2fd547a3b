#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "devicelink/board_identity.h"

namespace zelvo {

// Boards that share a firmware image format, upload layout and version address.
enum class BoardFamily {
    R,  // 'R', 'C'..'F': big-endian ELF
    U,  // 'U', 'B', 'I': Intel-HEX text
    L,  // every other type: little-endian ELF
};

// The type groups the program's decisions name (IsTypeR and its kin answer from them).
enum class BoardGroup {
    R,
    CtoF,
    UBI,
    // Every other type: 'A', 'W' and the rest.
    Other,
};

// The boards' upload layouts: where the part to upload lies in the image, how it is summed, and
// how it reaches the board's flash.
enum class UploadLayoutKind { R, A, L, U };

// Which of the built-in firmware images a board takes.
enum class BuiltInImage { R, U, BI, L };

// What the settings area holds for the settings transfer.
enum class RecordsBlock {
    // Only the application's checksums: the settings transfer does not serve the board.
    None,
    // Eight 80-byte places; Set #1..#7 fill the first seven.
    SevenSets,
    // Set #1 alone.
    SetOneAlone,
};

// Flash erase pages; most boards erase kFlashPageBytes at a time.
inline constexpr uint32_t kFlashPageBytes = 0x200;
inline constexpr uint32_t kFlashPageBytesA = 0x1000;
inline constexpr uint32_t kFlashPageBytesL = 0x400;

// The boards' RAM buffers a write group is loaded into before MEM_COMMIT copies it to flash.
inline constexpr uint32_t kWriteBufferR = 0x5000;  // 'R', 'C'..'F'
inline constexpr uint32_t kWriteBufferA = 0x40004200;
inline constexpr uint32_t kWriteBufferL = 0xED200;
inline constexpr uint32_t kWriteBufferUVariant17 = 0x200;  // 'U', 'B', 'I' variants 1 and 7
inline constexpr uint32_t kWriteBufferUVariant345 = 0x15;
inline constexpr uint32_t kWriteBufferUOther = 0x600;

// Where the application, and with it the version block, starts on the board.
inline constexpr uint32_t kApplicationAddressR = 0x80007000;
inline constexpr uint32_t kApplicationAddressU = 0x2000;
// The lowest address the L and A layouts can reach: the lowest part start their accepted marker
// offsets allow, aligned down to their erase page.
inline constexpr uint32_t kApplicationAreaBeginL = 0x1C00;
inline constexpr uint32_t kApplicationAreaBeginA = 0x5000;
// Where families R and L keep the upgradable part of their bootloader.
inline constexpr uint32_t kBootloaderAddress = 0x80038000;

// Report time-outs (ms), by direction. Writes of an output report wait kWriteTimeoutMs, the quick
// commands (kQuickCommands) kQuickCommandWriteTimeoutMs; 'R' boards take long over every write.
// Reads of a legacy board's input report wait kAnswerReadTimeoutMs.
inline constexpr uint32_t kWriteTimeoutMs = 500;
inline constexpr uint32_t kQuickCommandWriteTimeoutMs = 200;
inline constexpr uint32_t kTypeRWriteTimeoutMs = 2600;
inline constexpr uint32_t kAnswerReadTimeoutMs = 200;

// [address, address + size) of the board's flash.
struct FlashArea {
    uint32_t address = 0;
    uint32_t size = 0;

    constexpr uint64_t End() const { return uint64_t{address} + size; }
    constexpr bool Overlaps(const FlashArea& other) const {
        return address < other.End() && other.address < End();
    }
    constexpr bool Holds(const FlashArea& other) const {
        return address <= other.address && other.End() <= End();
    }
};

// Where a board keeps its settings: the profile records (when the transfer serves it) or the
// application's checksums.
struct SettingsAreaModel {
    FlashArea area{};
    RecordsBlock records = RecordsBlock::None;
    // Pages of kFlashPageBytes the settings write erases before it writes.
    uint32_t erasePages = 0;
    // The BoardSettingsBlock follows the records.
    bool boardBlock = false;
};

// The write buffer of the boards whose variant (serial character 12) is one of `variants`.
struct VariantWriteBuffer {
    std::string_view variants{};
    uint32_t bufferAddress = 0;
};

// How a block write reaches flash: groups of `groupBytes` through the RAM buffer at
// `bufferAddress`, or at the address of the first of `byVariant` that names the board's variant.
struct WriteGroupModel {
    uint32_t bufferAddress = 0;
    uint32_t groupBytes = 0;
    std::span<const VariantWriteBuffer> byVariant{};
};

// One stretch of the simulated board's memory.
struct MemoryStretch {
    std::string_view name{};
    uint32_t base = 0;
    uint32_t size = 0;
    // Erase unit of a flash stretch.
    uint32_t pageBytes = 0;
};

// The memory of a board of the model as the simulator builds it; the write buffer and the
// settings area come from the row.
struct SimulatedMemory {
    std::array<MemoryStretch, 3> flash{};
    size_t flashStretches = 0;
    MemoryStretch ram{};
    // Where MEM_COMMIT copies from, when not from the write group's buffer.
    std::optional<uint32_t> commitBuffer{};

    constexpr std::span<const MemoryStretch> Flash() const {
        return std::span<const MemoryStretch>(flash).first(flashStretches);
    }
};

// One model of board: how it is recognised and everything the program decides by its type.
struct BoardModel {
    std::string_view name{};
    // Serial character 0 from `firstType` to `lastType`; the first row that takes it counts.
    uint8_t firstType = 0;
    uint8_t lastType = 0;
    // The ids the model shows on USB.
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    BoardGroup group = BoardGroup::Other;
    // Among the 'B', 'I' and 'W' boards.
    bool typeBIW = false;
    BoardFamily family = BoardFamily::L;
    // Boards up to this major version speak the legacy command protocol.
    std::optional<uint8_t> legacyUpToMajor{};
    // Boards without a variant (or variant 0x7F) take every report twice.
    bool sendsTwiceWithoutVariant = false;
    SettingsAreaModel settings{};
    // The page that keeps the radio binding, on boards that have one.
    std::optional<FlashArea> bindingPage{};
    WriteGroupModel writeGroup{};
    UploadLayoutKind layout = UploadLayoutKind::L;
    // The stretch of flash the application may occupy.
    FlashArea application{};
    uint32_t writeTimeoutMs = kWriteTimeoutMs;
    uint32_t quickCommandWriteTimeoutMs = kQuickCommandWriteTimeoutMs;
    uint32_t answerReadTimeoutMs = kAnswerReadTimeoutMs;
    BuiltInImage image = BuiltInImage::L;
    SimulatedMemory memory{};

    constexpr bool Recognises(uint8_t type) const { return type >= firstType && type <= lastType; }
};

// The radio binding of family U boards lies in the page behind their settings.
inline constexpr FlashArea kFamilyUBindingPage{0x7C00, 512};

inline constexpr std::array<VariantWriteBuffer, 2> kFamilyUVariantBuffers = {{
    {"17", kWriteBufferUVariant17},
    {"345", kWriteBufferUVariant345},
}};

namespace board_models_detail {

constexpr SettingsAreaModel kSevenSetArea{{0x8003F000, 2048}, RecordsBlock::SevenSets, 4, true};
constexpr SettingsAreaModel kSetOneArea{{0x7A00, 512}, RecordsBlock::SetOneAlone, 1, false};
constexpr SettingsAreaModel kChecksumAreaA{{0x38000, 2048}, RecordsBlock::None, 0, false};
constexpr SettingsAreaModel kChecksumAreaL{{0xE0000, 2048}, RecordsBlock::None, 0, false};

constexpr SimulatedMemory kMemoryR{
    {{{"flash", 0x80000000, 0x40000, kFlashPageBytes}}}, 1, {"ram", kWriteBufferR, 0x1000, 0}};
constexpr SimulatedMemory kMemoryU{
    {{{"flash", 0x0000, 0x8000, kFlashPageBytes}}}, 1, {"ram", 0x0000, 0x0800, 0}};
// The block write goes through the write group's buffer as on family L, but the board copies
// from the buffer its uploads fill.
constexpr SimulatedMemory kMemoryA{{{{"flash", 0x00000, 0x40000, kFlashPageBytesA}}},
                                   1,
                                   {"ram", 0x40004000, 0x1000, 0},
                                   kWriteBufferA};
// 1 MB: the programme in 1 KB pages, the settings in 2 KB pages from 0xE0000, and the upgradable
// part of the loader.
constexpr SimulatedMemory kMemoryL{{{{"program", 0x00000, 0xE0000, kFlashPageBytesL},
                                     {"settings", 0xE0000, 0x20000, 2048},
                                     {"bootloader", kBootloaderAddress, 0x8000, kFlashPageBytesL}}},
                                   3,
                                   {"ram", 0xED000, 0x1000, 0}};

constexpr BoardModel FamilyR(std::string_view name, uint8_t first, uint8_t last, uint16_t product,
                             BoardGroup group, uint32_t writeTimeoutMs,
                             uint32_t quickWriteTimeoutMs) {
    return {.name = name,
            .firstType = first,
            .lastType = last,
            .vendorId = 0x0400,
            .productId = product,
            .group = group,
            .family = BoardFamily::R,
            .settings = kSevenSetArea,
            .writeGroup = {kWriteBufferR, 64, {}},
            .layout = UploadLayoutKind::R,
            .application = {kApplicationAddressR, kBootloaderAddress - kApplicationAddressR},
            .writeTimeoutMs = writeTimeoutMs,
            .quickCommandWriteTimeoutMs = quickWriteTimeoutMs,
            .image = BuiltInImage::R,
            .memory = kMemoryR};
}

constexpr BoardModel FamilyU(std::string_view name, uint8_t type, uint16_t product, bool typeBIW,
                             BuiltInImage image) {
    return {.name = name,
            .firstType = type,
            .lastType = type,
            .vendorId = 0x16C0,
            .productId = product,
            .group = BoardGroup::UBI,
            .typeBIW = typeBIW,
            .family = BoardFamily::U,
            .settings = kSetOneArea,
            .bindingPage = kFamilyUBindingPage,
            .writeGroup = {kWriteBufferUOther, 8, kFamilyUVariantBuffers},
            .layout = UploadLayoutKind::U,
            .application = {kApplicationAddressU, kSetOneArea.area.address - kApplicationAddressU},
            .image = image,
            .memory = kMemoryU};
}

constexpr BoardModel FamilyL(std::string_view name, uint8_t first, uint8_t last, uint16_t vendor,
                             uint16_t product) {
    return {.name = name,
            .firstType = first,
            .lastType = last,
            .vendorId = vendor,
            .productId = product,
            .family = BoardFamily::L,
            .settings = kChecksumAreaL,
            .writeGroup = {kWriteBufferL, 64, {}},
            .layout = UploadLayoutKind::L,
            .application = {kApplicationAreaBeginL,
                            kChecksumAreaL.area.address - kApplicationAreaBeginL},
            .memory = kMemoryL};
}

constexpr BoardModel TypeA() {
    BoardModel a = FamilyL("A", 'A', 'A', 0x10C4, 0xC35F);
    a.settings = kChecksumAreaA;
    a.layout = UploadLayoutKind::A;
    a.application = {kApplicationAreaBeginA, kChecksumAreaA.area.address - kApplicationAreaBeginA};
    a.memory = kMemoryA;
    return a;
}

constexpr BoardModel TypeW() {
    BoardModel w = FamilyL("W", 'W', 'W', 0x10C4, 0x82CD);
    w.typeBIW = true;
    w.sendsTwiceWithoutVariant = true;
    return w;
}

// The oldest boards named their type with a digit; up to major version 4 they speak the legacy
// protocol.
constexpr BoardModel DigitLed() {
    BoardModel d = FamilyL("digit", 0x01, 'A' - 1, 0x0400, 0xC35C);
    d.legacyUpToMajor = 4;
    return d;
}

}  // namespace board_models_detail

// Every model, in the order discovery's accepted ids list them. The last row takes every type the
// rows before it do not.
inline constexpr std::array<BoardModel, 9> kBoardModels = {
    board_models_detail::FamilyR("R", 'R', 'R', 0xC35C, BoardGroup::R, kTypeRWriteTimeoutMs,
                                 kTypeRWriteTimeoutMs),
    board_models_detail::FamilyR("C-F", 'C', 'F', 0xC360, BoardGroup::CtoF, kWriteTimeoutMs,
                                 kQuickCommandWriteTimeoutMs),
    board_models_detail::FamilyU("U", 'U', 0x2904, false, BuiltInImage::U),
    board_models_detail::FamilyU("B", 'B', 0xC365, true, BuiltInImage::BI),
    board_models_detail::FamilyU("I", 'I', 0xBAAB, true, BuiltInImage::BI),
    board_models_detail::TypeA(),
    board_models_detail::TypeW(),
    board_models_detail::DigitLed(),
    board_models_detail::FamilyL("other", 'A', 0xFF, 0x10C4, 0x82CD),
};

// The row of that name, for the places that must name one; naming no row does not compile.
consteval const BoardModel& BoardModelNamed(std::string_view name) {
    for (const BoardModel& model : kBoardModels) {
        if (model.name == name) {
            return model;
        }
    }
    throw "no board model of that name";
}

// The oldest boards' row, which the program also goes by while it knows no board.
inline constexpr const BoardModel& kDigitLedModel = BoardModelNamed("digit");
static_assert(kDigitLedModel.legacyUpToMajor);
// Family U boards of variants 1 and 7, and of 3, 4 and 5.
inline constexpr const VariantWriteBuffer& kVariant17Buffer = kFamilyUVariantBuffers[0];
inline constexpr const VariantWriteBuffer& kVariant345Buffer = kFamilyUVariantBuffers[1];

// The row of the board; none while no board is known (no serial number).
const BoardModel* FindBoardModel(const BoardIdentity& board);
// The row the program goes by: the board's, or while no board is known the digit-led boards' (so
// the first exchange with an unknown board speaks the legacy protocol when its version is old).
const BoardModel& BoardModelOf(const BoardIdentity& board);
// The write buffer the board's variant picks, or none when its row has no variant buffers or
// names no buffer for that variant.
const VariantWriteBuffer* VariantWriteBufferOf(const BoardIdentity& board);

// Accepted USB identifiers: any accepted vendor id with any accepted product id, each the ids the
// models show, in the table's order.
namespace board_models_detail {

template <typename Field>
constexpr size_t DistinctCount(Field field) {
    size_t count = 0;
    for (size_t i = 0; i < kBoardModels.size(); ++i) {
        bool seen = false;
        for (size_t j = 0; j < i; ++j) {
            seen = seen || field(kBoardModels[j]) == field(kBoardModels[i]);
        }
        count += seen ? 0 : 1;
    }
    return count;
}

template <size_t N, typename Field>
constexpr std::array<uint16_t, N> Distinct(Field field) {
    std::array<uint16_t, N> ids{};
    size_t count = 0;
    for (const BoardModel& model : kBoardModels) {
        bool seen = false;
        for (size_t j = 0; j < count; ++j) {
            seen = seen || ids[j] == field(model);
        }
        if (!seen) {
            ids[count++] = field(model);
        }
    }
    return ids;
}

constexpr uint16_t VendorOf(const BoardModel& model) {
    return model.vendorId;
}
constexpr uint16_t ProductOf(const BoardModel& model) {
    return model.productId;
}

}  // namespace board_models_detail

inline constexpr auto kAcceptedVendorIds =
    board_models_detail::Distinct<board_models_detail::DistinctCount(
        board_models_detail::VendorOf)>(board_models_detail::VendorOf);
inline constexpr auto kAcceptedProductIds =
    board_models_detail::Distinct<board_models_detail::DistinctCount(
        board_models_detail::ProductOf)>(board_models_detail::ProductOf);
bool IsAcceptedBoardId(uint16_t vendorId, uint16_t productId);

}  // namespace zelvo
