/*
 * Checks WriteFileReplacing and CanReplaceFile on real files: where a write lands through symbolic
 * links, what is refused and with which message, which permission bits the result has, and what a
 * failed write leaves behind. The tests build their own temporary folders and compare full
 * listings, so that a stray temporary file or a lost link is noticed. kOld is the content in place
 * before a write and kNew the content written.
 */
#include "platform/replacing_write.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace zelvo {
namespace {

using test::ListTree;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

const std::vector<uint8_t> kOld = {'o', 'l', 'd'};
const std::vector<uint8_t> kNew = {'n', 'e', 'w', ' ', 'b', 'y', 't', 'e', 's'};

// lstat looks at the path itself and does not follow a link. The mask drops the file type and
// keeps the permission, set-id and sticky bits.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// The umask can only be read by setting it, so it is 0 for a moment and then put back. It belongs
// to the whole process: a file created by another thread in between would get wider permissions.
mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

struct Link {
    const char* name;
    const char* target;  // "@" at the start stands for the test's folder
};

TEST(WriteFileReplacing, FollowsLinksAndReplacesTheFileAtTheirEnd) {
    const struct {
        const char* what;
        std::vector<Link> links;
        const char* written;
        const char* lands;
    } cases[] = {
        {"relative link", {{"l.dat", "real.dat"}}, "l.dat", "real.dat"},
        {"chain through folders, relative to each link",
         {{"a/l1", "../b/real.dat"}, {"l2", "a/l1"}},
         "l2",
         "b/real.dat"},
        {"absolute link", {{"a/abs", "@/b/real.dat"}}, "a/abs", "b/real.dat"},
        {"link to a file not there yet", {{"d.dat", "b/new.dat"}}, "d.dat", "b/new.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so links and files of an earlier case cannot change the
        // listing.
        TempDir dir;
        std::filesystem::create_directory(dir / "a");
        std::filesystem::create_directory(dir / "b");
        WriteFileBytes(dir / "real.dat", kOld);
        WriteFileBytes(dir / "b/real.dat", kOld);
        for (const Link& link : c.links) {
            std::string target = link.target;
            // The folder's path is known only now, so the table marks it: "@/b/real.dat" becomes
            // that path followed by "/b/real.dat". front() needs a target that is not empty.
            if (target.front() == '@') {
                target = dir.Path().string() + target.substr(1);
            }
            // The target is stored as written and is resolved from the link's own folder: a/l1
            // holding "../b/real.dat" ends at b/real.dat.
            std::filesystem::create_symlink(target, dir / link.name);
        }
        std::vector<std::string> expected = ListTree(dir.Path());
        // The landing file joins the listing taken before the write. For b/new.dat that adds an
        // entry; for the other cases it is a duplicate, which unique() drops only because sorting
        // has put equal names side by side.
        expected.push_back(c.lands);
        std::sort(expected.begin(), expected.end());
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());

        std::string error;
        ASSERT_TRUE(WriteFileReplacing(dir / c.written, kNew, &error)) << error;
        EXPECT_EQ(ReadFileBytes(dir / c.lands), kNew);
        for (const Link& link : c.links) {
            // Renaming the new file onto the link's own name would turn the link into a regular
            // file.
            EXPECT_TRUE(std::filesystem::is_symlink(dir / link.name)) << link.name;
        }
        // No temporary file is left anywhere, and nothing else changed.
        EXPECT_EQ(ListTree(dir.Path()), expected);
    }
}

// A socket file bound in `dir`, as a program serving on it would leave it.
void MakeSocket(const std::filesystem::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // A fatal failure in this helper returns from the helper only; the calling test goes on.
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, because strcpy also writes the terminating zero.
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    // Binding creates the socket file, and closing the descriptor does not remove it.
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

TEST(WriteFileReplacing, RefusesWhatIsNoWritableFileAndLeavesItAlone) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    MakeSocket(dir / "socket");
    WriteFileBytes(dir / "locked.dat", kOld);
    ::chmod((dir / "locked.dat").c_str(), 0444);
    std::filesystem::create_symlink("folder", dir / "to-folder");
    // A link to itself never reaches a file, which gives the "Too many levels" reason.
    std::filesystem::create_symlink("loop", dir / "loop");

    const bool root = ::geteuid() == 0;
    struct Refusal {
        std::string name;
        std::string reason;
    };
    std::vector<Refusal> cases = {
        {"folder", "Is a directory"},
        {"to-folder", "Is a directory"},
        {"fifo", "Not a regular file"},
        {"socket", "Not a regular file"},
        // Root passes every permission check; the missing write bits still stop the write.
        {"locked.dat", root ? "File is read-only" : "Permission denied"},
        {"loop", "Too many levels of symbolic links"},
        {"none/x.dat", "No such file or directory"},
        {"locked.dat/x.dat", "Not a directory"},
    };
    // A device node (a copy of /dev/null's) can only be made by root.
    if (::mknod((dir / "device").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
        cases.push_back({"device", "Not a regular file"});
    }
    // Taken after the last node is made, so a difference at the end comes from the calls in the
    // loop.
    const std::vector<std::string> before = ListTree(dir.Path());
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = "Cannot write " + (dir / c.name).string() + ": " + c.reason;
        std::string error;
        bool exists = true;
        EXPECT_FALSE(CanReplaceFile(dir / c.name, &error, &exists));
        EXPECT_EQ(error, message);
        // Cleared so that the second comparison cannot pass on the text left by CanReplaceFile.
        error.clear();
        EXPECT_FALSE(WriteFileReplacing(dir / c.name, kNew, &error));
        EXPECT_EQ(error, message);
    }
    EXPECT_EQ(ListTree(dir.Path()), before);
    EXPECT_EQ(ReadFileBytes(dir / "locked.dat"), kOld);
    EXPECT_EQ(ModeOf(dir / "locked.dat"), 0444u);
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
    struct stat device {};
    // Without root the node was never made, and there is nothing to look at.
    if (::lstat((dir / "device").c_str(), &device) == 0) {
        EXPECT_TRUE(S_ISCHR(device.st_mode));
    }
}

TEST(WriteFileReplacing, KeepsPermissionBitsAndTouchesNoOtherFile) {
    TempDir dir;
    WriteFileBytes(dir / "p.dat.tmp", {'m', 'i', 'n', 'e'});
    WriteFileBytes(dir / "other", kOld);
    // With 0200 the owner may write but not read, so the replace must work without reading the old
    // content.
    for (const mode_t mode : {0640u, 0600u, 0604u, 0200u}) {
        SCOPED_TRACE(mode);
        WriteFileBytes(dir / "p.dat", kOld);
        ::chmod((dir / "p.dat").c_str(), mode);
        // Starts as the opposite of the expected answer, so a call that leaves it untouched fails
        // the check. The new file further down does the same with true.
        bool exists = false;
        EXPECT_TRUE(CanReplaceFile(dir / "p.dat", nullptr, &exists));
        EXPECT_TRUE(exists);
        std::string error;
        ASSERT_TRUE(WriteFileReplacing(dir / "p.dat", kNew, &error)) << error;
        EXPECT_EQ(ModeOf(dir / "p.dat"), mode);
        ::chmod((dir / "p.dat").c_str(), 0600);
        // The chmod just before makes this read possible: after mode 0200 the owner could not open
        // the file.
        EXPECT_EQ(ReadFileBytes(dir / "p.dat"), kNew);
    }
    // A file of the name with ".tmp" added is someone else's.
    EXPECT_EQ(ReadFileBytes(dir / "p.dat.tmp"), (std::vector<uint8_t>{'m', 'i', 'n', 'e'}));
    EXPECT_EQ(ReadFileBytes(dir / "other"), kOld);

    // A new file is an ordinary one: the umask decides.
    bool exists = true;
    EXPECT_TRUE(CanReplaceFile(dir / "fresh.dat", nullptr, &exists));
    EXPECT_FALSE(exists);
    ASSERT_TRUE(WriteFileReplacing(dir / "fresh.dat", kNew));
    // With a umask of 022, for example, this is 0644.
    EXPECT_EQ(ModeOf(dir / "fresh.dat"), 0666u & ~CurrentUmask());
    EXPECT_EQ(ListTree(dir.Path()),
              (std::vector<std::string>{"fresh.dat", "other", "p.dat", "p.dat.tmp"}));
}

TEST(WriteFileReplacing, AFailedWriteRemovesItsTemporaryFileAndKeepsTheOldOne) {
    TempDir dir;
    WriteFileBytes(dir / "p.dat", kOld);
    const std::vector<std::string> before = ListTree(dir.Path());
    std::string error;
    // Starts true and is checked after the block, so the limit object is gone before the
    // expectations run.
    bool written = true;
    {
        // kNew has 9 bytes and the limit is 8, so the write breaks off at the last byte, when a
        // temporary file may already hold data.
        const test::FileSizeLimit limit(kNew.size() - 1);
        written = WriteFileReplacing(dir / "p.dat", kNew, &error);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(error, "Cannot write " + (dir / "p.dat").string() + ": File too large");
    EXPECT_EQ(ReadFileBytes(dir / "p.dat"), kOld);
    EXPECT_EQ(ListTree(dir.Path()), before);
}

}  // namespace
}  // namespace zelvo
