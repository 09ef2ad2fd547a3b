// The files the Linux installation writes from the board id table: the udev rule must let the
// user open exactly the boards discovery accepts, and the AppStream metainfo must offer the
// program for the same boards.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "devicelink/protocol.h"
#include "simboard/sim_presets.h"
#include "test_paths.h"

namespace zelvo {
namespace {

using IdPair = std::pair<uint16_t, uint16_t>;

const std::string kInstallDir = ZELVO_GENERATED_INSTALL_DIR;
const std::string kRuleName = "70-zelvo-config.rules";

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

IdPair PairOf(const std::string& vendor, const std::string& product) {
    return {static_cast<uint16_t>(std::stoul(vendor, nullptr, 16)),
            static_cast<uint16_t>(std::stoul(product, nullptr, 16))};
}

std::set<IdPair> AcceptedPairs() {
    std::set<IdPair> pairs;
    for (uint16_t vendorId : kAcceptedVendorIds) {
        for (uint16_t productId : kAcceptedProductIds) {
            if (IsAcceptedBoardId(vendorId, productId)) {
                pairs.insert({vendorId, productId});
            }
        }
    }
    return pairs;
}

struct RulePairs {
    std::set<IdPair> hidraw;
    std::set<IdPair> usb;
    std::vector<std::string> strayLines;
};

// sysfs spells the ids in lower case and udev compares text, so only lower case matches.
RulePairs ParseRule(const std::string& text) {
    static const std::regex hidraw(
        R"re(SUBSYSTEM=="hidraw", ATTRS\{idVendor\}=="([0-9a-f]{4})", ATTRS\{idProduct\}=="([0-9a-f]{4})", TAG\+="uaccess")re");
    static const std::regex usb(
        R"re(SUBSYSTEM=="usb", ENV\{DEVTYPE\}=="usb_device", ATTRS\{idVendor\}=="([0-9a-f]{4})", ATTRS\{idProduct\}=="([0-9a-f]{4})", TAG\+="uaccess")re");
    RulePairs pairs;
    std::istringstream lines(text);
    std::string line;
    std::smatch match;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (std::regex_match(line, match, hidraw)) {
            pairs.hidraw.insert(PairOf(match[1], match[2]));
        } else if (std::regex_match(line, match, usb)) {
            pairs.usb.insert(PairOf(match[1], match[2]));
        } else {
            pairs.strayLines.push_back(line);
        }
    }
    return pairs;
}

TEST(LinuxInstallFiles, UdevRuleGrantsBothNodesOfEveryAcceptedBoardAndNothingElse) {
    const std::string text = ReadText(kInstallDir + "/" + kRuleName);
    ASSERT_FALSE(text.empty()) << "no " << kRuleName << " in " << kInstallDir;
    const RulePairs rule = ParseRule(text);
    EXPECT_TRUE(rule.strayLines.empty()) << "unexpected line: " << rule.strayLines.front();
    const std::set<IdPair> accepted = AcceptedPairs();
    // Any accepted vendor id goes with any accepted product id.
    EXPECT_EQ(accepted.size(), kAcceptedVendorIds.size() * kAcceptedProductIds.size());
    EXPECT_EQ(rule.hidraw, accepted);
    EXPECT_EQ(rule.usb, accepted);
}

TEST(LinuxInstallFiles, UdevRuleCoversEverySimulatedBoardAndNoForeignDevice) {
    const RulePairs rule = ParseRule(ReadText(kInstallDir + "/" + kRuleName));
    for (const sim::BoardPreset& preset : sim::BoardPresets()) {
        EXPECT_TRUE(rule.hidraw.count({preset.vendorId, preset.productId}))
            << "preset " << preset.name;
    }
    // A Silicon Labs serial bridge shares a vendor id with some boards but is none of them.
    const IdPair serialBridge{0x10C4, 0xEA60};
    EXPECT_FALSE(IsAcceptedBoardId(serialBridge.first, serialBridge.second));
    EXPECT_FALSE(rule.hidraw.count(serialBridge));
    EXPECT_FALSE(rule.usb.count(serialBridge));
}

TEST(LinuxInstallFiles, UdevRuleSortsBeforeTheRuleThatAppliesUaccess) {
    EXPECT_LT(kRuleName, std::string("73-seat-late.rules"));
}

TEST(LinuxInstallFiles, MetainfoOffersTheProgramForEveryAcceptedBoard) {
    const std::string appId = ZELVO_APP_ID;
    const std::string text = ReadText(kInstallDir + "/" + appId + ".metainfo.xml");
    ASSERT_FALSE(text.empty()) << "no metainfo in " << kInstallDir;
    // The kernel's modalias spells the ids in upper case.
    static const std::regex modalias(
        R"re(<modalias>usb:v([0-9A-F]{4})p([0-9A-F]{4})\*</modalias>)re");
    std::set<IdPair> offered;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), modalias);
         it != std::sregex_iterator(); ++it) {
        offered.insert(PairOf((*it)[1], (*it)[2]));
    }
    EXPECT_EQ(offered, AcceptedPairs());
    EXPECT_NE(text.find("<id>" + appId + "</id>"), std::string::npos);
    EXPECT_NE(text.find("<launchable type=\"desktop-id\">" + appId + ".desktop</launchable>"),
              std::string::npos);
    EXPECT_EQ(text.find('@'), std::string::npos) << "a placeholder was left unfilled";
}

}  // namespace
}  // namespace zelvo
