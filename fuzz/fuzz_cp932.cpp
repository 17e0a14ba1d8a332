// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 932 both ways. The input is read twice: as Shift-JIS bytes to
// decode, and as UTF-16 text (lone surrogates included) to encode.

#include "FuzzCheck.h"
#include "text/Cp932.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace {

using karuvel::CharEncoding;
using karuvel::DecodeCp932;
using karuvel::EncodeCp932;
using karuvel::EncodeCp932Char;

// The whole-text encoder and the one for a single character agree: the text
// encodes exactly when each of its code points does, to their bytes in a row.
void CheckEncodeAgreesPerChar(const QString& text, const std::optional<QByteArray>& encoded) {
  QByteArray joined;
  bool allMapped = true;
  for (const uint codePoint : text.toUcs4()) {
    const karuvel::EncodedChar one = EncodeCp932Char(char32_t(codePoint));
    switch (one.kind) {
      case CharEncoding::DoubleByte:
        KARUVEL_REQUIRE(one.bytes.size() == 2);
        break;
      case CharEncoding::SingleByte:
        KARUVEL_REQUIRE(one.bytes.size() == 1);
        break;
      case CharEncoding::Unmappable:
        KARUVEL_REQUIRE(one.bytes.isEmpty());
        allMapped = false;
        break;
    }
    joined += one.bytes;
  }
  KARUVEL_REQUIRE(encoded.has_value() == allMapped);
  if (encoded) KARUVEL_REQUIRE(*encoded == joined);
}

// Text to bytes to text gives the text back, for every text that encodes.
void CheckTextRoundTrip(const QString& text) {
  const std::optional<QByteArray> encoded = EncodeCp932(text);
  CheckEncodeAgreesPerChar(text, encoded);
  if (encoded) KARUVEL_REQUIRE(DecodeCp932(*encoded) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

  // Decoding never fails and gives at most one UTF-16 unit per byte (the
  // code page has no character outside the BMP).
  const QString decoded = DecodeCp932(bytes);
  KARUVEL_REQUIRE(decoded.size() <= bytes.size());
  CheckTextRoundTrip(decoded);

  QString text;
  for (size_t i = 0; i + 1 < size; i += 2) text += QChar(char16_t(data[i] | (data[i + 1] << 8)));
  CheckTextRoundTrip(text);
  return 0;
}
