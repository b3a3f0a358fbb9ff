#include "window/SettingsFile.h"

#include <cerrno>
#include <cstdlib>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr int EndOfData = 0x1A;
constexpr char TemporarySuffix[] = ".tmp";

// Where the file really lies: a symbolic link is followed, so that the new
// file replaces the file it points to and the link stays.
std::string TargetPath(const char* path) {
    struct stat link {};
    if (lstat(path, &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* real = realpath(path, nullptr)) {
            std::string target(real);
            free(real);
            return target;
        }
    }
    return path;
}

// A link whose file does not exist (yet).
bool IsDanglingLink(const char* path) {
    struct stat link {};
    struct stat file {};
    return lstat(path, &link) == 0 && S_ISLNK(link.st_mode) && stat(path, &file) != 0 && errno == ENOENT;
}

// The folder of `path` and its last part.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {".", path};
    }
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// The temporary files of a write to `target` are named
// "<target>.<process id>.<attempt>.tmp".
std::string TemporaryName(const std::string& target, pid_t pid, int attempt) {
    return target + "." + std::to_string(pid) + "." + std::to_string(attempt) + TemporarySuffix;
}

// A decimal number as to_string writes it: digits without a sign or a
// leading zero, here at most nine of them.
bool ParseNumber(std::string_view digits, int& value) {
    if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits[0] == '0')) {
        return false;
    }
    value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return true;
}

// The process id in `name` when it is the name of a temporary file of a
// write to the file named `base`; 0 otherwise.
pid_t WriterOf(std::string_view name, std::string_view base) {
    const std::string_view suffix = TemporarySuffix;
    if (name.size() <= base.size() + 1 + suffix.size() || name.substr(0, base.size()) != base ||
        name[base.size()] != '.' || name.substr(name.size() - suffix.size()) != suffix) {
        return 0;
    }
    const std::string_view numbers = name.substr(base.size() + 1, name.size() - base.size() - 1 - suffix.size());
    const size_t dot = numbers.find('.');
    int pid = 0;
    int attempt = 0;
    if (dot == std::string_view::npos || !ParseNumber(numbers.substr(0, dot), pid) ||
        !ParseNumber(numbers.substr(dot + 1), attempt)) {
        return 0;
    }
    return pid;
}

// Removes the temporary files that earlier writes to `target` left behind
// when they were killed: regular files of our name pattern whose writer is
// this process or no longer runs. The file of a write still running stays.
void RemoveLeftTemporaries(const std::string& target) {
    const auto [folder, base] = SplitPath(target);
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        const pid_t writer = WriterOf(entry->d_name, base);
        if (writer == 0 || (writer != getpid() && (kill(writer, 0) == 0 || errno != ESRCH))) {
            continue;
        }
        struct stat file {};
        if (fstatat(dirfd(dir), entry->d_name, &file, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(file.st_mode)) {
            unlinkat(dirfd(dir), entry->d_name, 0);
        }
    }
    closedir(dir);
}

// Creates a new, empty temporary file beside `target`; -1 when impossible.
int CreateTemporary(const std::string& target, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(target, getpid(), attempt);
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// The bytes of the file: the lines as WriteSettingsLine puts them down.
bool FileBytes(const std::vector<std::string>& lines, std::string& bytes) {
    char* data = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&data, &size);
    if (!memory) {
        return false;
    }
    bool ok = true;
    for (const std::string& line : lines) {
        ok = ok && WriteSettingsLine(line, memory);
    }
    ok = fclose(memory) == 0 && ok;
    if (ok) {
        bytes.assign(data, size);
    }
    free(data);
    return ok;
}

