// The fixture of the window's tests: a fresh window in a fresh, empty working
// directory, with the error box recorded instead of shown.
#pragma once

#include "window/Calc.h"
#include "window/SettingsFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// The 27 lines a window with every control at its form value writes.
const std::vector<std::string> DefaultLines = {
    "10000", "    0", "    0", "    0", "10000", "    0", "    0", "    0", "    0",
    "    2", "    2", "    2", "    2", "Plains", "false", "false", "100000", "4",
    "5",     "5",     "5",     "5",     "4",      "5",     "5",     "5",     "5"};

inline std::string Joined(const std::vector<std::string>& lines, const char* lineBreak = "\r\n") {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line + lineBreak;
    }
    return bytes;
}

// Sets the file size limit to `bytes` until destroyed. The signal SIGXFSZ
// keeps its action: the program itself has to make a write beyond the limit
// fail as on a full disk, so use it in a child process (RunInChild).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &kept_);
        rlimit small = kept_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &kept_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit kept_ {};
};

// The user without rights: "nobody".
inline std::pair<uid_t, gid_t> Nobody() {
    const passwd* nobody = getpwnam("nobody");
    return nobody ? std::pair{nobody->pw_uid, nobody->pw_gid} : std::pair{uid_t{65534}, gid_t{65534}};
}

// Runs `run` in a child process, as "nobody" when `unprivileged` and the
// tests run as root (otherwise as this user, whom file permissions bind too).
// Gives the child's exit code: 0 when `run` returned true, 1 when false, 2
// or 3 when the child could not become that user or enter the working
// directory; -1 when the child did not exit (a signal ended it).
inline int RunInChild(const std::function<bool()>& run, bool unprivileged = false) {
    const auto [uid, gid] = Nobody();
    const pid_t child = fork();
    if (child == 0) {
        if (unprivileged && geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)) {
            _exit(2);
        }
        _exit(access(".", X_OK) != 0 ? 3 : run() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline int RunUnprivileged(const std::function<bool()>& run) { return RunInChild(run, true); }

// Counts the runs of FormClose, and can make it fail.
class CountingForm : public TForm1 {
public:
    int closes = 0;
    bool failClose = false;
    void FormClose(TCloseAction& action) override {
        ++closes;
        if (failClose) {
            throw Exception("The settings could not be saved");
        }
        TForm1::FormClose(action);
    }
};

// Every test starts in a fresh, empty working directory with the error box
// recorded instead of shown.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        oldDir_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
        SetErrorBoxHook([this](const QString& caption, const QString& text) { boxes_.push_back({caption, text}); });
    }

    void TearDown() override {
        form_.reset();
        SetErrorBoxHook({});
        QDir::setCurrent(oldDir_);
    }

    TForm1& Open() {
        form_ = std::make_unique<CountingForm>();
        return *form_;
    }

    TForm1& OpenWith(const std::string& bytes) {
        WriteFile(bytes);
        return Open();
    }

    // Closes the window as the Exit button does and gives the file written.
    std::string Close() {
        form_->CloseForm();
        EXPECT_EQ(form_->closes, 1);
        form_.reset();
        return ReadFile();
    }

    static void WriteFile(const std::string& bytes) {
        std::ofstream(SettingsFile, std::ios::binary) << bytes;
    }

    static std::string ReadFile() {
        std::ifstream in(SettingsFile, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    QStringList Entries() const {
        return QDir(dir_.path()).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir dir_;
    QString oldDir_;
    std::unique_ptr<CountingForm> form_;
    std::vector<std::pair<QString, QString>> boxes_;
};

