// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/TextFileDecoding.h"

#include "text/Cp932.h"

#include <QStringDecoder>

namespace karuvel {

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";
constexpr qsizetype kBomSize = 3;
constexpr char kUtf16LeBom[] = "\xFF\xFE";
constexpr char kUtf16BeBom[] = "\xFE\xFF";
constexpr qsizetype kUtf16BomSize = 2;

std::optional<QString> DecodeUtf8Strictly(QByteArrayView bytes) {
  // The mark, if any, is taken off before; another one is a character. A
  // character cut off at the end is an error too, not one left for later.
  QStringDecoder decoder(QStringDecoder::Utf8,
                         QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) return std::nullopt;
  return text;
}

std::optional<QString> DecodeUtf16Strictly(QByteArrayView bytes, QStringDecoder::Encoding order) {
  // The decoder keeps a last odd byte for more bytes that never come, and
  // passes a surrogate without its other half.
  if (bytes.size() % 2 != 0) return std::nullopt;
  QStringDecoder decoder(order, QStringDecoder::Flag::ConvertInitialBom);
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) return std::nullopt;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;
    } else if (text[i].isSurrogate()) {
      return std::nullopt;
    }
  }
  return text;
}

// UTF-8 whose only fault is its last character, cut off: a file that was
// not written to its end.
bool IsUtf8CutAtTheEnd(QByteArrayView bytes) {
  // Without Stateless, the decoder keeps a cut last character for more
  // bytes instead of calling it an error.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
  const QString decoded = decoder.decode(bytes);
  return !decoder.hasError() && !DecodeUtf8Strictly(bytes);
}

const QString kCutCharacter = QStringLiteral(
    "ファイルの最後の文字が途中で切れています。ファイルが終わりまで書かれていないようです");

// Code page 932 only when nothing in it looks like a wrong guess: no byte
// sequence that fails to decode, and no control character a text file never
// holds.
std::optional<QString> DecodeShiftJisCleanly(QByteArrayView bytes) {
  QString text = DecodeCp932(bytes);
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'\uFFFD' || u == 0x7F) return std::nullopt;
    if (u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') return std::nullopt;
  }
  return text;
}

// Shift-JIS whose only fault is a lead byte at the very end, its second
// byte cut off.
bool IsShiftJisCutAtTheEnd(QByteArrayView bytes) {
  if (bytes.isEmpty()) return false;
  const auto last = uint8_t(bytes.back());
  const bool lead = (last >= 0x81 && last <= 0x9F) || (last >= 0xE0 && last <= 0xFC);
  return lead && DecodeShiftJisCleanly(bytes.chopped(1)).has_value();
}

}  // namespace

QString TextFileEncodingName(TextFileEncoding encoding) {
  switch (encoding) {
    case TextFileEncoding::Utf8:
      return QStringLiteral("UTF-8");
    case TextFileEncoding::Utf8WithBom:
      return QStringLiteral("UTF-8 (BOM付き)");
    case TextFileEncoding::Utf16WithBom:
      return QStringLiteral("UTF-16 (BOM付き)");
    case TextFileEncoding::ShiftJis:
      return QStringLiteral("シフトJIS");
    case TextFileEncoding::Text:
      return QStringLiteral("貼り付けた文字");
  }
  return {};
}

DecodedTextFile DecodeTextFile(QByteArrayView bytes) {
  DecodedTextFile result;
  if (bytes.startsWith(QByteArrayView(kBom, kBomSize))) {
    result.encoding = TextFileEncoding::Utf8WithBom;
    result.text = DecodeUtf8Strictly(bytes.sliced(kBomSize));
    if (!result.text) {
      result.error = IsUtf8CutAtTheEnd(bytes.sliced(kBomSize))
                         ? kCutCharacter
                         : QStringLiteral("UTF-8として読めない文字が含まれています");
    }
  } else if (bytes.startsWith(QByteArrayView(kUtf16LeBom, kUtf16BomSize)) ||
             bytes.startsWith(QByteArrayView(kUtf16BeBom, kUtf16BomSize))) {
    result.encoding = TextFileEncoding::Utf16WithBom;
    const auto order = bytes.startsWith(QByteArrayView(kUtf16LeBom, kUtf16BomSize))
                           ? QStringDecoder::Utf16LE
                           : QStringDecoder::Utf16BE;
    result.text = DecodeUtf16Strictly(bytes.sliced(kUtf16BomSize), order);
    if (!result.text) result.error = QStringLiteral("UTF-16として読めない文字が含まれています");
  } else if ((result.text = DecodeUtf8Strictly(bytes))) {
    result.encoding = TextFileEncoding::Utf8;
  } else if (IsUtf8CutAtTheEnd(bytes)) {
    result.error = kCutCharacter;
  } else if ((result.text = DecodeShiftJisCleanly(bytes))) {
    result.encoding = TextFileEncoding::ShiftJis;
  } else if (IsShiftJisCutAtTheEnd(bytes)) {
    result.error = kCutCharacter;
  } else {
    result.error = QStringLiteral("文字コードを判別できません(UTF-8でもシフトJISでもありません)");
  }
  return result;
}

}  // namespace karuvel
