// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/TableText.h"

#include "table/OfficerTable.h"
#include "table/TableColumns.h"

#include <QSet>
#include <algorithm>
#include <optional>
#include <vector>

namespace karuvel {

namespace {

// The fewest cells a row without a header has: 枠, 空き and one field.
constexpr qsizetype kFewestCellsWithoutHeader = 3;

// The text read with one separator, and what its header row says.
struct Reading {
  QChar separator;
  CsvReadResult read;
  qsizetype firstRow = -1;   // the first row that is not blank; -1: none
  qsizetype headerRow = -1;  // the row taken for the header
  int knownCaptions = 0;
  bool hasSlotColumn = false;
};

// The header is the first row that is not blank. In pasted text, lines
// before it of fewer cells than a row of officers (a post's title, a
// remark) are passed over to a row that names columns.
Reading ReadWith(const QString& text, QChar separator, bool pasted) {
  static const QSet<QString> captions = [] {
    const QStringList header = TableHeader();
    return QSet<QString>(header.begin(), header.end());
  }();
  Reading reading{separator, ReadDelimitedText(text, separator, pasted)};
  // A fault after the header still shows what the header names.
  const QList<QStringList>& rows =
      reading.read.table ? reading.read.table->rows : reading.read.rowsBefore;
  for (qsizetype r = 0; r < rows.size(); ++r) {
    if (IsBlankRow(rows[r])) continue;
    if (reading.firstRow < 0) reading.firstRow = r;
    int known = 0;
    bool slotColumn = false;
    for (const QString& cell : rows[r]) {
      const QString caption = TrimBlanks(cell);
      if (!captions.contains(caption)) continue;
      ++known;
      if (caption == kSlotColumn) slotColumn = true;
    }
    const bool mayPassOver = pasted && known == 0 && rows[r].size() < kFewestCellsWithoutHeader;
    if (mayPassOver) continue;
    if (known > 0 || !pasted) {
      reading.headerRow = r;
      reading.knownCaptions = known;
      reading.hasSlotColumn = slotColumn;
    }
    break;
  }
  return reading;
}

// The reading whose first row names the 枠 column, else the most columns;
// the earlier of equals. It may have failed after its header.
const Reading* BestHeader(const std::vector<Reading>& readings) {
  const Reading* best = nullptr;
  for (const Reading& reading : readings) {
    if (reading.knownCaptions == 0) continue;
    if (best == nullptr || std::pair(reading.hasSlotColumn, reading.knownCaptions) >
                               std::pair(best->hasSlotColumn, best->knownCaptions)) {
      best = &reading;
    }
  }
  return best;
}

TableText Taken(const Reading& reading, qsizetype headerAt) {
  TableText table;
  table.separator = reading.separator;
  table.rows = reading.read.table->rows;
  table.lastRowEnded = reading.read.table->lastRowEnded;
  table.headerAt = headerAt;
  return table;
}

TableText Failed(QString error) {
  TableText table;
  table.error = std::move(error);
  return table;
}

const QString kEmptyTable = QStringLiteral("表が空です");

}  // namespace

QString SeparatorNames() { return QStringLiteral("カンマ・タブ・セミコロン"); }

bool IsBlankRow(const QStringList& row) {
  return std::all_of(row.begin(), row.end(),
                     [](const QString& cell) { return TrimBlanks(cell).isEmpty(); });
}

TableText ReadTableText(QByteArrayView bytes) {
  const DecodedTable decoded = DecodeTableBytes(bytes);
  if (!decoded.text) return Failed(decoded.error);
  std::vector<Reading> readings;
  for (const QChar separator : {u',', u'\t', u';'})
    readings.push_back(ReadWith(*decoded.text, separator, false));
  // A header that names no column is read as a comma's, as it always was.
  const Reading* best = BestHeader(readings);
  const Reading& chosen = best != nullptr ? *best : readings.front();
  if (!chosen.read.table) return Failed(chosen.read.error);
  if (chosen.firstRow < 0) return Failed(kEmptyTable);
  TableText table = Taken(chosen, chosen.headerRow);
  table.encoding = decoded.encoding;
  return table;
}

namespace {

TableText ReadPastedRows(const QString& text) {
  std::vector<Reading> readings;
  for (const QChar separator : {u'\t', u',', u';'})
    readings.push_back(ReadWith(text, separator, true));
  if (const Reading* best = BestHeader(readings)) {
    if (!best->read.table) return Failed(best->read.error);
    return Taken(*best, best->headerRow);
  }
  // A quote left open says more than that no header was found.
  for (const Reading& reading : readings) {
    if (!reading.read.table) return Failed(reading.read.error);
  }

  const Reading* widest = nullptr;
  for (const Reading& reading : readings) {
    if (!reading.read.table || reading.firstRow < 0) continue;
    const qsizetype cells = reading.read.table->rows[reading.firstRow].size();
    if (widest == nullptr || cells > widest->read.table->rows[widest->firstRow].size())
      widest = &reading;
  }
  if (widest == nullptr) return Failed(kEmptyTable);
  if (widest->read.table->rows[widest->firstRow].size() < kFewestCellsWithoutHeader) {
    return Failed(
        QStringLiteral("武将の表として読めません。見出しの行(枠・空き・姓・名…)を付けるか、"
                       "表の列の順に%1で区切った行にしてください")
            .arg(SeparatorNames()));
  }
  return Taken(*widest, -1);
}

}  // namespace

TableText ReadPastedText(const QString& text) {
  TableText table = ReadPastedRows(text);
  table.encoding = CsvEncoding::Text;
  return table;
}

}  // namespace karuvel
