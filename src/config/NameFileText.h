// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A name file a player brings: checked and put in the form the program
// reads. Pure: bytes in, texts and bytes out.

#include "text/TextFileDecoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

namespace karuvel {

// The game's officers the name file names: lines 1 to 800, numbers 000 to 799.
inline constexpr int kNameFileLines = 800;

struct NameFileCheck {
  // False when the file cannot be taken: `refusal` says why.
  bool accepted = false;
  QString refusal;
  TextFileEncoding encoding = TextFileEncoding::Utf8;
  int lineCount = 0;
  // The lines (1-based) whose name has a character Shift-JIS cannot store.
  std::vector<int> unstorableLines;
  // The report for the player, in Japanese, one line each.
  QStringList report;
  // The name file as the program reads it: Shift-JIS, a CR after each line.
  QByteArray storedBytes;
};

// Reads a name file in UTF-8 (with or without its mark) or Shift-JIS, with
// CR, LF or CR LF line ends; a last line without its end counts. A file
// that is not text (a NUL or another control character, an undecodable
// sequence), that is empty, or that has a name Shift-JIS cannot store is
// refused.
NameFileCheck CheckNameFileText(QByteArrayView bytes);

}  // namespace karuvel
