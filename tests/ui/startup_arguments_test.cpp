#include "ui/startup_arguments.h"

#include <gtest/gtest.h>

#include <vector>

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

TEST(StartupArguments, OnlyAnArgumentThatIsExactlyDashCSelectsTheEncoder) {
    struct Case {
        std::vector<const char*> argv;
        bool encoder;
    };
    const Case cases[] = {
        {{"zelvo-config", "-c", "fw.bin"}, true},
        {{"zelvo-config", "-#77", "-c"}, true},
        {{"zelvo-config", "go", "fw-c.bin"}, false},
        {{"zelvo-config", "--simulate", "U", "--sim-state", "my-config.bin"}, false},
        {{"zelvo-config", "-c "}, false},
        {{"zelvo-config", "-cfw.bin"}, false},
        {{"zelvo-config", "-C", "fw.bin"}, false},
        {{"zelvo-config", "-#77"}, false},
        {{"zelvo-config"}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsEncoderMode(static_cast<int>(c.argv.size()), c.argv.data()), c.encoder)
            << JoinArguments(static_cast<int>(c.argv.size()), c.argv.data());
    }
}

}  // namespace
}  // namespace zelvo
