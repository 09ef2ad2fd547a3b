/*
 * Works out how long a device's input and output reports can be by walking its report descriptor
 * item by item. Global items update a running state, which Push and Pop save and restore; each
 * Input or Output item then adds size times count bits to the total of the current report id in
 * its direction. At the end the largest total per direction becomes a byte length with the id byte
 * added.
 */
#include "devicelink/hid/report_descriptor.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zelvo {
namespace {

// Item types and tags of the HID class definition (short items).
constexpr uint8_t kTypeMain = 0;
constexpr uint8_t kTypeGlobal = 1;

constexpr uint8_t kMainInput = 0x8;
constexpr uint8_t kMainOutput = 0x9;

constexpr uint8_t kGlobalReportSize = 0x7;
constexpr uint8_t kGlobalReportId = 0x8;
constexpr uint8_t kGlobalReportCount = 0x9;
constexpr uint8_t kGlobalPush = 0xA;
constexpr uint8_t kGlobalPop = 0xB;

constexpr uint8_t kLongItemPrefix = 0xFE;

// The count must fit the 16-bit byte lengths together with the report id byte.
constexpr uint64_t kMaxReportBits = (0xFFFFull - 1) * 8;

struct GlobalState {
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint8_t reportId = 0;
};

// Bits per report id of one direction; `present` tells a report of no bits from no report.
struct DirectionTotals {
    std::array<uint64_t, 256> bits{};
    std::array<bool, 256> present{};

    // Refuses an item that would take the report past the limit and leaves the totals as they
    // were. Testing itemBits alone first keeps the sum from wrapping.
    bool Add(uint8_t reportId, uint64_t itemBits) {
        if (itemBits > kMaxReportBits || bits[reportId] + itemBits > kMaxReportBits) {
            return false;
        }
        bits[reportId] += itemBits;
        present[reportId] = true;
        return true;
    }

    uint16_t LargestReportByteLength() const {
        uint64_t largest = 0;
        bool any = false;
        for (size_t id = 0; id < bits.size(); ++id) {
            if (present[id]) {
                any = true;
                // Part bytes round up: 9 bits give (9 + 7) / 8 = 2 bytes, and 3 with the id byte.
                largest = std::max(largest, (bits[id] + 7) / 8);
            }
        }
        // The limit in Add keeps this at 65535 or less. A report of no bits still counts as 1, for
        // its id byte.
        return any ? static_cast<uint16_t>(largest + 1) : 0;
    }
};

uint32_t UnsignedItemData(std::span<const uint8_t> data) {
    uint32_t value = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        // Item data is little-endian: 0x34 0x12 gives 0x1234, and an item without data gives 0.
        value |= static_cast<uint32_t>(data[i]) << (8 * i);
    }
    return value;
}

}  // namespace

std::optional<ReportLayout> ParseReportDescriptor(std::span<const uint8_t> descriptor) {
    GlobalState global;
    std::vector<GlobalState> pushed;
    DirectionTotals input;
    DirectionTotals output;
    bool usesReportIds = false;

    size_t pos = 0;
    while (pos < descriptor.size()) {
        const uint8_t prefix = descriptor[pos];
        if (prefix == kLongItemPrefix) {
            // Long items carry no sizes we count; step over prefix, length, tag and data.
            if (descriptor.size() - pos < 3) {
                return std::nullopt;
            }
            const size_t dataSize = descriptor[pos + 1];
            if (descriptor.size() - pos - 3 < dataSize) {
                return std::nullopt;
            }
            pos += 3 + dataSize;
            continue;
        }
        // The prefix packs size, type and tag: 0x75 has size code 1, type 1 and tag 7, a Report
        // Size. The bytes 75 08 95 40 81 02 thus make an input report of 8 * 64 = 512 bits,
        // reported as 65 bytes.
        const size_t sizeCode = prefix & 0x3;
        // Code 3 stands for four data bytes; there is no three-byte item.
        const size_t dataSize = sizeCode == 3 ? 4 : sizeCode;
        const uint8_t type = (prefix >> 2) & 0x3;
        const uint8_t tag = prefix >> 4;
        if (descriptor.size() - pos - 1 < dataSize) {
            return std::nullopt;
        }
        const uint32_t value = UnsignedItemData(descriptor.subspan(pos + 1, dataSize));
        pos += 1 + dataSize;

        if (type == kTypeGlobal) {
            switch (tag) {
                case kGlobalReportSize:
                    global.reportSize = value;
                    break;
                case kGlobalReportCount:
                    global.reportCount = value;
                    break;
                case kGlobalReportId:
                    // Checked at full width, since an item may carry four bytes and the cast would
                    // turn 0x101 into 1.
                    if (value == 0 || value > 0xFF) {
                        return std::nullopt;
                    }
                    global.reportId = static_cast<uint8_t>(value);
                    // Kept outside GlobalState so that a later Pop cannot take it back.
                    usesReportIds = true;
                    break;
                case kGlobalPush:
                    pushed.push_back(global);
                    break;
                case kGlobalPop:
                    if (pushed.empty()) {
                        return std::nullopt;
                    }
                    global = pushed.back();
                    pushed.pop_back();
                    break;
                default:
                    break;
            }
        } else if (type == kTypeMain && (tag == kMainInput || tag == kMainOutput)) {
            // Each factor is below 2^32, so the product cannot overflow 64 bits.
            const uint64_t itemBits = static_cast<uint64_t>(global.reportSize) * global.reportCount;
            DirectionTotals& totals = tag == kMainInput ? input : output;
            if (!totals.Add(global.reportId, itemBits)) {
                return std::nullopt;
            }
        }
    }

    ReportLayout layout;
    layout.inputReportByteLength = input.LargestReportByteLength();
    layout.outputReportByteLength = output.LargestReportByteLength();
    layout.usesReportIds = usesReportIds;
    return layout;
}

}  // namespace zelvo
