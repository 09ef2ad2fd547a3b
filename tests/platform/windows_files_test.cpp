// Files on Windows: names with characters outside the local code page, the replace call, the
// read-only attribute and whole-file locks.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "devicelink/board_identity.h"
#include "platform/file_lock.h"
#include "platform/file_names.h"
#include "platform/input_file.h"
#include "platform/replacing_write.h"
#include "settings/profile_file.h"
#include "settings/profile_sets.h"
#include "settings/recording_controls.h"
#include "support/temp_dir.h"

namespace zelvo {
namespace {

using test::ListTree;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// "Données été" and a Greek word: neither fits one Windows code page with the other.
const std::string kFolder =
    "Donn\xC3\xA9\x65s \xC3\xA9t\xC3\xA9 \xCE\xB1\xCE\xB5\xCF\x81\xCE\xB1\xCF\x82";

// Comparing against a spelled-out wide string matters because the round trip alone would also pass
// if both conversions were wrong in matching ways. The UTF-8 pair C3 A9, for instance, must become
// the single unit 00E9.
TEST(WindowsFiles, Utf8NamesReachTheSystemUnchanged) {
    const std::filesystem::path path = PathFromUtf8(kFolder);
    EXPECT_EQ(path.wstring(), L"Donn\u00E9es \u00E9t\u00E9 \u03B1\u03B5\u03C1\u03B1\u03C2");
    EXPECT_EQ(Utf8FromPath(path), kFolder);
}

TEST(WindowsFiles, ReplacingWriteCreatesReplacesAndRefuses) {
    const TempDir dir;
    const std::filesystem::path folder = dir.Path() / PathFromUtf8(kFolder);
    std::filesystem::create_directory(folder);
    const std::filesystem::path file = folder / PathFromUtf8("profil \xC3\xBC.dat");
    const std::vector<uint8_t> first = {1, 2, 3};
    const std::vector<uint8_t> second = {4, 5, 6, 7};

    std::string error;
    // Starts as true so that the false expected below can only come from the call having set it.
    bool exists = true;
    ASSERT_TRUE(CanReplaceFile(file, &error, &exists)) << error;
    EXPECT_FALSE(exists);
    ASSERT_TRUE(WriteFileReplacing(file, first, &error)) << error;
    EXPECT_EQ(ReadFileBytes(file), first);
    // The second content is one byte longer than the first, so a replace that kept the old length
    // or the old bytes would show in the comparison.
    ASSERT_TRUE(WriteFileReplacing(file, second, &error)) << error;
    EXPECT_EQ(ReadFileBytes(file), second);
    // No temporary file is left behind.
    EXPECT_EQ(ListTree(folder), std::vector<std::string>{"profil \xC3\xBC.dat"});

    // A read-only file is the user's to keep; a folder is no file.
    ASSERT_NE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY), 0);
    // The third argument is left out here, so a caller that needs just the yes or no can omit it.
    EXPECT_FALSE(CanReplaceFile(file, &error));
    EXPECT_FALSE(WriteFileReplacing(file, first, &error));
    EXPECT_EQ(error, "Cannot write " + Utf8FromPath(file) + ": File is read-only");
    // A refused write must leave the four bytes of the second write in place, not an emptied or
    // half-written file.
    EXPECT_EQ(ReadFileBytes(file), second);
    ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    // The target is the folder itself, and the listing below then shows that the refusal neither
    // touched its content nor left a temporary file in it.
    EXPECT_FALSE(WriteFileReplacing(folder, first, &error));
    EXPECT_EQ(error, "Cannot write " + Utf8FromPath(folder) + ": Is a directory");
    EXPECT_EQ(ListTree(folder), std::vector<std::string>{"profil \xC3\xBC.dat"});
}

TEST(WindowsFiles, ARelativeNameIsReplacedInTheWorkingFolder) {
    const TempDir dir;
    // The working folder belongs to the whole process. It is put back before the first check, so a
    // failing check cannot leave later tests in the temporary folder, which Windows would also
    // refuse to delete while it is current.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    std::string error;
    // A bare file name has an empty parent path, so a write that builds its temporary name from
    // the parent has to cope with that. The first call creates the file and the second replaces
    // it.
    const bool created = WriteFileReplacing("x.dat", std::vector<uint8_t>{1}, &error);
    const bool replaced = WriteFileReplacing("x.dat", std::vector<uint8_t>{2}, &error);
    std::filesystem::current_path(before);
    EXPECT_TRUE(created);
    EXPECT_TRUE(replaced) << error;
    EXPECT_EQ(ReadFileBytes(dir / "x.dat"), std::vector<uint8_t>{2});
}

