// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Code page 932 (Shift-JIS as Windows has it) through ICU's "windows-31j".
//
// Text to bytes and back is exact for every character the code page has,
// 0x8160 being U+FF5E (～) and 0x815F U+FF3C (＼). Bytes to text and back is
// not always the same bytes: the code page has a few characters twice (the NEC
// selected IBM extension rows ED40-EEFC and the IBM rows FA40-FC4B), and such
// a character always encodes to its preferred code: ED40 and FA5C both decode
// to U+7E8A (纊), which encodes to FA5C.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace karuvel {

// Decodes bytes to text. A control byte is the control character of the same
// value, as on Windows (ICU alone would swap 1A, 1C and 7F). Each byte
// sequence that does not decode (a lone lead byte, an unassigned code such as
// 0x80, 0xA0 or 0x8540, a lead byte cut off at the end) comes back as one
// U+FFFD, and a byte that follows a bad lead byte is read on its own: 81 20
// gives U+FFFD and a space. Decoding never fails.
QString DecodeCp932(QByteArrayView bytes);

// Encodes a whole text; nullopt when any character has no code page 932 form
// (also for a lone surrogate). Nothing is ever substituted: a character whose
// bytes would decode to another one (ICU sends the private-use U+F86F to
// 87 82, which reads back as №) has no form either, so every text that
// encodes decodes back to itself.
std::optional<QByteArray> EncodeCp932(const QString& text);

enum class CharEncoding { DoubleByte, SingleByte, Unmappable };

struct EncodedChar {
  CharEncoding kind = CharEncoding::Unmappable;
  QByteArray bytes;  // empty when unmappable
};

// Encodes one character, a single code point (a surrogate pair is one; walk a
// text with QString::toUcs4(), never by QChar). Characters outside the BMP,
// surrogate code points and values above U+10FFFF are unmappable.
EncodedChar EncodeCp932Char(char32_t codePoint);

}  // namespace karuvel
