#pragma once
// PadZero, ConvertRadix and Hex4: 2-byte record numbers to text and back.

#include <QString>
#include <cstdint>
#include <stdexcept>

namespace karuvel {

// Thrown by ConvertRadix for a source radix of 10 and a text that is no number.
struct NumberTextError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

QString PadZero(const QString& text, int16_t width);

// Digits 0-9 then A-Z; exact to 28 decimal digits.
QString ConvertRadix(const QString& text, int16_t fromRadix, int16_t toRadix);

// The low 16 bits as four upper-case hexadecimal digits.
QString Hex4(int32_t number);

}  // namespace karuvel
