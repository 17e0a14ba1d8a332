// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Profile files ("San11.ini"): sections in brackets, key=value lines, bytes in
// Shift-JIS. Reading and writing follow the Windows profile calls:
// - section and key names match whatever their letter case; blanks around
//   keys and values are ignored; a value in matching quotes loses them;
// - where a section or key stands twice, the first one counts;
// - a write keeps every other line, byte, comment and line end as it was,
//   adds a missing section or key, and removes the key when no value is given;
// - a value holding CR or LF is refused.
// Names and values are bytes; only ASCII letters are compared without regard
// to case, and both bytes of a double-byte character are compared exactly.
// Blanks are spaces and tabs. Comments (';') and other lines are kept as
// they stand and never match.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

namespace karuvel {

// A profile file holds a few short lines; a longer file is refused unread,
// as an unreadable one is, instead of being parsed at every call.
inline constexpr int64_t kMaxProfileFileSize = 1024 * 1024;

// The pure forms, on the file's bytes.
// Copies the value (or defaultValue) into a buffer of bufferSize bytes as the
// Windows call does: at most bufferSize - 1 bytes, and returns that count.
uint32_t ProfileRead(QByteArrayView fileBytes, QByteArrayView section, QByteArrayView key,
                     QByteArrayView defaultValue, char* buffer, uint32_t bufferSize);

// The file's bytes after the write; nullopt when the value holds CR or LF,
// or a name cannot be stored (CR, LF or NUL in it, '=' in the key, ']' in
// the section, or a name that reading would not find again: blanks at its
// ends, a key starting with ';' or '[', a section ending in a lead byte).
// A key found has its value replaced on its own line: the key as written,
// the '=' and the blanks after it stay. A missing key goes after the last
// key of its section; a missing section goes at the end of the file. New
// lines take the file's first line end (CR LF when it has none). A value
// that reading would change (blanks at its ends, or matching quotes around
// it) is stored in double quotes, so it reads back as it was given.
// Removing (nullopt) deletes the key's line with its line end.
std::optional<QByteArray> ProfileWrite(QByteArrayView fileBytes, QByteArrayView section,
                                       QByteArrayView key, std::optional<QByteArrayView> value);

// The file forms. A missing or unreadable file (also one longer than
// kMaxProfileFileSize) reads as the default; *error (when given) then says
// why the file could not be read, and is emptied when it could.
uint32_t GetPrivateProfileString(QByteArrayView section, QByteArrayView key,
                                 QByteArrayView defaultValue, char* buffer, uint32_t bufferSize,
                                 const QString& path, QString* error = nullptr);

// Rewrites the file in place (a symbolic link, owner and mode stay), flushed
// to the disk. A failed write leaves the file as it was as far as the system
// allows. False on failure, with the description in *error when given.
// The file is never created: a missing file fails, and so does a file the
// user may not write to (a read-only file) or one too long to be read. The new content goes to
// a temporary file beside the real file (a symbolic link is followed) that
// takes its mode and owner, is fsynced and renamed over it. Only when that
// cannot be done (a folder the user may not write to, an owner that cannot
// be given to the new file, a file with more than one hard link) is the file
// rewritten through its own descriptor, from the first changed byte, with
// the room for a longer content reserved first.
bool WritePrivateProfileString(QByteArrayView section, QByteArrayView key,
                               std::optional<QByteArrayView> value, const QString& path,
                               QString* error = nullptr);

}  // namespace karuvel
