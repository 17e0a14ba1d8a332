// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PadZero, ConvertRadix and Hex4: 2-byte record numbers to text and back.

#include <QString>
#include <cstdint>
#include <stdexcept>

namespace karuvel {

// Thrown by ConvertRadix for a source radix of 10 and a text that is no
// number, and for a value beyond the exact range. what() is UTF-8 Japanese,
// ready to be shown as a failure description.
struct NumberTextError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Puts "0" in front of a text shorter than width characters; a longer text is
// not cut.
QString PadZero(const QString& text, int16_t width);

// Digits 0-9 then A-Z (lower-case letters count as upper-case ones); exact to
// 28 decimal digits: values 0 to 2^96 - 1. A radix outside 2..36, or a
// character that is no digit of the source radix, gives an empty text; an
// empty text reads as 0 except in radix 10. In radix 10 the text must be plain
// decimal digits only (no sign, point or blank), else NumberTextError; a
// value above 2^96 - 1 throws NumberTextError in any radix.
QString ConvertRadix(const QString& text, int16_t fromRadix, int16_t toRadix);

// The low 16 bits as four upper-case hexadecimal digits.
QString Hex4(int32_t number);

}  // namespace karuvel
