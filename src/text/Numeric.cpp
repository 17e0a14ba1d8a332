// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Numeric.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace karuvel {
namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The parts of a numeric text, or nothing when the text is not numeric.
struct NumericParts {
  bool negative = false;
  QStringView whole;     // digits before the point, maybe none
  QStringView fraction;  // digits after the point, maybe none
};

std::optional<NumericParts> SplitNumeric(QStringView text) {
  qsizetype i = 0;
  const qsizetype end = text.size();
  while (i < end && IsBlank(text[i])) ++i;
  NumericParts parts;
  if (i < end && (text[i] == u'+' || text[i] == u'-')) {
    parts.negative = text[i] == u'-';
    ++i;
  }
  const qsizetype wholeStart = i;
  while (i < end && IsDigit(text[i])) ++i;
  parts.whole = text.sliced(wholeStart, i - wholeStart);
  if (i < end && text[i] == u'.') {
    ++i;
    const qsizetype fractionStart = i;
    while (i < end && IsDigit(text[i])) ++i;
    parts.fraction = text.sliced(fractionStart, i - fractionStart);
  }
  if (parts.whole.isEmpty() && parts.fraction.isEmpty()) return std::nullopt;
  while (i < end && IsBlank(text[i])) ++i;
  if (i != end) return std::nullopt;
  return parts;
}

bool AllZeros(QStringView digits) {
  for (QChar c : digits) {
    if (c != u'0') return false;
  }
  return true;
}

template <typename Int>
std::optional<Int> ToInteger(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double rounded = RoundHalfEven(value);
  // Both bounds are exact doubles for 16- and 32-bit integers.
  if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
      rounded > static_cast<double>(std::numeric_limits<Int>::max())) {
    return std::nullopt;
  }
  return static_cast<Int>(rounded);
}

}  // namespace

bool IsNumericText(QStringView text) { return SplitNumeric(text).has_value(); }

std::optional<double> ParseNumber(QStringView text) {
  const std::optional<NumericParts> parts = SplitNumeric(text);
  if (!parts) return std::nullopt;

  // A plain ASCII form "digits.digits" that from_chars reads in fixed notation.
  std::string ascii;
  ascii.reserve(static_cast<size_t>(parts->whole.size() + parts->fraction.size()) + 2);
  if (parts->whole.isEmpty()) ascii += '0';
  for (QChar c : parts->whole) ascii += static_cast<char>(c.unicode());
  if (!parts->fraction.isEmpty()) {
    ascii += '.';
    for (QChar c : parts->fraction) ascii += static_cast<char>(c.unicode());
  }

  double value = 0.0;
  const auto [end, error] =
      std::from_chars(ascii.data(), ascii.data() + ascii.size(), value, std::chars_format::fixed);
  if (error == std::errc::result_out_of_range) {
    // Too large for a double when the whole part has a digit other than 0,
    // otherwise too small.
    value = AllZeros(parts->whole) ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (error != std::errc() || end != ascii.data() + ascii.size()) {
    return std::nullopt;  // cannot happen for a validated form
  }
  return parts->negative ? -value : value;
}

double RoundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  const double below = std::floor(value);
  const double rest = value - below;  // exact, in [0, 1)
  if (rest < 0.5) return below;
  if (rest > 0.5) return below + 1.0;
  return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

std::optional<int16_t> ToInt16(double value) { return ToInteger<int16_t>(value); }
std::optional<int32_t> ToInt32(double value) { return ToInteger<int32_t>(value); }

std::optional<int16_t> TextToInt16(QStringView text) {
  const std::optional<double> value = ParseNumber(text);
  return value ? ToInt16(*value) : std::nullopt;
}

std::optional<int32_t> TextToInt32(QStringView text) {
  const std::optional<double> value = ParseNumber(text);
  return value ? ToInt32(*value) : std::nullopt;
}

std::optional<int32_t> ToInt32Saturated(double value) {
  if (std::isnan(value)) return std::nullopt;
  if (const std::optional<int32_t> inRange = ToInt32(value)) return inRange;
  return value > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}

QString FormatThreeDigits(int64_t value) {
  // The magnitude as unsigned, so that INT64_MIN has one too.
  const uint64_t magnitude =
      value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  QString digits = QString::number(magnitude);
  if (digits.size() < 3) digits.prepend(QString(3 - digits.size(), u'0'));
  return value < 0 ? QStringLiteral("-") + digits : digits;
}

QString FormatSeconds(double value) {
  if (!std::isfinite(value)) return QString();
  // to_chars rounds the exact binary value, an exact half to even, and
  // ignores the locale. The largest double needs 309 digits before the point.
  char buffer[400];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  if (error != std::errc()) return QString();
  QString text = QString::fromLatin1(buffer, end - buffer);
  if (text == QLatin1String("-0.000")) text.remove(0, 1);
  return text;
}

}  // namespace karuvel
