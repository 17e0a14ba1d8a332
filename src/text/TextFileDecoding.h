// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a text file written on Windows or on Linux: UTF-8 with or without
// its mark, UTF-16 with its mark (Excel's "Unicode テキスト"), else
// Shift-JIS (code page 932) when it reads cleanly as that.

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace karuvel {

// Text is what came as text, not as bytes: the clipboard, a drop.
enum class TextFileEncoding { Utf8, Utf8WithBom, Utf16WithBom, ShiftJis, Text };

// "UTF-8", "UTF-8 (BOM付き)", "UTF-16 (BOM付き)", "シフトJIS" or "貼り付けた文字".
QString TextFileEncodingName(TextFileEncoding encoding);

struct DecodedTextFile {
  std::optional<QString> text;  // nullopt: `error` says why
  TextFileEncoding encoding = TextFileEncoding::Utf8;
  QString error;
};

// UTF-8 or UTF-16 after a mark must decode strictly (UTF-16 in whole
// characters, no surrogate without its other half); without one, strict UTF-8 wins,
// and Shift-JIS is taken only when no sequence fails to decode and no
// control character but tab, CR and LF appears in it. A file whose last
// character is cut in two is refused as not written to its end.
DecodedTextFile DecodeTextFile(QByteArrayView bytes);

}  // namespace karuvel
