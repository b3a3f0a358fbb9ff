// The settings file's lines and numbers, without a window.
#include "window/SettingsFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        oldDir_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    }
    void TearDown() override { QDir::setCurrent(oldDir_); }

    static std::string Read(const char* path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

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

}  // namespace
