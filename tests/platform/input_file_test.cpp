/*
 * Checks ReadInputFile on real files in a temporary folder: which problem and message it gives for
 * paths it must refuse, and which bytes it returns for a file at or over the size limit. Bad
 * inputs sit in a table and run through one loop, while good reads are compared with a generated
 * byte pattern. The refusals need POSIX calls to make a fifo and take permission bits away.
 */
#include "platform/input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace zelvo {
namespace {

using test::TempDir;

struct BadInput {
    const char* name;
    FileProblem problem;
    const char* reason;
};

TEST(ReadInputFile, NamesTheFileAndTheReasonForEveryBadInput) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    test::WriteFileBytes(dir / "empty", {});
    // One byte over the limit of 16 passed in the loop, the smallest size that must be refused.
    test::WriteFileBytes(dir / "long", std::vector<uint8_t>(17, 1));
    // A plain open for reading would block on a fifo without a writer, so a hang here means the
    // file type was checked too late.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    test::WriteFileBytes(dir / "secret", {1, 2, 3});
    ::chmod((dir / "secret").c_str(), 0);

    std::vector<BadInput> cases = {
        {"missing", FileProblem::Missing, "No such file or directory"},
        {"missing/below", FileProblem::Missing, "No such file or directory"},
        {"folder", FileProblem::NotAFile, "Is a directory"},
        {"fifo", FileProblem::NotAFile, "not a regular file"},
        {"empty", FileProblem::Empty, "the file is empty"},
        {"long", FileProblem::TooLarge, "the file is too large (17 bytes, at most 16)"},
    };
    // Root reads every file whatever its permission bits.
    if (::geteuid() != 0) {
        cases.push_back({"secret", FileProblem::NoPermission, "Permission denied"});
    }
    for (const BadInput& bad : cases) {
        SCOPED_TRACE(bad.name);
        const FileReadResult result = ReadInputFile(dir / bad.name, 16);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.problem, bad.problem);
        EXPECT_EQ(result.message, "Cannot read " + (dir / bad.name).string() + ": " + bad.reason);
        EXPECT_TRUE(result.bytes.empty());
    }
    // /dev/null reads as no bytes at all, yet the answer must be NotAFile and not Empty.
    EXPECT_EQ(ReadInputFile("/dev/null", 16).problem, FileProblem::NotAFile);
}

TEST(ReadInputFile, ReadsWholeFilesOrTheStartOfLongOnes) {
    TempDir dir;
    std::vector<uint8_t> large(10000);
    for (size_t i = 0; i < large.size(); ++i) {
        // The cast keeps the low byte: index 37 gives 259, stored as 3.
        large[i] = static_cast<uint8_t>(i * 7);
    }
    test::WriteFileBytes(dir / "large", large);

    // A limit equal to the size still passes; one byte less, at the end of this test, is TooLarge.
    const FileReadResult whole = ReadInputFile(dir / "large", large.size());
    ASSERT_TRUE(whole) << whole.message;
    EXPECT_EQ(whole.bytes, large);
    EXPECT_TRUE(whole.message.empty());

    const FileReadResult start = ReadInputFile(dir / "large", 608, LongFile::TakeStart);
    ASSERT_TRUE(start);
    EXPECT_EQ(start.bytes, std::vector<uint8_t>(large.begin(), large.begin() + 608));

    EXPECT_EQ(ReadInputFile(dir / "large", large.size() - 1).problem, FileProblem::TooLarge);
}

}  // namespace
}  // namespace zelvo
