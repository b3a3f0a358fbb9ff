// The settings file "qorvat.cfg": 27 lines, one value per line, read when the
// main window is created and written when it closes. This part knows only
// lines of bytes; which control each line belongs to is TForm1's business.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char SettingsFile[] = "qorvat.cfg";
inline constexpr int SettingsLineCount = 27;

// Reads the next line of `file` into `item`: carriage returns are dropped
// wherever they stand, the line feed ends the line, a byte 0x1A ends the data
// for good, and a zero byte ends the item's text (the rest of the line is
// still consumed). A line is read whole, whatever its length. Returns false,
// leaving `item` empty, when not a single byte could be read because the data
// had ended, or on a read error.
bool ReadSettingsLine(std::string& item, FILE* file);

// The items of at most the first 27 lines of `path`, in order; fewer when the
// data ends early, none when the file cannot be opened.
std::vector<std::string> ReadSettingsFile(const char* path);

// Writes `text` and CR LF. The text ends at its first zero byte, line feed or
// carriage return, and a byte 0x1A is left out, so that every value stays on
// its own line and nothing ends the data early. Returns false when the stream
// reports a failure.
bool WriteSettingsLine(std::string_view text, FILE* file);

// Replaces `path` by a file of `lines`, each ending in CR LF. The lines go to a
// temporary file beside it, which is given the old file's owner, group and
// permissions, flushed, synced, closed and then renamed over the old file, and
// the folder is synced, so a failed write (a full disk) leaves the old file
// whole. A link is followed: a link to a file that does not exist yet creates
// that file, and its folder is synced too. Where the temporary file cannot be
// made (for whatever reason), cannot stand in for the old file (a second name,
// extended attributes, an owner or group this process may not give it) or may
// not replace it, the file is written in place, and its old content is
// written back when that write fails (as far as the disk still takes it). A
// write beyond the file size limit fails like one on a full disk: SIGXFSZ is
// ignored while the file is written. Temporary files of earlier writes that
// were killed are removed. An existing file that is read-only (no write
// permission bit, or not writable to this process) is left alone. Returns
// false when nothing was replaced; no temporary file of this write is left
// behind.
bool WriteSettingsFile(const char* path, const std::vector<std::string>& lines);
