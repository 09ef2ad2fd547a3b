// Which standard streams a window program points at the console it attaches to.
#include <gtest/gtest.h>

#include "platform/console.h"

namespace zelvo {
namespace {

using Kind = StreamHandleKind;

TEST(ParentConsole, OnlyStreamsWithoutAValidHandleGoToTheConsole) {
    struct Case {
        Kind output;
        Kind error;
        StandardStreams expected;
    };
    const Case cases[] = {
        // Started from a console without redirection: both streams print there.
        {Kind::Missing, Kind::Missing, {true, true}},
        // "zelvo-config -c x > out.txt": the file keeps the output, errors reach the console.
        {Kind::File, Kind::Missing, {false, true}},
        {Kind::Missing, Kind::Pipe, {true, false}},
        // A handle the system does not know is as good as none.
        {Kind::Unusable, Kind::Device, {true, false}},
        {Kind::Console, Kind::Unusable, {false, true}},
        // Both redirected, or a console handed over: nothing to attach.
        {Kind::Pipe, Kind::File, {false, false}},
        {Kind::Console, Kind::Console, {false, false}},
        {Kind::Device, Kind::Device, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "output " << static_cast<int>(c.output) << ", error "
                                        << static_cast<int>(c.error));
        const StandardStreams streams = StreamsNeedingConsole(c.output, c.error);
        EXPECT_EQ(streams, c.expected);
        EXPECT_EQ(streams.Any(), c.expected.output || c.expected.error);
    }
}

}  // namespace
}  // namespace zelvo
