// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The checks run before a save: the names are trimmed and widened, then the
// required names, the five main abilities and three years are tested in a
// fixed order, stopping at the first failure with a message for the log.

#include "datafile/RecordLayout.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace karuvel {

// The texts the checks read, by the boxes and labels they come from.
struct ValidationTexts {
  std::array<QString, 4> txtName;   // 姓 名 字 姓名読み (字読み is not checked)
  std::array<QString, 5> txtParam;  // 統率 武力 知力 政治 魅力 (特技 is not checked)
  std::array<QString, 3> txtYY;     // the stored years, kStoredYears: 生年 登場年 没年
  std::array<QString, 4> lblName;   // captions of the labels beside those boxes
  std::array<QString, 5> lblParam;
  std::array<QString, 3> lblYY;
};

struct ValidationOutcome {
  int16_t result = 0;  // 0 when every check passes, -1 at the first failure
  QString LastErrorMessage;
  ControlRef failed;  // the box whose check failed
  // The new texts of txtName(0), (1), ... up to and including the box where
  // the checks stopped; the boxes after it keep their texts.
  QStringList txtName;
};

// The numeric-text test of the boxes' rules; an empty text is not numeric.
bool IsNumber(const QString& value);

// A name text as the save stores it: half-width and full-width spaces taken
// off both ends, then every half-width character replaced by its full-width
// form. A half-width kana and its voiced or semi-voiced mark become the one
// composed kana ("ｶﾞ" becomes "ガ", as the user reads it), except where code
// page 932 has no such kana ("ﾜﾞ" becomes "ワ゛"); so every character is
// double-byte and a name never grows longer than it was typed. A name of
// full-width spaces alone is as empty as one of half-width spaces: the
// hiragana input method types the full-width one.
QString NormalizeNameText(const QString& text);

ValidationOutcome ValidateInput(const ValidationTexts& texts);

}  // namespace karuvel