TEST(WindowsFiles, InputFilesNameTheProblem) {
    const TempDir dir;
    const std::filesystem::path folder = dir.Path() / PathFromUtf8(kFolder);
    std::filesystem::create_directory(folder);
    WriteFileBytes(folder / "empty.dat", {});
    WriteFileBytes(folder / "long.dat", std::vector<uint8_t>(11, 0x55));
    WriteFileBytes(folder / "ok.dat", {9, 8, 7});

    // One unreadable input: the problem code expected and how the reason after the common prefix
    // must begin.
    struct Case {
        std::filesystem::path path;
        FileProblem problem;
        std::string reasonStart;
    };
    const std::vector<Case> cases = {
        {folder / "missing.dat", FileProblem::Missing, ""},
        {folder, FileProblem::NotAFile, "Is a directory"},
        {folder / "empty.dat", FileProblem::Empty, "the file is empty"},
        {folder / "long.dat", FileProblem::TooLarge,
         "the file is too large (11 bytes, at most 10)"},
    };
    for (const Case& c : cases) {
        // The limit is 10 bytes, so the 11-byte file is the smallest one that is too large.
        const FileReadResult read = ReadInputFile(c.path, 10);
        EXPECT_EQ(read.problem, c.problem) << Utf8FromPath(c.path);
        const std::string prefix = "Cannot read " + Utf8FromPath(c.path) + ": ";
        // Just the start of the message is compared, which leaves room for system wording after
        // it. A message shorter than the expected start gives a shorter substring and fails the
        // comparison.
        EXPECT_EQ(read.message.substr(0, prefix.size() + c.reasonStart.size()),
                  prefix + c.reasonStart);
        // The missing file has an empty expected reason, so the check above proves no more than
        // the prefix for it. This one demands that some reason follows.
        EXPECT_GT(read.message.size(), prefix.size());
    }
    const FileReadResult ok = ReadInputFile(folder / "ok.dat", 10);
    ASSERT_TRUE(ok) << ok.message;
    EXPECT_EQ(ok.bytes, (std::vector<uint8_t>{9, 8, 7}));
}

TEST(WindowsFiles, AFileLockExcludesASecondHolderUntilReleased) {
    const TempDir dir;
    const std::filesystem::path path = dir.Path() / PathFromUtf8(kFolder + ".lock");
    std::string error;
    // Both holders live in one process, so the exclusion has to work between two lock objects and
    // not just between programs.
    FileLock first;
    FileLock second;
    ASSERT_EQ(first.TryLock(path, &error), FileLock::Attempt::Taken) << error;
    EXPECT_EQ(second.TryLock(path, &error), FileLock::Attempt::Busy);
    first.Unlock();
    // The earlier Busy result must leave the second object able to try again.
    EXPECT_EQ(second.TryLock(path, &error), FileLock::Attempt::Taken) << error;
}

TEST(WindowsFiles, AProfileSavedInAFolderNamedInAnyLanguageOpensAgain) {
    const TempDir dir;
    const std::filesystem::path folder = dir.Path() / PathFromUtf8(kFolder);
    std::filesystem::create_directory(folder);
    // The name has no extension, so the save has to add one. The open further down passes the name
    // with ".dat" already on it.
    const std::string name = Utf8FromPath(folder / PathFromUtf8("profil \xC3\xBC"));

    ProfileBank bank;
    test::RecordingControls controls;
    for (int set = 0; set < kProfileSetCount; ++set) {
        PrepareProfileSet(bank, set, controls);
    }
    // A marker value in Set #1. It is cleared after the save, so finding 1234 again at the end
    // proves that it came from the file.
    bank.slots[0][24] = 1234;
    ScriptedPrompts prompts;
    prompts.QueueFile(name);
    ASSERT_EQ(SaveProfileFile(bank, BoardIdentity{}, {}, prompts), ProfileFileOutcome::Saved);
    EXPECT_EQ(ListTree(folder), std::vector<std::string>{"profil \xC3\xBC.dat"});

    bank.slots[0][24] = 0;
    prompts.QueueFile(name + ".dat");
    // The open asks before it overwrites the set on screen, so the yes must be queued before the
    // call.
    prompts.QueueAnswer(true);
    ASSERT_EQ(OpenProfileFile(bank, controls, prompts), ProfileFileOutcome::Loaded);
    EXPECT_EQ(bank.slots[0][24], 1234);
}

}  // namespace
}  // namespace zelvo
