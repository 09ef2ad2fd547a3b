/*
 * Exercises the scripted and recording forms of the clock, the prompts and the event loop, and the
 * lookup of embedded resources. Each test drives an object directly and then reads back what it
 * kept: the time passed, the questions asked, the timers started or the commands posted. Resources
 * are looked up both in a small table made here and in the one a default-constructed object uses.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/embedded_resources.h"
#include "platform/event_loop.h"
#include "platform/prompts.h"

namespace zelvo {
namespace {

TEST(VirtualClock, SleepAdvancesAtOnceAndWrapsLikeAMillisecondCounter) {
    // The start is 16 below 2^32, so the sleep of 6000 crosses the 32-bit limit: NowMs() then
    // gives 5984, while ElapsedMs() keeps the full sum, start value included.
    VirtualClock clock(0xFFFFFFF0ULL);
    EXPECT_EQ(clock.NowMs(), 0xFFFFFFF0u);
    clock.SleepMs(6000);
    EXPECT_EQ(clock.ElapsedMs(), 0xFFFFFFF0ULL + 6000);
    EXPECT_EQ(clock.NowMs(), static_cast<uint32_t>(0xFFFFFFF0ULL + 6000));
}

TEST(ScriptedPrompts, AnswersInOrderThenDefaultAndRecordsEverything) {
    ScriptedPrompts prompts;
    prompts.QueueAnswer(true);
    prompts.QueueAnswer(false);
    EXPECT_TRUE(prompts.AskYesNo("First?", "One", QuestionDefault::Yes));
    EXPECT_FALSE(prompts.AskYesNo("Second?", "Two", QuestionDefault::No));
    // Both queued answers are used up, so this one is the fallback, which is No until
    // SetDefaultAnswer changes it.
    EXPECT_FALSE(prompts.AskYesNo("Third?", "Three", QuestionDefault::Yes));
    prompts.SetDefaultAnswer(true);
    EXPECT_TRUE(prompts.AskYesNo("Fourth?", "Four", QuestionDefault::No));
    prompts.Notify("Done", "Info");

    // Questions and notices share one history in call order: four questions, then the notice at
    // index 4.
    ASSERT_EQ(prompts.History().size(), 5u);
    EXPECT_EQ(prompts.History()[1].caption, "Two");
    // The default button is recorded, not answered with: the script answers.
    EXPECT_EQ(prompts.History()[1].questionDefault, QuestionDefault::No);
    EXPECT_EQ(prompts.History()[2].questionDefault, QuestionDefault::Yes);
    EXPECT_EQ(prompts.History()[3].questionDefault, QuestionDefault::No);
    EXPECT_EQ(prompts.History()[4].kind, ScriptedPrompts::Kind::Notice);
    EXPECT_EQ(prompts.Texts(),
              (std::vector<std::string>{"First?", "Second?", "Third?", "Fourth?", "Done"}));
}

TEST(ScriptedPrompts, FileDialogsTakeQueuedPathsOrCancel) {
    ScriptedPrompts prompts;
    prompts.QueueFile("a.dat");
    FileDialogSpec spec{"Open Profile", "Profile", "*.dat", ""};
    EXPECT_EQ(prompts.ChooseOpenFile(spec), "a.dat");
    spec.title = "Save Profile";
    // The only queued path went to the open dialog; with the queue empty the save dialog acts as
    // if cancelled.
    EXPECT_EQ(prompts.ChooseSaveFile(spec), std::nullopt);
    EXPECT_EQ(prompts.LastFileDialog().title, "Save Profile");
    EXPECT_EQ(prompts.History()[0].kind, ScriptedPrompts::Kind::OpenFile);
}

TEST(RecordingEventLoop, TimersRunAtLeastAtTheMinimumPeriod) {
    RecordingEventLoop loop;
    loop.StartTimer(504, 1);
    EXPECT_TRUE(loop.IsTimerRunning(504));
    // The period asked for is kept apart from the one in force, which is raised to the minimum.
    EXPECT_EQ(loop.RequestedPeriod(504), 1u);
    EXPECT_EQ(loop.TimerPeriod(504), EventLoop::kMinTimerPeriodMs);
    // Starting a running timer again replaces its period.
    loop.StartTimer(504, 1600);
    EXPECT_EQ(loop.TimerPeriod(504), 1600u);
    loop.StopTimer(504);
    EXPECT_FALSE(loop.IsTimerRunning(504));
    EXPECT_EQ(loop.TimerPeriod(504), 0u);

    loop.PostCommand(20987);
    loop.PostCommand(3);
    // Taking the commands returns them in posting order and empties the list.
    EXPECT_EQ(loop.TakePostedCommands(), (std::vector<uint32_t>{20987, 3}));
    EXPECT_TRUE(loop.PostedCommands().empty());
}

TEST(Resources, EmbeddedTableFindsByIdAndType) {
    static const unsigned char kBytes[] = {1, 2, 3};
    static const EmbeddedResource kTable[] = {{1993, ResourceType::Text, kBytes, 3}};
    const EmbeddedResources resources{std::span<const EmbeddedResource>(kTable)};
    EXPECT_EQ(resources.Find(1993, ResourceType::Text), (std::vector<uint8_t>{1, 2, 3}));
    // Id and type must both match; the right id with another type finds nothing.
    EXPECT_EQ(resources.Find(1993, ResourceType::Data), std::nullopt);
    EXPECT_EQ(resources.Find(19959, ResourceType::Text), std::nullopt);
}

TEST(Resources, BuildRecordIsCompiledIntoTheProgram) {
    const EmbeddedResources resources;
    const auto record = resources.Find(9998, ResourceType::Data);
    // Reading an empty optional below would be undefined, so a lost record has to stop the test
    // here.
    ASSERT_TRUE(record.has_value());
    // Build 17, 2018-01-19 13:07:23 UTC as a Windows file time.
    EXPECT_EQ(*record, (std::vector<uint8_t>{0x11, 0, 0, 0, 0x80, 0xB7, 0xEC, 0x71, 0x26, 0x91,
                                             0xD3, 0x01}));
}

}  // namespace
}  // namespace zelvo
