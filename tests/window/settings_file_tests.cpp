// The settings file's lines and numbers, without a window.
#include "window/SettingsFile.h"
#include "tests/window/window_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every fsync of the process, while a test watches: whether it synced a
// folder, which file or folder, and what the settings file held at that
// moment.
struct Sync {
    bool folder;
    ino_t inode;
    std::string file;
};
std::vector<Sync>* watchedSyncs = nullptr;
// Kills the process at its first fsync, as a power loss or SIGKILL would.
bool dieAtSync = false;

std::string ReadBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// The C library's fsync, seen on its way to the kernel.
extern "C" int fsync(int fd) {
    if (dieAtSync) {
        kill(getpid(), SIGKILL);
    }
    if (watchedSyncs) {
        struct stat st {};
        const bool known = fstat(fd, &st) == 0;
        watchedSyncs->push_back({known && S_ISDIR(st.st_mode), known ? st.st_ino : 0, ReadBytes(SettingsFile)});
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        oldDir_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    }
    void TearDown() override { QDir::setCurrent(oldDir_); }

    static std::string Read(const char* path) { return ReadBytes(path); }

    static QStringList Entries() { return QDir().entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot); }

    QTemporaryDir dir_;
    QString oldDir_;
};

// Each value on one line: a text ends at its first zero byte or line break,
// and the end mark 0x1A is left out.
TEST_F(SettingsFileTest, WritesEachValueOnOneLineWithCrLf) {
    ASSERT_TRUE(WriteSettingsFile(SettingsFile, {"a", "", std::string("b\0c", 3), "d\ne", "f\r\ng", "h\ri", "j\x1Ak\x1A"}));
    EXPECT_EQ(Read(SettingsFile), "a\r\n\r\nb\r\nd\r\nf\r\nh\r\njk\r\n");
}

TEST_F(SettingsFileTest, ReadsAtMost27LinesOfAnyLength) {
    std::string bytes;
    for (int i = 1; i <= 30; ++i) {
        bytes += std::string(static_cast<size_t>(i * 10), static_cast<char>('a' + i % 26)) + "\r\n";
    }
    std::ofstream(SettingsFile, std::ios::binary) << bytes;
    const std::vector<std::string> items = ReadSettingsFile(SettingsFile);
    ASSERT_EQ(items.size(), 27u);
    EXPECT_EQ(items[26], std::string(270, 'b'));
    EXPECT_TRUE(ReadSettingsFile("missing.cfg").empty());
    EXPECT_TRUE(ReadSettingsFile(".").empty());
}

TEST_F(SettingsFileTest, EndOfDataStaysEnded) {
    std::ofstream(SettingsFile, std::ios::binary) << "a\r\n\r\r\nb\x1A" "c\nd\n";
    EXPECT_EQ(ReadSettingsFile(SettingsFile), (std::vector<std::string>{"a", "", "b"}));
    std::ofstream(SettingsFile, std::ios::binary) << "a\n\r";  // a lone CR at the end is no line
    EXPECT_EQ(ReadSettingsFile(SettingsFile), (std::vector<std::string>{"a"}));
}

// The new file replaces the file a link points to, with that file's permissions.
TEST_F(SettingsFileTest, KeepsLinkAndPermissions) {
    std::ofstream("real.cfg", std::ios::binary) << "old\r\n";
    ASSERT_EQ(chmod("real.cfg", 0640), 0);
    ASSERT_EQ(symlink("real.cfg", SettingsFile), 0);
    ASSERT_TRUE(WriteSettingsFile(SettingsFile, {"new"}));
    struct stat link {};
    ASSERT_EQ(lstat(SettingsFile, &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    struct stat real {};
    ASSERT_EQ(stat("real.cfg", &real), 0);
    EXPECT_EQ(real.st_mode & 07777, 0640u);
    EXPECT_EQ(Read("real.cfg"), "new\r\n");
    EXPECT_EQ(QDir().entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 2);
}

TEST_F(SettingsFileTest, NeverReplacesADirectoryOrAReadOnlyFile) {
    ASSERT_TRUE(QDir().mkdir(SettingsFile));
    EXPECT_FALSE(WriteSettingsFile(SettingsFile, {"x"}));
    ASSERT_TRUE(QDir().rmdir(SettingsFile));
    std::ofstream(SettingsFile, std::ios::binary) << "old\r\n";
    ASSERT_EQ(chmod(SettingsFile, 0444), 0);
    EXPECT_FALSE(WriteSettingsFile(SettingsFile, {"x"}));
    EXPECT_EQ(Read(SettingsFile), "old\r\n");
    EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// In a folder that the user may not write to, no temporary file can be made:
// a file that the user may write is written in place and keeps its owner. A
// missing file, or one that the user may not write, is not written.
TEST_F(SettingsFileTest, UnwritableFolderWritesTheFileInPlace) {
    const mode_t closed = geteuid() == 0 ? 0644 : 0444;  // root's file is closed to nobody
    const struct {
        const char* name;
        int mode;  // -1: no file
        bool written;
    } cases[] = {{"open.cfg", 0666, true}, {"closed.cfg", static_cast<int>(closed), false}, {"missing.cfg", -1, false}};
    for (const auto& c : cases) {
        if (c.mode >= 0) {
            std::ofstream(c.name, std::ios::binary) << "old\r\n";
            ASSERT_EQ(chmod(c.name, static_cast<mode_t>(c.mode)), 0);
        }
    }
    ASSERT_EQ(chmod(".", 0555), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunUnprivileged([&] { return WriteSettingsFile(c.name, {"new"}); }), c.written ? 0 : 1);
        if (c.mode >= 0) {
            EXPECT_EQ(Read(c.name), c.written ? "new\r\n" : "old\r\n");
            struct stat file {};
            ASSERT_EQ(stat(c.name, &file), 0);
            EXPECT_EQ(file.st_uid, geteuid());
        }
    }
    ASSERT_EQ(chmod(".", 0700), 0);
    EXPECT_EQ(Entries(), (QStringList{"closed.cfg", "open.cfg"}));
}

// A sticky folder that everyone may write to, and another user's file that
// this user may write: the temporary file may not replace it, so the file is
// written in place and keeps its owner; no temporary file stays.
TEST_F(SettingsFileTest, StickyFolderWritesAnotherUsersFileInPlace) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs a second user: runs as root";
    }
    std::ofstream(SettingsFile, std::ios::binary) << "old\r\n";
    ASSERT_EQ(chmod(SettingsFile, 0666), 0);
    ASSERT_EQ(chmod(".", 01777), 0);
    EXPECT_EQ(RunUnprivileged([] { return WriteSettingsFile(SettingsFile, {"new"}); }), 0);
    ASSERT_EQ(chmod(".", 0700), 0);
    EXPECT_EQ(Read(SettingsFile), "new\r\n");
    struct stat file {};
    ASSERT_EQ(stat(SettingsFile, &file), 0);
    EXPECT_EQ(file.st_uid, 0u);
    EXPECT_EQ(Entries(), QStringList{SettingsFile});
}

