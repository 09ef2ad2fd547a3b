// Build tool: writes the files of the Linux installation that name the boards' USB ids, from the
// ids discovery accepts (the board models' ids), so that the udev rule and the AppStream modaliases
// cannot drift from what the program looks for. Usage: zelvo-board-id-files udev-rule|modaliases
// OUTPUT
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "devicelink/board_models.h"

namespace {

using IdPair = std::pair<uint16_t, uint16_t>;

std::vector<IdPair> AcceptedPairs() {
    std::vector<IdPair> pairs;
    for (uint16_t vendorId : zelvo::kAcceptedVendorIds) {
        for (uint16_t productId : zelvo::kAcceptedProductIds) {
            if (zelvo::IsAcceptedBoardId(vendorId, productId)) {
                pairs.emplace_back(vendorId, productId);
            }
        }
    }
    return pairs;
}

std::string Hex4(uint16_t value, bool upper) {
    char text[5];
    std::snprintf(text, sizeof text, upper ? "%04X" : "%04x", static_cast<unsigned>(value));
    return text;
}

// sysfs spells idVendor and idProduct in lower case, and udev compares them as text.
std::string UdevRule(const std::vector<IdPair>& pairs) {
    std::string rule =
        "# zelvo-config: the user at the seat may read and write the Zelvo parachute-release\n"
        "# boards: their HID report node (/dev/hidrawN) and their USB device node\n"
        "# (/dev/bus/usb/BBB/DDD), which the program reads the board's strings through.\n"
        "# Made by the build from the ids the program accepts; edits are lost on the next build.\n";
    for (const auto& [vendorId, productId] : pairs) {
        const std::string ids = "ATTRS{idVendor}==\"" + Hex4(vendorId, false) +
                                "\", ATTRS{idProduct}==\"" + Hex4(productId, false) + "\"";
        rule += "SUBSYSTEM==\"hidraw\", " + ids + ", TAG+=\"uaccess\"\n";
        rule += "SUBSYSTEM==\"usb\", ENV{DEVTYPE}==\"usb_device\", " + ids + ", TAG+=\"uaccess\"\n";
    }
    return rule;
}

// The kernel's USB modalias spells the ids in upper case.
std::string Modaliases(const std::vector<IdPair>& pairs) {
    std::string lines;
    for (const auto& [vendorId, productId] : pairs) {
        lines += "    <modalias>usb:v" + Hex4(vendorId, true) + "p" + Hex4(productId, true) +
                 "*</modalias>\n";
    }
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc == 3 ? argv[1] : "";
    if (kind != "udev-rule" && kind != "modaliases") {
        std::fprintf(stderr, "usage: zelvo-board-id-files udev-rule|modaliases OUTPUT\n");
        return 2;
    }
    const std::vector<IdPair> pairs = AcceptedPairs();
    const std::string text = kind == "udev-rule" ? UdevRule(pairs) : Modaliases(pairs);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "zelvo-board-id-files: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
