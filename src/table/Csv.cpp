// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/Csv.h"

namespace karuvel {

namespace {

// Turns delimited text into rows of cells and back. Reading decodes the bytes, then walks the text
// with a Parser whose position and line number are shared by the quoted-cell reader, the
// line-break reader and the row loop. An unclosed quote ends reading with an error and the rows
// completed so far. Writing goes through DelimitedText, which quotes a cell only where its content
// calls for it; WriteCsv adds the byte order mark and CR LF, WriteDelimitedText uses a bare LF.
constexpr char kBom[] = "\xEF\xBB\xBF";
constexpr qsizetype kBomSize = 3;

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

struct Parser {
  const QString& text;
  QChar separator;
  qsizetype at = 0;
  int line = 1;  // the text's line, for messages

  bool AtEnd() const { return at >= text.size(); }
  // Needs a position inside the text, so callers test AtEnd first.
  QChar Peek() const { return text[at]; }

  // Consumes a line break at `at` (CR LF, LF or CR); false when there is none.
  bool TakeLineBreak() {
    if (AtEnd()) return false;
    if (Peek() == u'\r') {
      ++at;
      if (!AtEnd() && Peek() == u'\n') ++at;
      ++line;
      return true;
    }
    if (Peek() == u'\n') {
      ++at;
      ++line;
      return true;
    }
    return false;
  }

  // A quoted cell from its opening quote; false when it never closes.
  bool TakeQuoted(QString& cell) {
    ++at;
    while (!AtEnd()) {
      const QChar c = Peek();
      if (c == u'"') {
        ++at;
        // A doubled quote stands for one quote and the cell goes on: "a""b" in quotes reads as
        // a"b. A single quote ends it.
        if (!AtEnd() && Peek() == u'"') {
          cell += u'"';
          ++at;
          continue;
        }
        return true;
      }
      if (c == u'\r' || c == u'\n') {
        const qsizetype start = at;
        // Called for its line counting; the break itself is copied as it stood, so CR LF inside a
        // cell stays two characters.
        TakeLineBreak();
        cell += text.mid(start, at - start);
        continue;
      }
      // Up to the next quote or line break in one piece.
      const qsizetype start = at;
      while (!AtEnd() && Peek() != u'"' && Peek() != u'\r' && Peek() != u'\n') ++at;
      cell += QStringView(text).sliced(start, at - start);
    }
    return false;
  }
};

}  // namespace

QString CsvEncodingName(CsvEncoding encoding) { return TextFileEncodingName(encoding); }

DecodedTable DecodeTableBytes(QByteArrayView bytes) {
  DecodedTextFile decoded = DecodeTextFile(bytes);
  return {std::move(decoded.text), decoded.encoding, std::move(decoded.error)};
}

CsvReadResult ReadDelimitedText(const QString& text, QChar separator, bool blanksAroundQuotes) {
  CsvReadResult result;
  CsvTable table;
  Parser parser{text, separator};
  // Blanks before an opening quote: taken only when a quote follows them.
  const auto quoteAfterBlanks = [&]() -> qsizetype {
    qsizetype at = parser.at;
    while (at < text.size() && IsBlank(text[at]) && text[at] != separator) ++at;
    // The position is returned, not applied, so blanks that lead to no quote remain part of an
    // unquoted cell.
    return at < text.size() && text[at] == u'"' ? at : -1;
  };
  while (!parser.AtEnd()) {
    QStringList row;
    QString cell;
    bool rowEnded = false;
    bool quoted = false;
    while (!rowEnded) {
      if (parser.AtEnd()) break;
      const QChar c = parser.Peek();
      const qsizetype quoteAt =
          cell.isEmpty() && !quoted && blanksAroundQuotes ? quoteAfterBlanks() : -1;
      if ((c == u'"' && cell.isEmpty()) || quoteAt >= 0) {
        if (quoteAt >= 0) parser.at = quoteAt;
        // Kept before reading, since a cell with line breaks moves the line number on and the
        // message should name where it opened.
        const int openedOn = parser.line;
        if (!parser.TakeQuoted(cell)) {
          result.error =
              QStringLiteral("%1行目で始まる「\"」で囲まれた値が閉じられていません").arg(openedOn);
          // The row being read is dropped with its cells; the table itself stays unset.
          result.rowsBefore = std::move(table.rows);
          return result;
        }
        quoted = true;
        if (blanksAroundQuotes) {
          // A tab that is the separator must not be skipped as a blank, or the next cell would
          // merge into this one.
          while (!parser.AtEnd() && IsBlank(parser.Peek()) && parser.Peek() != separator)
            ++parser.at;
        }
      } else if (c == separator) {
        row.append(cell);
        cell.clear();
        quoted = false;
        ++parser.at;
      } else if (parser.TakeLineBreak()) {
        rowEnded = true;
      } else {
        // The rest of an unquoted cell, up to its separator or line break, in
        // one piece; a quote inside it is taken as it is.
        const qsizetype start = parser.at;
        while (!parser.AtEnd() && parser.Peek() != separator && parser.Peek() != u'\r' &&
               parser.Peek() != u'\n')
          ++parser.at;
        // Appended, not assigned, so text after a closing quote joins the cell: "a"b reads as ab.
        cell += QStringView(text).sliced(start, parser.at - start);
      }
    }
    // The last cell has no separator after it and is added here; "a," therefore gives two cells,
    // the second empty.
    row.append(cell);
    table.rows.append(row);
    // False when the text stops without a line break, as in "a" LF "b".
    table.lastRowEnded = rowEnded;
  }
  result.table = std::move(table);
  return result;
}

CsvReadResult ReadCsv(QByteArrayView bytes) {
  const DecodedTable decoded = DecodeTableBytes(bytes);
  if (!decoded.text) return {std::nullopt, decoded.error, {}};
  CsvReadResult result = ReadDelimitedText(*decoded.text, u',');
  if (result.table) result.table->encoding = decoded.encoding;
  return result;
}

namespace {

bool NeedsQuotes(const QString& cell, QChar separator) {
  for (const QChar c : cell) {
    if (c == separator || c == u'"' || c == u'\r' || c == u'\n') return true;
  }
  return false;
}

QString DelimitedText(const QList<QStringList>& rows, QChar separator, const QString& lineEnd) {
  QString text;
  for (const QStringList& row : rows) {
    // A row with one empty cell gets a pair of quotes, which sets it apart from a row without
    // cells, written as a bare line end.
    if (row.size() == 1 && row.front().isEmpty()) {
      text += QStringLiteral("\"\"");
    } else {
      for (qsizetype i = 0; i < row.size(); ++i) {
        if (i > 0) text += separator;
        const QString& cell = row[i];
        if (NeedsQuotes(cell, separator)) {
          text += u'"';
          // Works on a copy because replace changes the string in place.
          text += QString(cell).replace(u'"', QStringLiteral("\"\""));
          text += u'"';
        } else {
          text += cell;
        }
      }
    }
    text += lineEnd;
  }
  return text;
}

}  // namespace

QByteArray WriteCsv(const QList<QStringList>& rows) {
  return QByteArray(kBom, kBomSize) + DelimitedText(rows, u',', QStringLiteral("\r\n")).toUtf8();
}

QString WriteDelimitedText(const QList<QStringList>& rows, QChar separator) {
  return DelimitedText(rows, separator, QStringLiteral("\n"));
}

}  // namespace karuvel
