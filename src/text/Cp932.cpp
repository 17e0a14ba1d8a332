// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Cp932.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace karuvel {
namespace {

// Writes U+FFFD for every byte sequence that does not decode, whatever the
// converter's own substitute would be (U+001A for some single bytes).
void ReplacementToUnicode(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                          UConverterCallbackReason reason, UErrorCode* error) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close, clone
  static const UChar kReplacement = 0xFFFD;
  *error = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, error);
}

// ICU's table for this code page rotates three control codes the IBM way
// (byte 1A is U+001C, 1C is U+007F, 7F is U+001A); Windows maps them to
// themselves. These code points come from no other byte and no bad byte.
struct ControlPair {
  char16_t icu;
  char16_t windows;
};
constexpr ControlPair kRotatedControls[] = {{0x001C, 0x001A}, {0x007F, 0x001C}, {0x001A, 0x007F}};

bool IsRotatedControl(char16_t unit) { return unit == 0x1A || unit == 0x1C || unit == 0x7F; }

char16_t ControlFromIcu(char16_t unit) {
  for (const ControlPair& pair : kRotatedControls) {
    if (unit == pair.icu) return pair.windows;
  }
  return unit;
}

char16_t ControlToIcu(char16_t unit) {
  for (const ControlPair& pair : kRotatedControls) {
    if (unit == pair.windows) return pair.icu;
  }
  return unit;
}

// Leaves the error set, so that encoding stops at any character without a
// form. ICU's own UCNV_FROM_U_CALLBACK_STOP clears it for default-ignorable
// characters (U+200B, U+200D, U+00AD, U+FEFF, variation selectors), which
// then vanish from the bytes.
void StopFromUnicode(const void*, UConverterFromUnicodeArgs*, const UChar*, int32_t, UChar32,
                     UConverterCallbackReason, UErrorCode*) {}

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// One converter per thread, opened on first use. It decodes with U+FFFD for
// bad bytes and stops encoding at the first character it cannot map (its own
// substitute would be FC FC).
UConverter* Converter() {
  thread_local const std::unique_ptr<UConverter, ConverterCloser> converter = [] {
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterCloser> opened(ucnv_open("windows-31j", &error));
    if (U_SUCCESS(error)) {
      ucnv_setToUCallBack(opened.get(), ReplacementToUnicode, nullptr, nullptr, nullptr, &error);
    }
    if (U_SUCCESS(error)) {
      ucnv_setFromUCallBack(opened.get(), StopFromUnicode, nullptr, nullptr, nullptr, &error);
    }
    if (U_FAILURE(error)) {
      throw std::runtime_error(std::string("code page 932 converter: ") + u_errorName(error));
    }
    return opened;
  }();
  return converter.get();
}

// Encodes UTF-16 units; nullopt at the first character without a form.
std::optional<QByteArray> Encode(const UChar* units, int32_t length) {
  // A code page 932 character has at most two bytes, and each takes at least
  // one UTF-16 unit.
  QByteArray bytes(qsizetype(length) * 2, Qt::Uninitialized);
  UErrorCode error = U_ZERO_ERROR;
  const int32_t written =
      ucnv_fromUChars(Converter(), bytes.data(), int32_t(bytes.size()), units, length, &error);
  if (U_FAILURE(error)) return std::nullopt;
  bytes.truncate(written);
  return bytes;
}

bool IsAscii(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

}  // namespace

QString DecodeCp932(QByteArrayView bytes) {
  if (bytes.isEmpty()) return QString();
  // Every byte gives at most one UTF-16 unit: the code page has no character
  // outside the BMP, and a bad byte gives one U+FFFD.
  QString text(bytes.size(), Qt::Uninitialized);
  UErrorCode error = U_ZERO_ERROR;
  const int32_t written =
      ucnv_toUChars(Converter(), reinterpret_cast<UChar*>(text.data()), int32_t(text.size()),
                    bytes.data(), int32_t(bytes.size()), &error);
  if (error == U_BUFFER_OVERFLOW_ERROR) {
    text.resize(written);
    error = U_ZERO_ERROR;
    ucnv_toUChars(Converter(), reinterpret_cast<UChar*>(text.data()), int32_t(text.size()),
                  bytes.data(), int32_t(bytes.size()), &error);
  }
  if (U_FAILURE(error)) {
    throw std::runtime_error(std::string("code page 932 decoding: ") + u_errorName(error));
  }
  text.truncate(written);
  for (QChar& c : text) {
    if (IsRotatedControl(c.unicode())) c = QChar(ControlFromIcu(c.unicode()));
  }
  return text;
}

std::optional<QByteArray> EncodeCp932(const QString& text) {
  if (text.isEmpty()) return QByteArray();
  std::optional<QByteArray> bytes;
  if (std::any_of(text.begin(), text.end(),
                  [](QChar c) { return IsRotatedControl(c.unicode()); })) {
    QString forIcu = text;
    for (QChar& c : forIcu) c = QChar(ControlToIcu(c.unicode()));
    bytes = Encode(reinterpret_cast<const UChar*>(forIcu.utf16()), int32_t(forIcu.size()));
  } else {
    bytes = Encode(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
  }
  // ICU maps some private-use code points one way only (U+F86F to 87 82,
  // which is №): bytes that read back as another character would change
  // the text behind the user's back, so such a text has no form.
  if (bytes && !IsAscii(text) && DecodeCp932(*bytes) != text) return std::nullopt;
  return bytes;
}

EncodedChar EncodeCp932Char(char32_t codePoint) {
  if (codePoint > 0x10FFFF || U_IS_SURROGATE(codePoint)) return {};
  const char32_t forIcu = codePoint < 0x80 ? ControlToIcu(char16_t(codePoint)) : codePoint;
  UChar units[2];
  int32_t length = 0;
  UBool failed = false;
  U16_APPEND(units, length, 2, forIcu, failed);
  if (failed) return {};
  std::optional<QByteArray> bytes = Encode(units, length);
  if (!bytes || bytes->isEmpty() || bytes->size() > 2) return {};
  // As for a whole text: only bytes that read back as this character.
  // (Below 0x80 the units hold ICU's order of the control codes.)
  if (codePoint >= 0x80 && DecodeCp932(*bytes) != QStringView(units, length)) return {};
  const CharEncoding kind =
      bytes->size() == 1 ? CharEncoding::SingleByte : CharEncoding::DoubleByte;
  return {kind, std::move(*bytes)};
}

}  // namespace karuvel
