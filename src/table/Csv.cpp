#include "table/Csv.h"

#include "text/Cp932.h"

#include <QStringDecoder>

namespace karuvel {

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";
constexpr qsizetype kBomSize = 3;
constexpr char kUtf16LeBom[] = "\xFF\xFE";
constexpr char kUtf16BeBom[] = "\xFE\xFF";
constexpr qsizetype kUtf16BomSize = 2;

std::optional<QString> DecodeUtf8Strictly(QByteArrayView bytes) {
  // The mark, if any, is taken off before; another one is a character.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) return std::nullopt;
  return text;
}

std::optional<QString> DecodeUtf16Strictly(QByteArrayView bytes, QStringDecoder::Encoding order) {
  // The decoder keeps a last odd byte for more bytes that never come, and
  // passes a surrogate without its other half.
  if (bytes.size() % 2 != 0) return std::nullopt;
  QStringDecoder decoder(order, QStringDecoder::Flag::ConvertInitialBom);
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) return std::nullopt;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;
    } else if (text[i].isSurrogate()) {
      return std::nullopt;
    }
  }
  return text;
}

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

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

struct Parser {
  const QString& text;
  QChar separator;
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
    case CsvEncoding::Utf16WithBom:
      return QStringLiteral("UTF-16 (BOM付き)");
    case CsvEncoding::ShiftJis:
      return QStringLiteral("シフトJIS");
    case CsvEncoding::Text:
      return QStringLiteral("貼り付けた文字");
  }
  return {};
}

DecodedTable DecodeTableBytes(QByteArrayView bytes) {
  DecodedTable decoded;
  const auto startsWith = [&](const char* mark, qsizetype size) {
    return bytes.startsWith(QByteArrayView(mark, size));
  };
  if (startsWith(kBom, kBomSize)) {
    decoded.encoding = CsvEncoding::Utf8WithBom;
    decoded.text = DecodeUtf8Strictly(bytes.sliced(kBomSize));
    if (!decoded.text) decoded.error = QStringLiteral("UTF-8として読めない文字が含まれています");
  } else if (startsWith(kUtf16LeBom, kUtf16BomSize) || startsWith(kUtf16BeBom, kUtf16BomSize)) {
    decoded.encoding = CsvEncoding::Utf16WithBom;
    const auto order =
        startsWith(kUtf16LeBom, kUtf16BomSize) ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE;
    decoded.text = DecodeUtf16Strictly(bytes.sliced(kUtf16BomSize), order);
    if (!decoded.text) decoded.error = QStringLiteral("UTF-16として読めない文字が含まれています");
  } else if ((decoded.text = DecodeUtf8Strictly(bytes))) {
    decoded.encoding = CsvEncoding::Utf8;
  } else if ((decoded.text = DecodeShiftJisCleanly(bytes))) {
    decoded.encoding = CsvEncoding::ShiftJis;
  } else {
    decoded.error = QStringLiteral("文字コードを判別できません(UTF-8でもシフトJISでもありません)");
  }
  return decoded;
}

CsvReadResult ReadDelimitedText(const QString& text, QChar separator, bool blanksAroundQuotes) {
  CsvReadResult result;
  CsvTable table;
  Parser parser{text, separator};
  // Blanks before an opening quote: taken only when a quote follows them.
  const auto quoteAfterBlanks = [&]() -> qsizetype {
    qsizetype at = parser.at;
    while (at < text.size() && IsBlank(text[at]) && text[at] != separator) ++at;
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
        const int openedOn = parser.line;
        if (!parser.TakeQuoted(cell)) {
          result.error =
              QStringLiteral("%1行目で始まる「\"」で囲まれた値が閉じられていません").arg(openedOn);
          result.rowsBefore = std::move(table.rows);
          return result;
        }
        quoted = true;
        if (blanksAroundQuotes) {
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
        cell += c;  // a quote inside an unquoted cell is taken as it is
        ++parser.at;
      }
    }
    row.append(cell);
    table.rows.append(row);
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
    if (row.size() == 1 && row.front().isEmpty()) {
      text += QStringLiteral("\"\"");
    } else {
      for (qsizetype i = 0; i < row.size(); ++i) {
        if (i > 0) text += separator;
        const QString& cell = row[i];
        if (NeedsQuotes(cell, separator)) {
          text += u'"';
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
