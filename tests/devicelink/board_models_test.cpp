// Where each kind of board keeps its settings, its application and its write buffer, and which
// built-in image and time-outs it takes: the values every layer has used for these boards, so a
// change of the model table that moves any of them fails here.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devicelink/board_model_checks.h"
#include "devicelink/board_models.h"
#include "devicelink/device_link.h"
#include "firmware/board_family.h"
#include "firmware/upload_layout.h"
#include "simboard/sim_presets.h"
#include "support/board_with_serial.h"
#include "support/sim_link.h"
#include "transfer/settings_area.h"

namespace zelvo {
namespace {

// Neither caller passes a version, so both the board table and the type-byte test run with 0x0603.
// A rule that depends on the version needs a caller that passes its own.
BoardIdentity WithSerial(const std::string& serial, uint16_t version = 0x0603) {
    return BoardWithSerial(serial, version);
}

struct ExpectedSettings {
    uint32_t address;
    size_t size;
    uint16_t recordsBlockLength;
    // Both constants below come to 512 bytes a page: 2048 over 4 pages and 512 over 1. The table
    // check at the end of the file refuses a model whose page count does not fit its size.
    uint32_t erasePages;
    bool hasBoardBlock;
};

// The rows fill this struct by position and many neighbouring fields are integers, so a field that
// is moved or inserted can still compile with values landing in the wrong place. Change the rows
// together with the fields.
struct ExpectedBoard {
    const char* serial;
    BoardFamily family;
    std::optional<ExpectedSettings> settings;
    BackupAreaKind backupKind;
    // Where a board has a settings area this is the settings address. In the rows without one it
    // equals applicationEnd, for example 0x38000 for the 'A' board, so the checksums begin right
    // behind the application.
    uint32_t backupAddress;
    bool binding;
    UploadLayoutKind layout;
    uint32_t applicationBegin;
    // The end is exclusive: on the 'U' boards it is 0x7A00, the very address where the settings
    // begin.
    uint32_t applicationEnd;
    // The model letter does not settle this address. UZV0000010011A and UZV0000010016A differ only
    // in their last digit, yet expect 0x200 and 0x600.
    uint32_t writeBuffer;
    uint32_t groupBytes;
    // Family and layout do not determine the image: 'U' and 'B' boards share both, but take 19995
    // and 19996.
    uint16_t image;
    // Write time-outs of an ordinary command (0x13) and of a quick one (0x10).
    uint32_t writeTimeoutMs;
    // The 'R' row expects 2600 for both commands, while 'C' and 'F', which match it in everything
    // else but the serial, expect 500 and 200. The time-outs therefore have to be looked up by
    // model and not by family.
    uint32_t quickWriteTimeoutMs;
};

constexpr ExpectedSettings kSevenSets{0x8003F000, 2048, 644, 4, true};
constexpr ExpectedSettings kSetOneAlone{0x7A00, 512, 84, 1, false};

// clang-format off
const ExpectedBoard kExpectedBoards[] = {
    {"RZV000001001A01", BoardFamily::R, kSevenSets, BackupAreaKind::Settings, 0x8003F000, false,
     UploadLayoutKind::R, 0x80007000, 0x80038000, 0x5000, 64, 19977, 2600, 2600},
    {"CZV000001002A01", BoardFamily::R, kSevenSets, BackupAreaKind::Settings, 0x8003F000, false,
     UploadLayoutKind::R, 0x80007000, 0x80038000, 0x5000, 64, 19977, 500, 200},
    {"FZV000001002A01", BoardFamily::R, kSevenSets, BackupAreaKind::Settings, 0x8003F000, false,
     UploadLayoutKind::R, 0x80007000, 0x80038000, 0x5000, 64, 19977, 500, 200},
    {"UZV0000010011A", BoardFamily::U, kSetOneAlone, BackupAreaKind::Settings, 0x7A00, true,
     UploadLayoutKind::U, 0x2000, 0x7A00, 0x200, 8, 19995, 500, 200},
    {"UZV0000010024A", BoardFamily::U, kSetOneAlone, BackupAreaKind::Settings, 0x7A00, true,
     UploadLayoutKind::U, 0x2000, 0x7A00, 0x15, 8, 19995, 500, 200},
    {"UZV0000010016A", BoardFamily::U, kSetOneAlone, BackupAreaKind::Settings, 0x7A00, true,
     UploadLayoutKind::U, 0x2000, 0x7A00, 0x600, 8, 19995, 500, 200},
    {"BZV0000010023A", BoardFamily::U, kSetOneAlone, BackupAreaKind::Settings, 0x7A00, true,
     UploadLayoutKind::U, 0x2000, 0x7A00, 0x15, 8, 19996, 500, 200},
    {"IZV0000010037A", BoardFamily::U, kSetOneAlone, BackupAreaKind::Settings, 0x7A00, true,
     UploadLayoutKind::U, 0x2000, 0x7A00, 0x200, 8, 19996, 500, 200},
    {"IZV0000010035A", BoardFamily::U, kSetOneAlone, BackupAreaKind::Settings, 0x7A00, true,
     UploadLayoutKind::U, 0x2000, 0x7A00, 0x15, 8, 19996, 500, 200},
    {"AZV000001009A01", BoardFamily::L, std::nullopt, BackupAreaKind::Checksums, 0x38000, false,
     UploadLayoutKind::A, 0x5000, 0x38000, 0xED200, 64, 19986, 500, 200},
    {"WZV000001008", BoardFamily::L, std::nullopt, BackupAreaKind::Checksums, 0xE0000, false,
     UploadLayoutKind::L, 0x1C00, 0xE0000, 0xED200, 64, 19986, 500, 200},
    {"VZV000001010A01", BoardFamily::L, std::nullopt, BackupAreaKind::Checksums, 0xE0000, false,
     UploadLayoutKind::L, 0x1C00, 0xE0000, 0xED200, 64, 19986, 500, 200},
    {"5ZV000001011A01", BoardFamily::L, std::nullopt, BackupAreaKind::Checksums, 0xE0000, false,
     UploadLayoutKind::L, 0x1C00, 0xE0000, 0xED200, 64, 19986, 500, 200},
};
// clang-format on

TEST(BoardModels, EveryLayerPlacesEachBoardWhereItAlwaysWas) {
    for (const ExpectedBoard& e : kExpectedBoards) {
        // The checks below do not name the board, so this trace is what tells which row failed.
        SCOPED_TRACE(e.serial);
        const BoardIdentity board = WithSerial(e.serial);
        EXPECT_EQ(BoardFamilyOf(board), e.family);
        const std::optional<SettingsArea> settings = SettingsAreaOf(board);
        // This has to be an ASSERT, because the block below reads both optionals after testing
        // only one. A mismatch leaves the whole test, so the rows after it go unchecked.
        ASSERT_EQ(settings.has_value(), e.settings.has_value());
        if (settings) {
            EXPECT_EQ(settings->address, e.settings->address);
            EXPECT_EQ(settings->size, e.settings->size);
            EXPECT_EQ(settings->recordsBlockLength, e.settings->recordsBlockLength);
            EXPECT_EQ(settings->erasePages, e.settings->erasePages);
            EXPECT_EQ(settings->hasBoardBlock, e.settings->hasBoardBlock);
        }
        const std::optional<BackupArea> backup = BackupAreaOf(board);
        ASSERT_TRUE(backup.has_value());
        EXPECT_EQ(backup->kind, e.backupKind);
        EXPECT_EQ(backup->address, e.backupAddress);
        // A backup covers the whole settings area, 512 bytes on a 'U' board. Boards without
        // settings back up 2048 bytes of checksums.
        EXPECT_EQ(backup->size, settings ? settings->size : 2048u);
        const std::optional<BackupArea> binding = BindingAreaOf(board);
        ASSERT_EQ(binding.has_value(), e.binding);
        if (binding) {
            // The binding page starts where the settings of these boards end: 0x7A00 + 512 =
            // 0x7C00. Larger settings at the same address would run into it.
            EXPECT_EQ(binding->address, 0x7C00u);
            EXPECT_EQ(binding->size, 512u);
        }
        const ApplicationLayout layout = ApplicationLayoutFor(board);
        EXPECT_EQ(layout.kind, e.layout);
        EXPECT_EQ(layout.area.begin, e.applicationBegin);
        EXPECT_EQ(layout.area.end, e.applicationEnd);
        const WriteGroup group = DeviceLink::WriteGroupFor(board);
        EXPECT_EQ(group.bufferAddress, e.writeBuffer);
        EXPECT_EQ(group.groupBytes, e.groupBytes);
        EXPECT_EQ(FirmwareResourceId(board), e.image);

        test::SimLink s;
        // The time-outs follow the identity the link holds, so setting it by hand is enough and no
        // simulated board has to be on the bus.
        s.link.Identity() = board;
        EXPECT_EQ(s.link.ReportTimeoutMs(0x13), e.writeTimeoutMs);
        EXPECT_EQ(s.link.ReportTimeoutMs(0x10), e.quickWriteTimeoutMs);
    }
}

// With no board known the areas are empty, but family, layout and write group still give the
// values of the old boards. Only the empty optionals reveal that there is no board, so callers
// must test those before they use an address.
TEST(BoardModels, NoBoardKnownHasNoAreasAndIsTakenForAnOldBoard) {
    const BoardIdentity none;
    EXPECT_FALSE(SettingsAreaOf(none));
    EXPECT_FALSE(BackupAreaOf(none));
    EXPECT_FALSE(BindingAreaOf(none));
    EXPECT_EQ(BoardFamilyOf(none), BoardFamily::L);
    EXPECT_EQ(ApplicationLayoutFor(none).kind, UploadLayoutKind::L);
    EXPECT_EQ(DeviceLink::WriteGroupFor(none).bufferAddress, 0xED200u);
    EXPECT_TRUE(IsLegacyBoard(none));
}

// What the simulated boards showed and held before their presets came from the model table.
TEST(BoardModels, EachPresetFindsItsRowAndKeepsItsIdsAndMemory) {
    struct Case {
        const char* preset;
        const char* model;
        uint16_t vendorId;
        // The two ids do not single out a model: 'R' and 'legacy' share 0x0400 and 0xC35C, and 'W'
        // and 'V' share 0x10C4 and 0x82CD.
        uint16_t productId;
        uint32_t writeBuffer;
        // For presets whose boards have no settings area this is the place of the checksums, such
        // as 0xE0000 for 'W' and 0x38000 for 'A'.
        uint32_t settingsAddress;
        uint32_t settingsSize;
        bool answersByInputReport;
    };
    const Case cases[] = {
        {"R", "R", 0x0400, 0xC35C, 0x5000, 0x8003F000, 2048, false},
        {"C", "C-F", 0x0400, 0xC360, 0x5000, 0x8003F000, 2048, false},
        {"U", "U", 0x16C0, 0x2904, 0x200, 0x7A00, 512, false},
        {"U1", "U", 0x16C0, 0x2904, 0x200, 0x7A00, 512, false},
        {"U4", "U", 0x16C0, 0x2904, 0x15, 0x7A00, 512, false},
        {"U6", "U", 0x16C0, 0x2904, 0x600, 0x7A00, 512, false},
        {"B", "B", 0x16C0, 0xC365, 0x15, 0x7A00, 512, false},
        {"I", "I", 0x16C0, 0xBAAB, 0x200, 0x7A00, 512, false},
        {"W", "W", 0x10C4, 0x82CD, 0xED200, 0xE0000, 2048, false},
        {"A", "A", 0x10C4, 0xC35F, 0x40004200, 0x38000, 2048, false},
        {"V", "other", 0x10C4, 0x82CD, 0xED200, 0xE0000, 2048, false},
        {"legacy", "digit", 0x0400, 0xC35C, 0xED200, 0xE0000, 2048, true},
        {"digit", "digit", 0x16C0, 0xC35F, 0xED200, 0xE0000, 2048, false},
    };
    // The loop visits only the cases listed here, so without this count a newly added preset would
    // go untested unnoticed.
    ASSERT_EQ(sim::BoardPresets().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        const sim::BoardPreset* preset = sim::FindBoardPreset(c.preset);
        ASSERT_NE(preset, nullptr);
        const BoardIdentity identity = sim::PresetIdentity(*preset);
        const BoardModel* model = FindBoardModel(identity);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->name, c.model);
        EXPECT_EQ(identity.VendorId, c.vendorId);
        EXPECT_EQ(identity.ProductId, c.productId);
        EXPECT_EQ(preset->memory.writeBufferAddress, c.writeBuffer);
        EXPECT_EQ(preset->memory.settingsAddress, c.settingsAddress);
        EXPECT_EQ(preset->memory.settingsSize, c.settingsSize);
        EXPECT_EQ(preset->answersByInputReport, c.answersByInputReport);
    }
}

// The ids used here are accepted ones, which shows that ids without a serial number never select a
// row.
TEST(BoardModels, ABoardWithoutSerialNumberFindsNone) {
    BoardIdentity unknown;
    unknown.VendorId = 0x0400;
    unknown.ProductId = 0xC35C;
    unknown.VersionNumber = 0x0700;
    EXPECT_EQ(FindBoardModel(unknown), nullptr);
    EXPECT_EQ(FindBoardModel(BoardIdentity{}), nullptr);
    // The program then goes by the oldest boards' row.
    EXPECT_EQ(&BoardModelOf(unknown), &kDigitLedModel);
    // The fallback row brings no variant with it, so callers have to handle a null pointer here
    // even though BoardModelOf gives them a model.
    EXPECT_EQ(VariantWriteBufferOf(unknown), nullptr);
}

TEST(BoardModels, EveryTypeByteFindsTheRowOfItsGroup) {
    struct Case {
        uint8_t firstType;
        uint8_t lastType;
        const char* model;
    };
    // The ranges follow each other without a gap from 0x01 to 0xFF. Zero is left out because it
    // ends a serial number, and a board without one finds no row.
    const Case cases[] = {
        {0x01, '@', "digit"}, {'A', 'A', "A"}, {'B', 'B', "B"},     {'C', 'F', "C-F"},
        {'G', 'H', "other"},  {'I', 'I', "I"}, {'J', 'Q', "other"}, {'R', 'R', "R"},
        {'S', 'T', "other"},  {'U', 'U', "U"}, {'V', 'V', "other"}, {'W', 'W', "W"},
        {'X', 0xFF, "other"},
    };
    for (const Case& c : cases) {
        // The counter is wider than the bytes it runs over. A uint8_t would wrap from 255 to 0 and
        // the last range, which ends at 0xFF, would never finish.
        for (unsigned type = c.firstType; type <= c.lastType; ++type) {
            const BoardIdentity id = WithSerial(std::string(1, static_cast<char>(type)));
            const BoardModel* model = FindBoardModel(id);
            ASSERT_NE(model, nullptr) << type;
            EXPECT_EQ(model->name, c.model) << type;
        }
    }
}

// The udev rule and the metainfo list the ids in this order.
TEST(BoardModels, AcceptedIdsAreTheModelsIdsInTableOrder) {
    // Each id appears once although several models share one, as 'R' and 'C' share vendor 0x0400.
    // The array length is part of the type, so a model that brings a new id needs the length
    // changed here too.
    EXPECT_EQ(kAcceptedVendorIds, (std::array<uint16_t, 3>{0x0400, 0x16C0, 0x10C4}));
    EXPECT_EQ(kAcceptedProductIds,
              (std::array<uint16_t, 7>{0xC35C, 0xC360, 0x2904, 0xC365, 0xBAAB, 0xC35F, 0x82CD}));
    for (const BoardModel& model : kBoardModels) {
        EXPECT_TRUE(IsAcceptedBoardId(model.vendorId, model.productId)) << model.name;
    }
    // One known half is not enough: first a known vendor comes with an unknown product, then an
    // unknown vendor with a known product.
    EXPECT_FALSE(IsAcceptedBoardId(0x0400, 0x1234));
    EXPECT_FALSE(IsAcceptedBoardId(0x1234, 0xC35C));
}

// A new model 'Y' of family U, placed by `place`, in the table before its last row.
std::vector<BoardModel> TableWithModelY(void (*place)(BoardModel&)) {
    // Starting from a copy of 'U', which passes the check, means that a fault can only come from
    // what `place` changed.
    BoardModel y = BoardModelNamed("U");
    y.name = "Y";
    // Without this row the letter 'Y' belongs to "other". Giving it a row of its own is no clash,
    // as the first case of the test below shows.
    y.firstType = y.lastType = 'Y';
    place(y);
    std::vector<BoardModel> table(kBoardModels.begin(), kBoardModels.end() - 1);
    table.push_back(y);
    table.push_back(kBoardModels.back());
    return table;
}

TEST(BoardModels, TableCheckFindsAreasThatOverlapAndTypesTakenTwice) {
    constexpr std::string_view kOwnAreas =
        "an area overlaps another of its model or lies outside its flash";
    constexpr std::string_view kOtherModels =
        "a settings area overlaps another model's area in the same memory";
    struct Case {
        const char* what;
        // This is a plain function pointer, so the lambdas in the cases cannot capture anything.
        void (*place)(BoardModel&);
        std::string_view fault;
    };
    const Case cases[] = {
        {"where 'U' keeps its areas", [](BoardModel&) {}, ""},
        {"1024 bytes of settings, into the binding page",
         [](BoardModel& y) {
             // The settings now run from 0x7A00 to 0x7E00, across the binding page at 0x7C00. Two
             // erase pages match the 1024 bytes, so the overlap is the only fault left to find.
             y.settings.area.size = 1024;
             y.settings.erasePages = 2;
         },
         kOwnAreas},
        {"settings inside its own application",
         [](BoardModel& y) { y.settings.area.address = 0x7800; }, kOwnAreas},
        {"settings past the end of flash",
         [](BoardModel& y) {
             // The area runs from 0x7E00 to 0x8200. The application ends at 0x7A00 and the binding
             // page is removed, so neither can be the cause and the end of flash must be.
             y.settings.area = {0x7E00, 1024};
             y.settings.erasePages = 2;
             y.bindingPage.reset();
         },
         kOwnAreas},
        {"1024 bytes of settings below the binding page, inside the other models' application",
         [](BoardModel& y) {
             y.settings.area = {0x7600, 1024};
             y.settings.erasePages = 2;
             // The application shrinks to 0x5600 bytes, from 0x2000 up to 0x7600, to make room for
             // the settings. The model then agrees with itself, and the clash is with the other
             // models, whose application reaches 0x7A00.
             y.application.size = 0x7600 - y.application.address;
         },
         kOtherModels},
        {"settings erased in part", [](BoardModel& y) { y.settings.erasePages = 2; },
         "a settings area is not erased as it is written"},
        {"type letters 'T' to 'V'",
         [](BoardModel& y) {
             // 'T' and 'V' have no row of their own; the clash comes from 'U' in the middle of the
             // range.
             y.firstType = 'T';
             y.lastType = 'V';
         },
         "two models take the same type letter"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoardModelTableFault(TableWithModelY(c.place)), c.fault) << c.what;
    }
    // The cases above only prove that the check can find faults; this line applies it to the real
    // table.
    EXPECT_EQ(BoardModelTableFault(kBoardModels), "");
}

}  // namespace
}  // namespace zelvo
