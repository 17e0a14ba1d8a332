#include "table/Csv.h"

#include "text/Cp932.h"

#include <QStringDecoder>

namespace karuvel {

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";
constexpr qsizetype kBomSize = 3;

std::optional<QString> DecodeUtf8Strictly(QByteArrayView bytes) {
  // The mark, if any, is taken off before; another one is a character. A
  // character cut off at the end is an error too, not one left for later.
  QStringDecoder decoder(QStringDecoder::Utf8,
                         QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) return std::nullopt;
  return text;
}

// UTF-8 whose only fault is its last character, cut off: a file that was
// not written to its end.
bool IsUtf8CutAtTheEnd(QByteArrayView bytes) {
  // Without Stateless, the decoder keeps a cut last character for more
  // bytes instead of calling it an error.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
  const QString decoded = decoder.decode(bytes);
  return !decoder.hasError() && !DecodeUtf8Strictly(bytes);
}

const QString kCutCharacter = QStringLiteral(
    "ファイルの最後の文字が途中で切れています。ファイルが終わりまで書かれていないようです");

// Code page 932 only when nothing in it looks like a wrong guess: no byte
// sequence that fails to decode, and no control character a table never
// holds.
std::optional<QString> DecodeShiftJisCleanly(QByteArrayView bytes) {
  QString text = DecodeCp932(bytes);
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'\uFFFD' || u == 0x7F) return std::nullopt;
    if (u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') return std::nullopt;
  }
  return text;
}

// Shift-JIS whose only fault is a lead byte at the very end, its second
// byte cut off.
bool IsShiftJisCutAtTheEnd(QByteArrayView bytes) {
  if (bytes.isEmpty()) return false;
  const auto last = uint8_t(bytes.back());
  const bool lead = (last >= 0x81 && last <= 0x9F) || (last >= 0xE0 && last <= 0xFC);
  return lead && DecodeShiftJisCleanly(bytes.chopped(1)).has_value();
}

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

QString CsvEncodingName(CsvEncoding encoding) {
  switch (encoding) {
    case CsvEncoding::Utf8:
      return QStringLiteral("UTF-8");
    case CsvEncoding::Utf8WithBom:
      return QStringLiteral("UTF-8 (BOM付き)");
    case CsvEncoding::ShiftJis:
      return QStringLiteral("シフトJIS");
  }
  return {};
}

CsvReadResult ReadCsv(QByteArrayView bytes) {
  CsvReadResult result;
  CsvTable table;
  std::optional<QString> text;
  if (bytes.startsWith(QByteArrayView(kBom, kBomSize))) {
    table.encoding = CsvEncoding::Utf8WithBom;
    text = DecodeUtf8Strictly(bytes.sliced(kBomSize));
    if (!text) {
      result.error = IsUtf8CutAtTheEnd(bytes.sliced(kBomSize))
                         ? kCutCharacter
                         : QStringLiteral("UTF-8として読めない文字が含まれています");
      return result;
    }
  } else if ((text = DecodeUtf8Strictly(bytes))) {
    table.encoding = CsvEncoding::Utf8;
  } else if (IsUtf8CutAtTheEnd(bytes)) {
    result.error = kCutCharacter;
    return result;
  } else if ((text = DecodeShiftJisCleanly(bytes))) {
    table.encoding = CsvEncoding::ShiftJis;
  } else if (IsShiftJisCutAtTheEnd(bytes)) {
    result.error = kCutCharacter;
    return result;
  } else {
    result.error = QStringLiteral("文字コードを判別できません(UTF-8でもシフトJISでもありません)");
    return result;
  }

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
