#include "window/SettingsFile.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int EndOfData = 0x1A;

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

// Creates a new, empty temporary file beside `target`; -1 when impossible.
int CreateTemporary(const std::string& target, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + "." + std::to_string(getpid()) + "." + std::to_string(attempt) + ".tmp";
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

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
    const std::string target = TargetPath(path);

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
    std::string temporary;
    const int fd = CreateTemporary(target, temporary);
    if (fd < 0) {
        return false;
    }
    bool ok = !exists || fchmod(fd, old.st_mode & 07777) == 0;
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    for (const std::string& line : lines) {
        ok = ok && WriteSettingsLine(line, file);
    }
    ok = ok && fflush(file) == 0 && fsync(fileno(file)) == 0;
    ok = (fclose(file) == 0) && ok;

    // 3. Only a complete file replaces the old one.
    if (!ok || rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
