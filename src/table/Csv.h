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
// Reading: UTF-8 with or without the mark; Shift-JIS (code page 932) when the
// bytes are not UTF-8 and decode as code page 932 without a bad sequence or a
// stray control character. A row ends at CR LF, LF or CR alone; quoted cells
// may hold commas, doubled quotes and line breaks as they are.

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
  QString error;  // Japanese, when table is empty
};

CsvReadResult ReadCsv(QByteArrayView bytes);

// A row without cells is written as a blank line (it reads back as one empty
// cell).
QByteArray WriteCsv(const QList<QStringList>& rows);

}  // namespace karuvel
