#include "ui/simulation_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelvo {
namespace {

std::optional<SimulationOptions> Parse(std::vector<const char*> argv, std::string* error) {
    argv.insert(argv.begin(), "zelvo-config");
    return ParseSimulationOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(SimulationOptions, ReadsThePresetAndItsFilesAmongOtherArguments) {
    std::string error;
    const auto options = Parse(
        {"-#", "--sim-state", "b.sim", "--simulate", "U", "--sim-messages", "m.txt", "x"}, &error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->preset, "U");
    EXPECT_EQ(options->stateFile, "b.sim");
    EXPECT_EQ(options->messagesFile, "m.txt");

    const auto none = Parse({"-#"}, &error);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->preset.empty());
}

TEST(SimulationOptions, RejectsMissingValuesAndFilesWithoutABoard) {
    const std::vector<std::vector<const char*>> cases = {
        {"--simulate"},
        {"--simulate", ""},
        {"--simulate", "U", "--sim-state"},
        {"--sim-messages", "m.txt"},
        {"--sim-state", "b.sim"},
    };
    for (const auto& argv : cases) {
        std::string error;
        EXPECT_FALSE(Parse(argv, &error)) << argv.back();
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace zelvo
