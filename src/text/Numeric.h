#pragma once
// The one number parser of the program, in the C locale. Numeric texts are
// plain decimals: optional blanks around, an optional sign, digits with an
// optional fraction ("2." and ".5" too). Not numeric: an empty text,
// exponents, "inf", "nan", hexadecimal forms, group separators.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace karuvel {

bool IsNumericText(QStringView text);

// The value of a numeric text; nullopt when it is not numeric.
std::optional<double> ParseNumber(QStringView text);

// Rounds to the nearest integer, halves to the even neighbour.
double RoundHalfEven(double value);

// Rounded half to even, nullopt when out of range (never wraps) or not finite.
std::optional<int16_t> ToInt16(double value);
std::optional<int32_t> ToInt32(double value);
std::optional<int16_t> TextToInt16(QStringView text);
std::optional<int32_t> TextToInt32(QStringView text);

// The pattern "000": at least three digits, leading zeros.
QString FormatThreeDigits(int64_t value);

// The pattern "0.000": at least one digit before the point, three after,
// the last digit rounded half to even.
QString FormatSeconds(double value);

}  // namespace karuvel
