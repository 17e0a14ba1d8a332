// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one number parser of the program, in the C locale. Numeric texts are
// plain decimals: optional blanks around, an optional sign, digits with an
// optional fraction ("2." and ".5" too). Not numeric: an empty text,
// exponents, "inf", "nan", hexadecimal forms, group separators.
//
// Blanks are the space (U+0020) and the tab only. Everything is ASCII: the
// full-width space U+3000, full-width digits and signs are not numeric (the
// number boxes take no input-method text, and the record keeps plain digits).

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace karuvel {

bool IsNumericText(QStringView text);

// The value of a numeric text; nullopt when it is not numeric. Any number of
// digits is read, correctly rounded to the nearest double; a value beyond the
// range of a double reads as an infinity of its sign, one too small as zero.
std::optional<double> ParseNumber(QStringView text);

// Rounds to the nearest integer, halves to the even neighbour:
// 2.5 -> 2, 3.5 -> 4, -0.5 -> 0, -1.5 -> -2. Infinities and NaN stay as they are.
double RoundHalfEven(double value);

// Rounded half to even, nullopt when out of range (never wraps) or not finite.
std::optional<int16_t> ToInt16(double value);
std::optional<int32_t> ToInt32(double value);
std::optional<int16_t> TextToInt16(QStringView text);
std::optional<int32_t> TextToInt32(QStringView text);

// Rounded half to even and held to the 32-bit range: a value above it gives
// INT32_MAX, one below it INT32_MIN (the number boxes repair such texts to the
// nearer bound). NaN gives nullopt.
std::optional<int32_t> ToInt32Saturated(double value);

// The pattern "000": at least three digits, leading zeros; a negative number
// has its minus sign in front ("-007").
QString FormatThreeDigits(int64_t value);

// The pattern "0.000": at least one digit before the point, three after.
// The exact decimal value of the double is rounded to three decimals, an exact
// half to the even neighbour (0.0625 -> "0.062"); 9.9995 is stored as
// 9.99949999..., so it gives "9.999". A result that reads as zero has no sign.
// Infinities and NaN give an empty text.
QString FormatSeconds(double value);

}  // namespace karuvel
