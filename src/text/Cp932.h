#pragma once
// Code page 932 (Shift-JIS as Windows has it) through ICU's "windows-31j".

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace karuvel {

// Decodes bytes to text. Bytes that do not decode come back as U+FFFD.
QString DecodeCp932(QByteArrayView bytes);

// Encodes a whole text; nullopt when any character has no code page 932 form.
std::optional<QByteArray> EncodeCp932(const QString& text);

enum class CharEncoding { DoubleByte, SingleByte, Unmappable };

struct EncodedChar {
  CharEncoding kind = CharEncoding::Unmappable;
  QByteArray bytes;  // empty when unmappable
};

// Encodes one character, a single code point (a surrogate pair is one).
EncodedChar EncodeCp932Char(char32_t codePoint);

}  // namespace karuvel
