// Files the programs are given on the command line: every one that cannot be read is named with
// the reason and ends the program with a non-zero code; `read -o` replaces only what may be
// replaced, through links, keeping permission bits, or writes to standard output.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace zelvo {
namespace {

using test::CliRun;
using test::ListTree;
using test::ReadFileBytes;
using test::RunCli;
using test::RunProgram;
using test::TempDir;
using test::WriteFileBytes;

struct FileInput {
    const char* program;
    std::string before;  // the arguments before the file's name
    std::string after;
    int status;
    const char* emptyMessage;  // what an empty file gives, when not the reader's own words
    const char* prefix;        // what the program puts before its messages
};

const FileInput kInputs[] = {
    {"zelvo-cli", "show", "", 1, nullptr, ""},
    // An empty profile file has no header: the window's notice says it is not a profile file.
    {"zelvo-cli", "--simulate R write", "--yes", 1, "File Error: Not a Vantrix Profile file!", ""},
    {"zelvo-cli", "--simulate U update-firmware --image", "--yes", 1, nullptr, ""},
    {"zelvo-config", "--simulate U --sim-messages", "", 2, nullptr, "zelvo-config: "},
};

std::string Describe(const FileInput& input, const std::string& file) {
    return std::string(input.program) + " " + input.before + " " + file + " " + input.after;
}

CliRun RunWithFile(const TempDir& dir, const FileInput& input, const std::string& file,
                   const std::string& launcher = "") {
    return RunProgram(dir, input.program, input.before + " " + file + " " + input.after, "",
                      launcher);
}

TEST(FileInputs, MissingFoldersAndEmptyFilesAreNamedWithTheReason) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    WriteFileBytes(dir / "empty.dat", {});
    const struct {
        const char* file;
        const char* reason;
    } problems[] = {
        {"missing.dat", "No such file or directory"},
        {"folder", "Is a directory"},
        {"empty.dat", "the file is empty"},
    };
    for (const FileInput& input : kInputs) {
        for (const auto& problem : problems) {
            SCOPED_TRACE(Describe(input, problem.file));
            const CliRun run = RunWithFile(dir, input, problem.file);
            EXPECT_EQ(run.status, input.status);
            const bool empty = std::string(problem.file) == "empty.dat";
            const std::string message =
                empty && input.emptyMessage != nullptr
                    ? input.emptyMessage
                    : std::string("Cannot read ") + problem.file + ": " + problem.reason;
            EXPECT_NE(run.err.find(input.prefix + message + "\n"), std::string::npos) << run.err;
        }
    }
}

TEST(FileInputs, AFileTheUserMayNotReadIsNamed) {
    const std::optional<std::string> launcher = test::UnprivilegedLauncher();
    if (!launcher) {
        GTEST_SKIP() << "running as root without setpriv: every file is readable";
    }
    TempDir dir;
    // Only the file's own permission bits may stand in the way.
    ::chmod(dir.Path().c_str(), 0755);
    WriteFileBytes(dir / "secret.dat", std::vector<uint8_t>(128, 'V'));
    ::chmod((dir / "secret.dat").c_str(), 0);
    for (const FileInput& input : kInputs) {
        SCOPED_TRACE(Describe(input, "secret.dat"));
        const CliRun run = RunWithFile(dir, input, "secret.dat", *launcher);
        EXPECT_EQ(run.status, input.status);
        EXPECT_NE(
            run.err.find(std::string(input.prefix) + "Cannot read secret.dat: Permission denied\n"),
            std::string::npos)
            << run.err;
    }
}

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(ReadOutput, ReplacesOnlyWhatItMayAndKeepsLinksAndPermissionBits) {
    TempDir dir;
    // A board with settings: one without keeps a file that is there as it is.
    const std::string board = "--simulate R --sim-state r.sim ";
    ASSERT_EQ(RunCli(dir, "--no-backup " + board + "set lock-position=-20 --yes").status, 0);
    const CliRun first = RunCli(dir, board + "read -o ref.dat");
    ASSERT_EQ(first.status, 0) << first.err;
    const std::vector<uint8_t> profiles = ReadFileBytes(dir / "ref.dat");
    ASSERT_FALSE(profiles.empty());

    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    const std::vector<uint8_t> mine = {'m', 'i', 'n', 'e'};
    WriteFileBytes(dir / "real.dat", old);
    std::filesystem::create_symlink("real.dat", dir / "link.dat");
    std::filesystem::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    WriteFileBytes(dir / "locked.dat", old);
    ::chmod((dir / "locked.dat").c_str(), 0444);
    WriteFileBytes(dir / "kept.dat", old);
    ::chmod((dir / "kept.dat").c_str(), 0640);
    WriteFileBytes(dir / "kept.dat.tmp", mine);
    const std::vector<std::string> before = ListTree(dir.Path());

    const struct {
        const char* file;
        std::string refusal;  // empty: written
    } cases[] = {
        {"link.dat", ""},
        {"kept.dat", ""},
        {"folder", "Is a directory"},
        {"fifo", "Not a regular file"},
        // Root passes the permission check; the missing write bits still refuse the file.
        {"locked.dat", ::geteuid() == 0 ? "File is read-only" : "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const CliRun run = RunCli(dir, board + "read -o " + c.file);
        if (c.refusal.empty()) {
            EXPECT_EQ(run.status, 0) << run.err;
        } else {
            // Refused before the board is read: the reason is all there is to say.
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, std::string("Cannot write ") + c.file + ": " + c.refusal + "\n");
            EXPECT_EQ(run.out, "");
        }
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.dat"));
    EXPECT_EQ(ReadFileBytes(dir / "real.dat"), profiles);
    EXPECT_EQ(ReadFileBytes(dir / "kept.dat"), profiles);
    EXPECT_EQ(ModeOf(dir / "kept.dat"), 0640u);
    EXPECT_EQ(ReadFileBytes(dir / "kept.dat.tmp"), mine);
    EXPECT_EQ(ReadFileBytes(dir / "locked.dat"), old);
    EXPECT_EQ(ModeOf(dir / "locked.dat"), 0444u);
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
    EXPECT_EQ(ListTree(dir.Path()), before);
}

TEST(ReadOutput, DashWritesTheProfileFileToStandardOutputAndNothingElse) {
    TempDir dir;
    ASSERT_EQ(RunCli(dir, "--simulate R read -o ref.dat").status, 0);
    const std::vector<uint8_t> profiles = ReadFileBytes(dir / "ref.dat");

    const CliRun run = RunCli(dir, "--simulate R read -o -");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::vector<uint8_t>(run.out.begin(), run.out.end()), profiles);
    // What the read found goes to standard error instead.
    EXPECT_NE(run.err.find("status: "), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "-"));

    const CliRun one = RunCli(dir, "--simulate R read -o - --set 2");
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.out.size(), 48u + 80u);
}

}  // namespace
}  // namespace zelvo