// A write in place that fails halfway (the file size limit stands in for a
// full disk) puts the old content back, whether the old file is shorter or
// longer than the limit. The limit's signal, SIGXFSZ, does not end the
// program halfway through.
TEST_F(SettingsFileTest, FailedWriteInPlaceKeepsTheOldFile) {
    for (const std::string& old : {std::string("1\r\n"), std::string(60, 'x') + "\r\n"}) {
        SCOPED_TRACE(old.size());
        std::ofstream(SettingsFile, std::ios::binary) << old;
        ASSERT_EQ(chmod(SettingsFile, 0666), 0);
        ASSERT_EQ(chmod(".", 0555), 0);
        const int code = RunUnprivileged([] {
            FileSizeLimit limit(20);
            return WriteSettingsFile(SettingsFile, std::vector<std::string>(27, "12345"));
        });
        ASSERT_EQ(chmod(".", 0700), 0);
        EXPECT_EQ(code, 1);
        EXPECT_EQ(Read(SettingsFile), old);
        EXPECT_EQ(Entries(), QStringList{SettingsFile});
    }
}

// A file of the user that root saves (the program run with sudo) stays the
// user's, with its permissions, so that the user can save it again.
TEST_F(SettingsFileTest, RootKeepsTheOwnerOfAUsersFile) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs a second user: runs as root";
    }
    const auto [uid, gid] = Nobody();
    std::ofstream(SettingsFile, std::ios::binary) << "old\r\n";
    ASSERT_EQ(chmod(SettingsFile, 0640), 0);
    ASSERT_EQ(chown(SettingsFile, uid, gid), 0);
    ASSERT_EQ(chown(".", uid, gid), 0);  // the user's own folder
    ASSERT_TRUE(WriteSettingsFile(SettingsFile, {"root"}));
    EXPECT_EQ(Read(SettingsFile), "root\r\n");
    struct stat file {};
    ASSERT_EQ(stat(SettingsFile, &file), 0);
    EXPECT_EQ(file.st_uid, uid);
    EXPECT_EQ(file.st_gid, gid);
    EXPECT_EQ(file.st_mode & 07777, 0640u);
    EXPECT_EQ(RunUnprivileged([] { return WriteSettingsFile(SettingsFile, {"user"}); }), 0);
    EXPECT_EQ(Read(SettingsFile), "user\r\n");
    EXPECT_EQ(Entries(), QStringList{SettingsFile});
}