// Writes `bytes` at the start of `fd`; false when a write fails.
bool PutBytes(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes `bytes` the whole content of `fd`, synced to the disk.
bool PutContent(int fd, const std::string& bytes) {
    return PutBytes(fd, bytes) && ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && fsync(fd) == 0;
}

// Makes a new name in the folder of `target` (a rename, a new file) last
// through a power loss.
void SyncFolder(const std::string& target) {
    const int fd = open(SplitPath(target).first.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Writes `content` into the file itself, as a plain open for writing does
// (through a link, creating a missing file), for where a temporary file
// cannot replace it. The old content is read first and written back when the
// new one cannot be written whole. That put-back is attempted, not promised:
// where its own writes fail too, the file keeps what they left.
bool WriteInPlace(const char* path, const std::string& content) {
    bool created = false;
    int fd = open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        created = fd >= 0;
    }
    if (fd < 0) {
        return false;
    }
    std::string old;
    char chunk[4096];
    ssize_t n = 0;
    while ((n = read(fd, chunk, sizeof chunk)) > 0) {
        old.append(chunk, static_cast<size_t>(n));
    }
    const bool ok = n == 0 && PutContent(fd, content);
    if (!ok && n == 0) {
        // What the failed write changed lies within the old length or beyond
        // it; both are undone as far as the disk lets.
        PutBytes(fd, old);
        if (ftruncate(fd, static_cast<off_t>(old.size())) == 0) {
            fsync(fd);
        }
    }
    close(fd);
    if (ok && created) {
        SyncFolder(TargetPath(path));
    }
    return ok;
}

// Whether a new file can take the place of `old` (the file `target`) and
// lose nothing of it: the old file has no second name and no extended
// attributes (which hold ACLs too). Owner and group are matched later, on
// the new file itself.
bool CanReplace(const std::string& target, const struct stat& old) {
    if (old.st_nlink != 1) {
        return false;
    }
    const ssize_t names = listxattr(target.c_str(), nullptr, 0);
    return names == 0 || (names < 0 && errno == ENOTSUP);
}

// Gives the new file `fd` the owner and group of `old`, where they differ
// and this process may change them.
bool TakeOwner(int fd, const struct stat& old) {
    struct stat file {};
    if (fstat(fd, &file) != 0) {
        return false;
    }
    return (file.st_uid == old.st_uid && file.st_gid == old.st_gid) || fchown(fd, old.st_uid, old.st_gid) == 0;
}

// Ignores a signal while it lives, and then gives it its old action back.
class IgnoredSignal {
public:
    explicit IgnoredSignal(int number) : signal_(number) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        kept_ = sigaction(signal_, &ignore, &old_) == 0;
    }
    ~IgnoredSignal() {
        if (kept_) {
            sigaction(signal_, &old_, nullptr);
        }
    }
    IgnoredSignal(const IgnoredSignal&) = delete;
    IgnoredSignal& operator=(const IgnoredSignal&) = delete;

private:
    int signal_;
    struct sigaction old_ {};
    bool kept_ = false;
};

}  // namespace

bool ReadSettingsLine(std::string& item, FILE* file) {
    item.clear();
    bool readAny = false;
    bool cut = false;  // a zero byte ended the text; the line is still consumed
    for (;;) {
        const int c = getc(file);
        if (c == EOF) {
            if (ferror(file)) {
                item.clear();
                return false;
            }
            return readAny;
        }
        if (c == EndOfData) {
            ungetc(c, file);  // every later read meets it again: the data has ended
            return readAny;
        }
        if (c == '\r') {
            continue;
        }
        readAny = true;
        if (c == '\n') {
            return true;
        }
        if (c == '\0') {
            cut = true;
        } else if (!cut) {
            item.push_back(static_cast<char>(c));
        }
    }
}

std::vector<std::string> ReadSettingsFile(const char* path) {
    std::vector<std::string> items;
    FILE* file = fopen(path, "rb");
    if (!file) {
        return items;
    }
    std::string item;
    while (static_cast<int>(items.size()) < SettingsLineCount && ReadSettingsLine(item, file)) {
        items.push_back(item);
    }
    fclose(file);
    return items;
}

bool WriteSettingsLine(std::string_view text, FILE* file) {
    for (const char c : text) {
        if (c == '\0' || c == '\n' || c == '\r') {
            break;
        }
        if (c != EndOfData) {
            putc(c, file);
        }
    }
    putc('\r', file);
    putc('\n', file);
    return !ferror(file);
}

bool WriteSettingsFile(const char* path, const std::vector<std::string>& lines) {
    std::string content;
    if (!FileBytes(lines, content)) {
        return false;
    }
    // Beyond the file size limit a write then fails (EFBIG) instead of ending
    // the program, and the old content is kept or put back.
    const IgnoredSignal fileSizeLimit(SIGXFSZ);

    // A link to a file that does not exist yet: the file is created where the
    // link points, and the link stays.
    if (IsDanglingLink(path)) {
        return WriteInPlace(path, content);
    }
    const std::string target = TargetPath(path);
    RemoveLeftTemporaries(target);

    // 1. An existing file that may not be written keeps its content.
    struct stat old {};
    const bool exists = stat(target.c_str(), &old) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode) || (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
            access(target.c_str(), W_OK) != 0) {
            return false;
        }
    } else if (errno != ENOENT) {
        return false;
    }

    // 2. Write the lines to a temporary file beside it; every step is checked.
    // Where no temporary file can be made, whatever the reason (a folder this
    // process may not write to, a full disk, a quota, too many open files),
    // or where it cannot stand in for the old file (a second name, extended
    // attributes, an owner or group it cannot be given), the file itself is
    // written. Its old content is then put back when the new one cannot be
    // written whole; that put-back is attempted, not promised, since its own
    // writes can fail too.
    if (exists && !CanReplace(target, old)) {
        return WriteInPlace(target.c_str(), content);
    }
    std::string temporary;
    const int fd = CreateTemporary(target, temporary);
    if (fd < 0) {
        return WriteInPlace(target.c_str(), content);
    }
    if (exists && !TakeOwner(fd, old)) {
        close(fd);
        unlink(temporary.c_str());
        return WriteInPlace(target.c_str(), content);
    }
    bool ok = (!exists || fchmod(fd, old.st_mode & 07777) == 0) && PutContent(fd, content);
    ok = close(fd) == 0 && ok;
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }

    // 3. Only a complete file replaces the old one. Where it may not (a
    // sticky folder and a file of another user), the file itself is written.
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return WriteInPlace(target.c_str(), content);
    }
    SyncFolder(target);
    return true;
}
