/*
 * Checks how a program argument list is turned into simulation options: what is read, what keeps
 * its default, and which lists are refused with a message. Each list goes through Parse, and the
 * test then looks either at the options it returns or at the empty optional together with the
 * error text. A test that expects success streams that text into its assertion, so a refusal
 * explains itself.
 */
#include "ui/simulation_options.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zelvo {
namespace {

// Takes the list by value, so the program name can go in front without changing the caller's copy:
// {"-#"} arrives as two arguments, "zelvo-config" and "-#". Unlike main's array this one has no
// null pointer at its end, so the parser must stop at argc.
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
    EXPECT_EQ(options->stateFiles, std::vector<std::string>{"b.sim"});
    EXPECT_EQ(options->messagesFile, "m.txt");

    // Neither option was given, so these are the defaults.
    EXPECT_EQ(options->latencyMs, 0u);
    EXPECT_FALSE(options->realTime);

    // One state file for each board, in the order given.
    const auto two =
        Parse({"--simulate", "U,R", "--sim-state", "u.sim", "--sim-state", "r.sim"}, &error);
    ASSERT_TRUE(two) << error;
    EXPECT_EQ(two->preset, "U,R");
    EXPECT_EQ(two->stateFiles, (std::vector<std::string>{"u.sim", "r.sim"}));

    // A list without simulation options succeeds with an empty preset; the empty optional is kept
    // for refused lists.
    const auto none = Parse({"-#"}, &error);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->preset.empty());
}

TEST(SimulationOptions, ReadsTheLatencyTheUnplugAndTheRealTimeFlag) {
    std::string error;
    const auto options = Parse(
        {"--sim-real-time", "--simulate", "none", "--sim-latency", "12", "--sim-unplug", "30"},
        &error);
    ASSERT_TRUE(options) << error;
    // "none" counts as a value of --simulate, so the options that need one are accepted beside it.
    EXPECT_EQ(options->preset, kNoSimulatedBoard);
    EXPECT_EQ(options->latencyMs, 12u);
    EXPECT_EQ(options->unplugBeforeReport, 30u);
    EXPECT_TRUE(options->realTime);

    const auto plain = Parse({"--simulate", "U"}, &error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->unplugBeforeReport, 0u);
    EXPECT_EQ(plain->droppedWriteReport, 0u);
    EXPECT_FALSE(plain->noAccess);
}

// The faults zelvo-cli's simulated boards take.
TEST(SimulationOptions, ReadsTheDroppedWriteAndTheRefusedOpen) {
    std::string error;
    const auto options =
        Parse({"--sim-no-access", "--simulate", "R", "--sim-drop-write", "5"}, &error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->droppedWriteReport, 5u);
    EXPECT_TRUE(options->noAccess);
}

// Without "--simulate", the message names the simulation option that needs it.
TEST(SimulationOptions, NamesTheFirstOptionThatNeedsABoard) {
    // The second list has --sim-no-access ahead of --sim-unplug, and the message names the earlier
    // one.
    const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
        {{"--sim-drop-write", "3"}, "--sim-drop-write needs --simulate"},
        {{"-#", "--sim-no-access", "--sim-unplug", "3"}, "--sim-no-access needs --simulate"},
        {{"--sim-state", "b.sim", "--sim-real-time"}, "--sim-state needs --simulate"},
    };
    for (const auto& [argv, message] : cases) {
        std::string error;
        EXPECT_FALSE(Parse(argv, &error));
        EXPECT_EQ(error, message);
    }
}

TEST(SimulationOptions, RejectsMissingOrBadValuesAndSimulationOptionsWithoutABoard) {
    // A number must fill its whole argument, so "1ms", "3rd" and "5th" fail; 99999999999 is above
    // 4294967295, the largest 32-bit value. --sim-unplug refuses 0 as well.
    const std::vector<std::vector<const char*>> cases = {
        {"--simulate"},
        {"--simulate", ""},
        {"--simulate", "U", "--sim-state"},
        {"--sim-messages", "m.txt"},
        {"--sim-state", "b.sim"},
        {"--simulate", "U", "--sim-latency"},
        {"--simulate", "U", "--sim-latency", "-1"},
        {"--simulate", "U", "--sim-latency", "1ms"},
        {"--simulate", "U", "--sim-latency", "99999999999"},
        {"--sim-latency", "1"},
        {"--sim-real-time"},
        {"--simulate", "U", "--sim-unplug"},
        {"--simulate", "U", "--sim-unplug", "0"},
        {"--simulate", "U", "--sim-unplug", "-3"},
        {"--simulate", "U", "--sim-unplug", "3rd"},
        {"--sim-unplug", "3"},
        {"--simulate", "U", "--sim-drop-write"},
        {"--simulate", "U", "--sim-drop-write", "-1"},
        {"--simulate", "U", "--sim-drop-write", "5th"},
        {"--sim-drop-write", "5"},
        {"--sim-no-access"},
    };
    for (const auto& argv : cases) {
        std::string error;
        // back() needs a non-empty list, so a new case must hold at least one argument.
        EXPECT_FALSE(Parse(argv, &error)) << argv.back();
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace zelvo
