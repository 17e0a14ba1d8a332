// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text as the rows of a table of officers, the separator taken from the
// header row: a comma, a tab (a spreadsheet's clipboard, Excel's "Unicode
// テキスト") or a semicolon (some locales' CSV). A file opens with its
// header; text pasted or dropped may have none, and then its columns stand
// in the table's own order. Pure functions: no file, no window.

#include "table/Csv.h"

#include <QByteArrayView>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace karuvel {

struct TableText {
  QString error;  // Japanese, when the text is no table
  CsvEncoding encoding = CsvEncoding::Utf8;
  QChar separator = u',';
  QList<QStringList> rows;
  qsizetype headerAt = -1;  // the header's row; -1: none, the table's own columns
  bool lastRowEnded = true;  // false: the text stops inside its last row
};

// The separators tried, as a message names them.
QString SeparatorNames();

// A table file's bytes: the header is its first row that is not blank.
TableText ReadTableText(QByteArrayView bytes);

// Text from the clipboard or a drop, blank lines and blanks around the
// cells and their quotes as a post or a spreadsheet leaves them. A first
// row without a known caption is no header: the rows are then taken in the
// table's own columns, tab-, comma- or semicolon-separated by what divides
// the first row into the most cells.
TableText ReadPastedText(const QString& text);

// Whether every cell of a row is blank.
bool IsBlankRow(const QStringList& row);

}  // namespace karuvel
