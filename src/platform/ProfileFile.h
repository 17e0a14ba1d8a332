#pragma once
// Profile files ("San11.ini"): sections in brackets, key=value lines, bytes in
// Shift-JIS. Reading and writing follow the Windows profile calls:
// - section and key names match whatever their letter case; blanks around
//   keys and values are ignored; a value in matching quotes loses them;
// - where a section or key stands twice, the first one counts;
// - a write keeps every other line, byte, comment and line end as it was,
//   adds a missing section or key, and removes the key when no value is given;
// - a value holding CR or LF is refused.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

namespace karuvel {

// The pure forms, on the file's bytes.
// Copies the value (or defaultValue) into a buffer of bufferSize bytes as the
// Windows call does: at most bufferSize - 1 bytes, and returns that count.
uint32_t ProfileRead(QByteArrayView fileBytes, QByteArrayView section, QByteArrayView key,
                     QByteArrayView defaultValue, char* buffer, uint32_t bufferSize);

// The file's bytes after the write; nullopt when the value holds CR or LF.
std::optional<QByteArray> ProfileWrite(QByteArrayView fileBytes, QByteArrayView section,
                                       QByteArrayView key, std::optional<QByteArrayView> value);

// The file forms. A missing or unreadable file reads as the default.
uint32_t GetPrivateProfileString(QByteArrayView section, QByteArrayView key,
                                 QByteArrayView defaultValue, char* buffer, uint32_t bufferSize,
                                 const QString& path);

// Rewrites the file in place (a symbolic link, owner and mode stay), flushed
// to the disk. A failed write leaves the file as it was as far as the system
// allows. False on failure, with the description in *error when given.
bool WritePrivateProfileString(QByteArrayView section, QByteArrayView key,
                               std::optional<QByteArrayView> value, const QString& path,
                               QString* error = nullptr);

}  // namespace karuvel
