/*
 * Exercises how a simulated board is kept in a file between runs: the lock that admits one holder
 * at a time, the files that are refused, saving by replacement, and what a load restores. Open
 * reads an existing file into the board and returns a store that holds the lock until it is
 * destroyed; Save writes the board back through it. The tests also call SaveBoardState and
 * LoadBoardState directly, mostly to load a file into a second board of the same preset and look
 * at what was stored. Waits run on virtual clocks, so elapsed times can be compared exactly.
 */
#include "simboard/sim_state_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "devicelink/protocol.h"
#include "platform/replacing_write.h"
#include "simboard/sim_presets.h"
#include "simboard/sim_state_file.h"
#include "support/temp_dir.h"

namespace zelvo::sim {
namespace {

// As the board's constructor takes the clock, the clock must be declared first. A file can only be
// loaded into a board of the preset it was saved from, so a test that reloads one builds its
// second fixture with the same name.
struct StoredBoardFixture {
    explicit StoredBoardFixture(const char* preset) : board(*FindBoardPreset(preset), clock) {}
    VirtualClock clock{0};
    Board board;
};

// A virtual clock that lets a test act while the program waits.
class WatchedClock : public VirtualClock {
  public:
    // Time moves on before the callback runs, so the callback sees the time at the end of the wait
    // and can change things before the waiting code tries again. Without a callback this is a
    // plain virtual sleep; calling an empty std::function would throw.
    void SleepMs(uint32_t ms) override {
        VirtualClock::SleepMs(ms);
        if (onSleep) {
            onSleep(ElapsedMs());
        }
    }
    std::function<void(uint64_t elapsedMs)> onSleep;
};

bool StartsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

// Both stores are opened in this one process, so the lock has to hold between two opens of the
// same process as well as between programs.
TEST(BoardStateStore, ASecondProgramWaitsThenFindsTheBoardBusy) {
    test::TempDir dir;
    const std::filesystem::path file = dir / "board.sim";
    StoredBoardFixture first("R");
    StoredBoardFixture second("R");
    WatchedClock clock;
    std::string error;
    auto holder = BoardStateStore::Open(first.board, file, clock, &error);
    ASSERT_TRUE(holder) << error;
    EXPECT_TRUE(std::filesystem::exists(BoardStateLockPath(file)));

    EXPECT_FALSE(BoardStateStore::Open(second.board, file, clock, &error));
    EXPECT_TRUE(StartsWith(error, "simulated board busy: ")) << error;
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    // It waited the whole time, and not much longer.
    EXPECT_GE(clock.ElapsedMs(), kBoardBusyWaitMs);
    // The wait is made of polling sleeps, so it may overrun the limit, but by less than one poll.
    EXPECT_LT(clock.ElapsedMs(), kBoardBusyWaitMs + kBoardBusyPollMs);

    // The holder ends a second into the next wait: the waiting program goes on then.
    const uint64_t startMs = clock.ElapsedMs();
    // Times are taken from startMs because the clock still carries the first wait. The lock is
    // freed inside the sleep that reaches 1000 ms, and the attempt right after it succeeds, hence
    // the exact 1000 below.
    clock.onSleep = [&](uint64_t elapsedMs) {
        if (elapsedMs - startMs >= 1000) {
            holder.reset();
        }
    };
    // The refused Open left its message here, which would otherwise be printed if the next one
    // failed.
    error.clear();
    EXPECT_TRUE(BoardStateStore::Open(second.board, file, clock, &error)) << error;
    EXPECT_EQ(clock.ElapsedMs() - startMs, 1000u);
}

TEST(BoardStateStore, StateFilesThatCannotBeTakenIn) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    test::WriteFileBytes(dir / "empty.sim", {});
    test::WriteFileBytes(dir / "text.sim", {'h', 'e', 'l', 'l', 'o'});
    test::WriteFileBytes(dir / "huge.sim", {1});
    // Growing the file by resizing avoids writing the data: 9 * 1024 * 1024 is 9437184 bytes,
    // above the limit of 8388608 that the message quotes.
    std::filesystem::resize_file(dir / "huge.sim", 9 * 1024 * 1024);
    // Opening a fifo for reading normally blocks until a writer comes, and none comes here, so a
    // store that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo.sim").c_str(), 0600), 0);
    {
        // Every case below opens its file with an R board, so this sound file of a U board is
        // refused for its preset alone.
        StoredBoardFixture u("U");
        std::string error;
        ASSERT_TRUE(SaveBoardState(u.board, dir / "u.sim", &error)) << error;
    }
    test::WriteFileBytes(dir / "secret.sim", {1, 2, 3});
    ::chmod((dir / "secret.sim").c_str(), 0);

