// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Comma-separated tables as spreadsheet programs read and write them
// (RFC 4180), bytes to rows of texts and back. Pure functions: no file, no
// window.
//
// Writing: UTF-8 with a byte order mark, so that spreadsheet programs set to
// Japanese open it without asking; CR LF after every row; a cell is quoted
// when it holds a comma, a quote, CR or LF (a quote doubled inside), and a
// row of one empty cell is written as "" so that it is not a blank line.
//
// Reading: UTF-8 with or without the mark; UTF-16 with its mark (Excel's
// "Unicode テキスト"); Shift-JIS (code page 932) when the bytes are not UTF-8
// and decode as code page 932 without a bad sequence or a stray control
// character. A row ends at CR LF, LF or CR alone; quoted cells may hold the
// separator, doubled quotes and line breaks as they are.

#include "text/TextFileDecoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace karuvel {

using CsvEncoding = TextFileEncoding;

// The encoding's name as the import report gives it.
QString CsvEncodingName(CsvEncoding encoding);

struct CsvTable {
  CsvEncoding encoding = CsvEncoding::Utf8;
  // Every row has at least one cell; a blank line is a row of one empty cell.
  QList<QStringList> rows;
  // False when the text ends inside its last row, without a line break.
  bool lastRowEnded = true;
};

struct CsvReadResult {
  std::optional<CsvTable> table;
  QString error;                  // Japanese, when table is empty
  QList<QStringList> rowsBefore;  // when table is empty: the rows before the fault
};

CsvReadResult ReadCsv(QByteArrayView bytes);

// The bytes of a table as text, in the first encoding above they read as.
struct DecodedTable {
  std::optional<QString> text;
  CsvEncoding encoding = CsvEncoding::Utf8;
  QString error;  // Japanese, when text is empty
};
DecodedTable DecodeTableBytes(QByteArrayView bytes);

// Rows of text whose cells `separator` divides (a comma, a tab, a
// semicolon). `blanksAroundQuotes` also takes a quoted cell with spaces
// before or after its quotes, as text pasted from a post may have them.
CsvReadResult ReadDelimitedText(const QString& text, QChar separator,
                                bool blanksAroundQuotes = false);

// A row without cells is written as a blank line (it reads back as one empty
// cell).
QByteArray WriteCsv(const QList<QStringList>& rows);

// The rows as text with `separator` between cells and LF after every row,
// quoted as WriteCsv quotes (a cell that holds the separator too).
QString WriteDelimitedText(const QList<QStringList>& rows, QChar separator);

}  // namespace karuvel
