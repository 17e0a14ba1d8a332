#pragma once
// Reading a text file written on Windows or on Linux: UTF-8 with or without
// its mark, else Shift-JIS (code page 932) when it reads cleanly as that.

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace karuvel {

enum class TextFileEncoding { Utf8, Utf8WithBom, ShiftJis };

// "UTF-8", "UTF-8 (BOM付き)" or "シフトJIS".
QString TextFileEncodingName(TextFileEncoding encoding);

struct DecodedTextFile {
  std::optional<QString> text;  // nullopt: `error` says why
  TextFileEncoding encoding = TextFileEncoding::Utf8;
  QString error;
};

// UTF-8 after a mark must decode strictly; without one, strict UTF-8 wins,
// and Shift-JIS is taken only when no sequence fails to decode and no
// control character but tab, CR and LF appears in it. A file whose last
// character is cut in two is refused as not written to its end.
DecodedTextFile DecodeTextFile(QByteArrayView bytes);

}  // namespace karuvel
