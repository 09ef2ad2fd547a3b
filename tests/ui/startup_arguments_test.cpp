#include "ui/startup_arguments.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

TEST(StartupArguments, JoinedWithSingleBlanksWithoutProgramName) {
    const char* argv[] = {"zelvo-config", "-c", "my", "file.bin"};
    EXPECT_EQ(JoinArguments(4, argv), "-c my file.bin");
    const char* none[] = {"zelvo-config"};
    EXPECT_EQ(JoinArguments(1, none), "");
    const char* empty[] = {"zelvo-config", "-c", "", "x"};
    EXPECT_EQ(JoinArguments(4, empty), "-c  x");
}

TEST(StartupArguments, DashCAnywhereSelectsEncoder) {
    EXPECT_TRUE(IsEncoderMode("-c fw.bin"));
    EXPECT_TRUE(IsEncoderMode("fw-c.bin"));
    EXPECT_TRUE(IsEncoderMode("-#77 -c"));
    EXPECT_FALSE(IsEncoderMode("-#77"));
    EXPECT_FALSE(IsEncoderMode("-C fw.bin"));
    EXPECT_FALSE(IsEncoderMode(""));
}

}  // namespace
}  // namespace zelvo