// A file with a second name, or with extended attributes (an ACL is one), is
// written in place: a new file would lose the second name or the attributes.
TEST_F(SettingsFileTest, SecondNameAndExtendedAttributesStay) {
    std::ofstream(SettingsFile, std::ios::binary) << "old\r\n";
    ASSERT_EQ(link(SettingsFile, "second.cfg"), 0);
    ASSERT_TRUE(WriteSettingsFile(SettingsFile, {"new"}));
    EXPECT_EQ(Read(SettingsFile), "new\r\n");
    EXPECT_EQ(Read("second.cfg"), "new\r\n");
    struct stat file {};
    ASSERT_EQ(stat(SettingsFile, &file), 0);
    EXPECT_EQ(file.st_nlink, 2u);
    EXPECT_EQ(Entries(), (QStringList{SettingsFile, "second.cfg"}));

    ASSERT_EQ(unlink("second.cfg"), 0);
    if (setxattr(SettingsFile, "user.origin", "kept", 4, 0) != 0) {
        GTEST_SKIP() << "this file system keeps no extended attributes";
    }
    ASSERT_TRUE(WriteSettingsFile(SettingsFile, {"newer"}));
    EXPECT_EQ(Read(SettingsFile), "newer\r\n");
    char value[8] = {};
    EXPECT_EQ(getxattr(SettingsFile, "user.origin", value, sizeof value), 4);
    EXPECT_STREQ(value, "kept");
}

// A link to a file that does not exist yet gets that file, as a plain open
// gives it, and the link stays; the new file's folder is synced, so that its
// name survives a power loss. A link into a missing folder writes nothing.
TEST_F(SettingsFileTest, DanglingLinkCreatesItsTarget) {
    ASSERT_TRUE(QDir().mkdir("sub"));
    const struct {
        const char* target;
        bool written;
    } cases[] = {{"real.cfg", true}, {"sub/real.cfg", true}, {"missing/real.cfg", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        ASSERT_EQ(symlink(c.target, SettingsFile), 0);
        std::vector<Sync> syncs;
        watchedSyncs = &syncs;
        const bool written = WriteSettingsFile(SettingsFile, {"new"});
        watchedSyncs = nullptr;
        EXPECT_EQ(written, c.written);
        struct stat link {};
        ASSERT_EQ(lstat(SettingsFile, &link), 0);
        EXPECT_TRUE(S_ISLNK(link.st_mode));
        if (c.written) {
            EXPECT_EQ(Read(c.target), "new\r\n");
            struct stat folder {};
            ASSERT_EQ(stat(QFileInfo(c.target).path().toUtf8().constData(), &folder), 0);
            ASSERT_FALSE(syncs.empty());
            EXPECT_TRUE(syncs.back().folder);
            EXPECT_EQ(syncs.back().inode, folder.st_ino);
        }
        ASSERT_EQ(unlink(SettingsFile), 0);
    }
    EXPECT_EQ(Entries(), (QStringList{"real.cfg", "sub"}));
}

// A write killed halfway (here by SIGKILL before its temporary file is
// synced) leaves the old file whole and its temporary file behind. The next
// write removes that and every other temporary file of ours whose writer no
// longer runs or is this process, and nothing else.
TEST_F(SettingsFileTest, NextWriteRemovesWhatKilledWritesLeft) {
    std::ofstream(SettingsFile, std::ios::binary) << "old\r\n";
    const pid_t killed = fork();
    if (killed == 0) {
        dieAtSync = true;
        WriteSettingsFile(SettingsFile, {"new"});
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    const std::string cfg = SettingsFile;
    const std::string dead = std::to_string(killed);
    EXPECT_EQ(Read((cfg + "." + dead + ".0.tmp").c_str()), "new\r\n");
    EXPECT_EQ(Read(SettingsFile), "old\r\n");

    std::ofstream(cfg + "." + std::to_string(getpid()) + ".3.tmp") << "own";
    QStringList kept = {QString::fromStdString(cfg)};
    for (const std::string& name : {cfg + "." + std::to_string(getppid()) + ".0.tmp", cfg + ".tmp", cfg + "." + dead + ".tmp",
                                    cfg + "." + dead + ".0.tmp.bak", cfg + "." + dead + ".x.tmp", cfg + ".0" + dead + ".0.tmp",
                                    cfg + "." + dead + ".-1.tmp", "other.cfg." + dead + ".0.tmp"}) {
        std::ofstream(name) << "other";
        kept << QString::fromStdString(name);
    }
    const std::string folder = cfg + "." + dead + ".1.tmp";
    const std::string link = cfg + "." + dead + ".2.tmp";
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder)));
    ASSERT_EQ(symlink(SettingsFile, link.c_str()), 0);
    kept << QString::fromStdString(folder) << QString::fromStdString(link);
    kept.sort();

    ASSERT_TRUE(WriteSettingsFile(SettingsFile, {"new"}));
    EXPECT_EQ(Read(SettingsFile), "new\r\n");
    EXPECT_EQ(Entries(), kept);
}

// The new name survives a power loss: after the rename, the folder is synced.
TEST_F(SettingsFileTest, SyncsTheFolderAfterTheRename) {
    std::ofstream(SettingsFile, std::ios::binary) << "old\r\n";
    std::vector<Sync> syncs;
    watchedSyncs = &syncs;
    const bool written = WriteSettingsFile(SettingsFile, {"new"});
    watchedSyncs = nullptr;
    ASSERT_TRUE(written);
    ASSERT_EQ(syncs.size(), 2u);
    EXPECT_FALSE(syncs[0].folder);  // the temporary file
    EXPECT_EQ(syncs[0].file, "old\r\n");
    EXPECT_TRUE(syncs[1].folder);
    EXPECT_EQ(syncs[1].file, "new\r\n");
}

}  // namespace
