#include "table/Csv.h"

namespace karuvel {

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";
constexpr qsizetype kBomSize = 3;

struct Parser {
  const QString& text;
  qsizetype at = 0;
  int line = 1;  // the text's line, for messages

  bool AtEnd() const { return at >= text.size(); }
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
        if (!AtEnd() && Peek() == u'"') {
          cell += u'"';
          ++at;
          continue;
        }
        return true;
      }
      if (c == u'\r' || c == u'\n') {
        const qsizetype start = at;
        TakeLineBreak();
        cell += text.mid(start, at - start);
        continue;
      }
      cell += c;
      ++at;
    }
    return false;
  }
};

}  // namespace

QString CsvEncodingName(CsvEncoding encoding) { return TextFileEncodingName(encoding); }

CsvReadResult ReadCsv(QByteArrayView bytes) {
  CsvReadResult result;
  CsvTable table;
  const DecodedTextFile decoded = DecodeTextFile(bytes);
  if (!decoded.text) {
    result.error = decoded.error;
    return result;
  }
  table.encoding = decoded.encoding;
  const std::optional<QString>& text = decoded.text;

  Parser parser{*text};
  while (!parser.AtEnd()) {
    QStringList row;
    QString cell;
    bool rowEnded = false;
    while (!rowEnded) {
      if (parser.AtEnd()) break;
      const QChar c = parser.Peek();
      if (c == u'"' && cell.isEmpty()) {
        const int openedOn = parser.line;
        if (!parser.TakeQuoted(cell)) {
          result.error =
              QStringLiteral("%1行目で始まる「\"」で囲まれた値が閉じられていません").arg(openedOn);
          return result;
        }
      } else if (c == u',') {
        row.append(cell);
        cell.clear();
        ++parser.at;
      } else if (parser.TakeLineBreak()) {
        rowEnded = true;
      } else {
        cell += c;  // a quote inside an unquoted cell is taken as it is
        ++parser.at;
      }
    }
    row.append(cell);
    table.rows.append(row);
    table.lastRowEnded = rowEnded;
  }
  result.table = std::move(table);
  return result;
}

namespace {

bool NeedsQuotes(const QString& cell) {
  for (const QChar c : cell) {
    if (c == u',' || c == u'"' || c == u'\r' || c == u'\n') return true;
  }
  return false;
}

}  // namespace

QByteArray WriteCsv(const QList<QStringList>& rows) {
  QString text;
  for (const QStringList& row : rows) {
    if (row.size() == 1 && row.front().isEmpty()) {
      text += QStringLiteral("\"\"");
    } else {
      for (qsizetype i = 0; i < row.size(); ++i) {
        if (i > 0) text += u',';
        const QString& cell = row[i];
        if (NeedsQuotes(cell)) {
          text += u'"';
          text += QString(cell).replace(u'"', QStringLiteral("\"\""));
          text += u'"';
        } else {
          text += cell;
        }
      }
    }
    text += QStringLiteral("\r\n");
  }
  return QByteArray(kBom, kBomSize) + text.toUtf8();
}

}  // namespace karuvel