    struct Case {
        const char* name;
        std::string message;
    };
    const auto path = [&dir](const char* name) { return (dir / name).string(); };
    // The case without a folder names the lock file and not the state file, since a missing state
    // file by itself is allowed, as the end of this test shows.
    std::vector<Case> cases = {
        {"folder", "Cannot read " + path("folder") + ": Is a directory"},
        {"empty.sim", "Cannot read " + path("empty.sim") + ": the file is empty"},
        {"huge.sim", "Cannot read " + path("huge.sim") +
                         ": the file is too large (9437184 bytes, at most 8388608)"},
        {"fifo.sim", "Cannot read " + path("fifo.sim") + ": not a regular file"},
        {"text.sim", path("text.sim") + " is not a simulated board's state"},
        {"u.sim", path("u.sim") + " holds a board of preset U"},
        {"no-folder/board.sim",
         "Cannot lock " + path("no-folder/board.sim.lock") + ": No such file or directory"},
    };
    // Root reads every file whatever its permission bits.
    if (::geteuid() != 0) {
        cases.push_back(
            {"secret.sim", "Cannot read " + path("secret.sim") + ": Permission denied"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new board and a new clock for each case keep one refusal from affecting the next, and
        // make the elapsed time that of this Open alone.
        StoredBoardFixture f("R");
        VirtualClock clock;
        std::string error;
        EXPECT_FALSE(BoardStateStore::Open(f.board, dir / c.name, clock, &error));
        EXPECT_EQ(error, c.message);
        // Refused at once, not after the wait for a busy board.
        EXPECT_EQ(clock.ElapsedMs(), 0u);
    }

    // A missing file is a board fresh from the factory, saved at the end.
    StoredBoardFixture f("R");
    VirtualClock clock;
    std::string error;
    auto store = BoardStateStore::Open(f.board, dir / "new.sim", clock, &error);
    ASSERT_TRUE(store) << error;
    // Open alone creates no state file; only the Save below does.
    EXPECT_FALSE(std::filesystem::exists(dir / "new.sim"));
    ASSERT_TRUE(store->Save(&error)) << error;
    StoredBoardFixture g("R");
    EXPECT_TRUE(LoadBoardState(g.board, dir / "new.sim", &error)) << error;
}

TEST(BoardStateStore, ASaveReplacesTheFileWholeOrNotAtAll) {
    test::TempDir dir;
    const std::filesystem::path file = dir / "board.sim";
    StoredBoardFixture f("U4");
    VirtualClock clock;
    std::string error;
    auto store = BoardStateStore::Open(f.board, file, clock, &error);
    ASSERT_TRUE(store) << error;
    f.board.PinMemory()[7] = 1;
    ASSERT_TRUE(store->Save(&error)) << error;
    const std::vector<uint8_t> saved = test::ReadFileBytes(file);

    // A save that cannot finish leaves the last good state as it was, and nothing beside it.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    // The board must differ from what was last saved, or Save would have nothing to write and
    // would succeed without touching the file.
    f.board.PinMemory()[7] = 2;
    EXPECT_FALSE(store->Save(&error));
    EXPECT_TRUE(StartsWith(error, "Cannot write ")) << error;
    EXPECT_EQ(test::ReadFileBytes(file), saved);
    StoredBoardFixture g("U4");
    ASSERT_TRUE(LoadBoardState(g.board, file, &error)) << error;
    EXPECT_EQ(g.board.PinMemory()[7], 1);
    // A temporary file left behind by the failed save would show up in this listing.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "board.sim" || name == "board.sim.lock") << name;
    }
}

// The inode number serves as the file's identity: it stays the same when nothing is written and
// changes when another file takes over the name. A failed stat is recorded as a test failure and
// gives 0, as info starts zeroed.
ino_t InodeOf(const std::filesystem::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info.st_ino;
}

TEST(BoardStateStore, AnUnchangedBoardIsNotWrittenAgain) {
    test::TempDir dir;
    const std::filesystem::path file = dir / "board.sim";
    StoredBoardFixture f("R");
    std::string error;
    ASSERT_TRUE(SaveBoardState(f.board, file, &error)) << error;
    VirtualClock clock;
    auto store = BoardStateStore::Open(f.board, file, clock, &error);
    ASSERT_TRUE(store) << error;
    const ino_t loaded = InodeOf(file);
    // What Open loaded counts as already saved, so this Save has nothing to do.
    ASSERT_TRUE(store->Save(&error)) << error;
    EXPECT_EQ(InodeOf(file), loaded);  // a save replaces the file, so the same one was kept

    f.board.PinMemory()[3] = 9;
    ASSERT_TRUE(store->Save(&error)) << error;
    const ino_t changed = InodeOf(file);
    // The old file still exists while its replacement is written, so the new one cannot have been
    // given the same inode number.
    EXPECT_NE(changed, loaded);
    // This save shows that the comparison is with the last save, not just with what Open loaded:
    // the board still differs from the loaded state.
    ASSERT_TRUE(store->Save(&error)) << error;
    EXPECT_EQ(InodeOf(file), changed);
    StoredBoardFixture g("R");
    ASSERT_TRUE(LoadBoardState(g.board, file, &error)) << error;
    EXPECT_EQ(g.board.PinMemory()[3], 9);
}

TEST(BoardStateStore, TheLoadersVerdictOutlivesTheRun) {
    test::TempDir dir;
    StoredBoardFixture f("R");
    // The two values are runs and changed, in that order. An application that does not run is the
    // opposite of what a factory board reports, so the value must have come from the file.
    f.board.GetBootloader().RestoreVerdict({false, true});
    std::string error;
    ASSERT_TRUE(SaveBoardState(f.board, dir / "board.sim", &error)) << error;
    StoredBoardFixture g("R");
    ASSERT_TRUE(LoadBoardState(g.board, dir / "board.sim", &error)) << error;
    EXPECT_FALSE(g.board.GetBootloader().GetVerdict().runs);
    EXPECT_TRUE(g.board.GetBootloader().GetVerdict().changed);

    // A file of the first format has no verdict: its board runs what its flash holds.
    std::vector<uint8_t> bytes = test::ReadFileBytes(dir / "board.sim");
    // Byte 4 holds the format number and the last byte holds the verdict, so setting the one to 1
    // and dropping the other gives a file of the first format.
    bytes[4] = 1;
    bytes.pop_back();
    test::WriteFileBytes(dir / "old.sim", bytes);
    StoredBoardFixture h("R");
    // Set to not running beforehand, so that ApplicationRuns can only turn true through the load.
    h.board.GetBootloader().RestoreVerdict({false, false});
    ASSERT_TRUE(LoadBoardState(h.board, dir / "old.sim", &error)) << error;
    EXPECT_TRUE(h.board.GetBootloader().ApplicationRuns());

    // A verdict with bits this program does not know is damage, not a verdict.
    bytes = test::ReadFileBytes(dir / "board.sim");
    // Only the top bit is added; the known bits keep their values, so the refusal is due to the
    // unknown bit. That verdict says the application does not run, so the last check also shows
    // that a refused file leaves the board's verdict alone.
    bytes.back() |= 0x80;
    test::WriteFileBytes(dir / "odd.sim", bytes);
    EXPECT_FALSE(LoadBoardState(h.board, dir / "odd.sim", &error));
    EXPECT_NE(error.find("is damaged"), std::string::npos) << error;
    EXPECT_TRUE(h.board.GetBootloader().ApplicationRuns());
}

TEST(BoardStateStore, ABoardWhoseCableWasPulledIsSavedAsItWillStartAgain) {
    test::TempDir dir;
    const std::filesystem::path file = dir / "board.sim";
    StoredBoardFixture f("R");
    VirtualClock clock;
    std::string error;
    auto store = BoardStateStore::Open(f.board, file, clock, &error);
    ASSERT_TRUE(store) << error;
    // Half-way through an upload: in update mode, with a page of the application erased.
    Bootloader& loader = f.board.GetBootloader();
    f.board.SetUpdateMode(true);
    ASSERT_TRUE(f.board.GetMemory().EraseFlashPage(loader.AreaBegin() + kFlashPageBytes));
    // The page was erased directly in memory, so the loader is told of the change here, with the
    // same address and size. It is the second page of the loader's area.
    loader.FlashChanged(loader.AreaBegin() + kFlashPageBytes, kFlashPageBytes);
    const std::vector<uint8_t> flash = f.board.GetMemory().FlashBytes(0);

    // On the bus, the board is kept as it is.
    ASSERT_TRUE(store->Save(&error)) << error;
    StoredBoardFixture kept("R");
    ASSERT_TRUE(LoadBoardState(kept.board, file, &error)) << error;
    EXPECT_TRUE(kept.board.UpdateMode());
    EXPECT_TRUE(kept.board.GetBootloader().GetVerdict().changed);

    f.board.Unplug();
    // Unplugging changes what is saved, though not the flash: update mode is off, and the verdict
    // becomes not running and unchanged, because the application still lacks its erased page.
    ASSERT_TRUE(store->Save(&error)) << error;
    StoredBoardFixture next("R");
    ASSERT_TRUE(LoadBoardState(next.board, file, &error)) << error;
    EXPECT_FALSE(next.board.UpdateMode());
    EXPECT_EQ(next.board.GetMemory().FlashBytes(0), flash);
    EXPECT_FALSE(next.board.GetBootloader().GetVerdict().runs);
    EXPECT_FALSE(next.board.GetBootloader().GetVerdict().changed);
}

}  // namespace
}  // namespace zelvo::sim
