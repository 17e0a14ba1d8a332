// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/NumberText.h"

#include <QList>
#include <QStringView>

namespace karuvel {
namespace {

using Exact = unsigned __int128;

// The exact decimal of the number conversions holds 96 bits.
constexpr Exact kExactMax = (Exact{1} << 96) - 1;

constexpr char16_t kDigits[] = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The digit value of an upper-case character, or -1.
int DigitValue(QChar c) {
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  if (c >= u'A' && c <= u'Z') return c.unicode() - u'A' + 10;
  return -1;
}

// Upper case for the ASCII letters only: no other character is a digit, and
// Unicode case mapping would make digits of some ("ß" to "SS").
QString AsciiUpper(const QString& text) {
  QString upper = text;
  for (QChar& c : upper) {
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - u'a' + u'A');
  }
  return upper;
}

[[noreturn]] void Throw(const QString& message) {
  throw NumberTextError(message.toUtf8().toStdString());
}

void AppendDigit(Exact& value, int radix, int digit, const QString& text) {
  if (value > (kExactMax - Exact(digit)) / Exact(radix)) {
    Throw(QStringLiteral("数値が大きすぎます : ") + text);
  }
  value = value * Exact(radix) + Exact(digit);
}

// The value of a text in radix 10: decimal digits only.
Exact ReadDecimal(const QString& text) {
  if (text.isEmpty()) Throw(QStringLiteral("数値ではありません : ") + text);
  Exact value = 0;
  for (QChar c : text) {
    if (c < u'0' || c > u'9') Throw(QStringLiteral("数値ではありません : ") + text);
    AppendDigit(value, 10, c.unicode() - u'0', text);
  }
  return value;
}

QString WriteDecimal(Exact value) {
  QString digits;
  do {
    digits.prepend(QChar(kDigits[int(value % 10)]));
    value /= 10;
  } while (value != 0);
  return digits;
}

// The smallest n >= 1 with value < radix^n gives n digits; each is the whole
// part of value / radix^(n - j), taken off before the next.
QString WriteInRadix(Exact value, int radix) {
  int n = 1;
  Exact power = Exact(radix);  // radix^n; stays below 2^102 for values below 2^96
  while (value >= power) {
    power *= Exact(radix);
    ++n;
  }
  QString digits;
  digits.reserve(n);
  for (int j = 1; j <= n; ++j) {
    power /= Exact(radix);  // radix^(n - j)
    const Exact d = value / power;
    digits.append(QChar(kDigits[int(d)]));
    value -= power * d;
  }
  return digits;
}

}  // namespace

QString PadZero(const QString& text, int16_t width) {
  const qsizetype length = text.toUcs4().size();
  if (length >= width) return text;
  return QString(width - length, u'0') + text;
}

QString ConvertRadix(const QString& text, int16_t fromRadix, int16_t toRadix) {
  if (fromRadix < 2 || fromRadix > 36 || toRadix < 2 || toRadix > 36) return QString();
  Exact value = 0;
  if (fromRadix == 10) {
    value = ReadDecimal(text);  // letters are no decimal digits in either case
  } else {
    for (QChar c : AsciiUpper(text)) {
      const int digit = DigitValue(c);
      if (digit < 0 || digit >= fromRadix) return QString();
      AppendDigit(value, fromRadix, digit, text);
    }
  }
  return toRadix == 10 ? WriteDecimal(value) : WriteInRadix(value, toRadix);
}

QString Hex4(int32_t number) {
  return QStringLiteral("%1")
      .arg(static_cast<uint16_t>(static_cast<uint32_t>(number) & 0xFFFFu), 4, 16, QChar(u'0'))
      .toUpper();
}

}  // namespace karuvel
