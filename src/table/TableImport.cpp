// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/OfficerTable.h"

#include "datafile/SaveRecord.h"
#include "table/TableColumns.h"
#include "text/Numeric.h"

#include <QHash>
#include <algorithm>
#include <optional>

namespace karuvel {

namespace {

// Where each known column stands in the file's header.
struct HeaderMap {
  int slot = -1;
  int empty = -1;
  std::vector<std::pair<const Column*, int>> fields;  // column, its cell index
  QStringList unknown;
  QString error;
};

HeaderMap MapHeader(const QStringList& header) {
  HeaderMap map;
  QHash<QString, const Column*> known;
  for (const Column& column : FieldColumns()) known.insert(column.caption, &column);
  QHash<QString, int> seen;
  for (qsizetype i = 0; i < header.size(); ++i) {
    const QString caption = TrimBlanks(header[i]);
    if (caption.isEmpty()) continue;
    if (seen.contains(caption)) {
      map.error = QStringLiteral("「%1」の列が2つあります(%2列目と%3列目)")
                      .arg(caption)
                      .arg(seen.value(caption) + 1)
                      .arg(i + 1);
      return map;
    }
    seen.insert(caption, int(i));
    if (caption == kSlotColumn) {
      map.slot = int(i);
    } else if (caption == kEmptyColumn) {
      map.empty = int(i);
    } else if (const Column* column = known.value(caption)) {
      map.fields.push_back({column, int(i)});
    } else {
      map.unknown.append(caption);
    }
  }
  return map;
}

// A table up to its header: the rows, where the header stands and what it
// maps, or why the text is no table of officers. Without a header the
// columns are the table's own.
struct OpenedTable {
  QString fileError;
  CsvEncoding encoding = CsvEncoding::Utf8;
  QList<QStringList> rows;
  bool lastRowEnded = true;
  qsizetype headerAt = -1;
  QStringList header;  // as read, or the table's own columns for text without one
  HeaderMap map;
};

OpenedTable OpenTable(const TableText& text) {
  OpenedTable opened;
  opened.fileError = text.error;
  opened.encoding = text.encoding;
  if (!opened.fileError.isEmpty()) return opened;
  opened.rows = text.rows;
  opened.lastRowEnded = text.lastRowEnded;
  opened.headerAt = text.headerAt;
  opened.header = text.headerAt >= 0 ? opened.rows[text.headerAt] : TableHeader();
  opened.map = MapHeader(opened.header);
  opened.fileError = opened.map.error;
  return opened;
}

// What a plan or a read says of the file as a whole; false when it is no
// table of officers.
template <typename Result>
bool TakeOpening(const OpenedTable& opened, Result& result) {
  result.encoding = opened.encoding;
  result.unknownColumns = opened.map.unknown;
  result.fileError = opened.fileError;
  return opened.fileError.isEmpty();
}

QString CellAt(const QStringList& row, int index) {
  return index >= 0 && index < row.size() ? row[index] : QString();
}

// The cells a row must have: one for each column up to the header's last
// column that is read (a note column after it may be left short).
// Spreadsheets pad rows with empty cells; a row with fewer was cut.
int CellsNeeded(const HeaderMap& map) {
  int last = std::max(map.slot, map.empty);
  for (const auto& field : map.fields) last = std::max(last, field.second);
  return last + 1;
}

// "見出しは56列、この行は3列です": the header up to its last caption.
QString CellCounts(const QStringList& header, qsizetype given) {
  qsizetype captions = header.size();
  while (captions > 0 && TrimBlanks(header[captions - 1]).isEmpty()) --captions;
  return QStringLiteral("見出しは%1列、この行は%2列です").arg(captions).arg(given);
}

bool HasEmptyMark(const QStringList& row, const HeaderMap& map) {
  return !TrimBlanks(CellAt(row, map.empty)).isEmpty();
}

// A file that ends inside a short row, without its line break, was cut off
// while it was written. An empty slot's row, as the export writes it, is
// whole with its two cells.
QString CutOffError(const OpenedTable& opened, int needed) {
  const QList<QStringList>& rows = opened.rows;
  if (opened.lastRowEnded || rows.size() <= opened.headerAt + 1) return {};
  const QStringList& last = rows.back();
  if (last.size() >= needed || IsBlankRow(last) || HasEmptyMark(last, opened.map)) return {};
  return QStringLiteral("表が途中で切れています。%1行目に行末がなく、列が足りません(%2)")
      .arg(rows.size())
      .arg(CellCounts(opened.header, last.size()));
}

// The cells of a row over `base` and `record`, by the form's rules: the box
// rules cell by cell, the checks before a save, then the save's encoding.
OfficerRow ReadRow(int rowNumber, const QStringList& row, const HeaderMap& map,
                   const OfficerFields& base, const RecordBytes& record) {
  OfficerRow result;
  result.fields = base;
  for (const auto& [column, index] : map.fields) {
    if (index >= row.size()) continue;  // shorter rows are refused before
    const CellRead read = ReadCell(*column, row[index], result.fields);
    if (!read.ok) result.refused.push_back({rowNumber, column->caption, row[index], read.reason});
  }
  if (!result.refused.empty()) return result;

  const SaveImage saved = RecordToSave(result.fields, record);
  if (saved.failure) {
    // The column of the failing field, when the table has it.
    QString column;
    QString value;
    for (const auto& [c, i] : map.fields) {
      if (c->field->control == saved.failure->control) {
        column = c->caption;
        value = CellAt(row, i);
        break;
      }
    }
    const QString& message = saved.failure->message;
    result.refused.push_back(
        {rowNumber, column, value,
         saved.failedCheck ? message.section(QStringLiteral("\r\n"), 0, 0) : message});
    return result;
  }
  for (qsizetype i = 0; i < saved.txtName.size(); ++i)
    result.fields.txtName[size_t(i)] = saved.txtName[i];
  result.record = saved.record;

  result.shown = DecodeRecord(result.record);
  for (const auto& [column, index] : map.fields) {
    if (index >= row.size()) continue;
    const QString now = CellOf(result.shown, *column);
    if (!SameValue(*column, row[index], now)) {
      result.adjusted.push_back({rowNumber, column->caption, row[index], now});
    }
  }
  return result;
}

// Whether each cell of a row says what the form shows of a slot.
bool ShowsTheSlot(const QStringList& row, const HeaderMap& map, const OfficerFields& shown) {
  return std::all_of(map.fields.begin(), map.fields.end(), [&](const auto& field) {
    return SameValue(*field.first, CellAt(row, field.second), CellOf(shown, *field.first));
  });
}

// What a row's cells go over: the slot as the form shows it. 寿命 is left
// out, as DecodeRecord leaves it: no table reads or writes it.
OfficerFields BaseFields(const RecordBytes& record) {
  if (IsUsedRecord(record)) return DecodeRecord(record);
  OfficerFields fields = EmptySlotFields(record);
  fields.txtYY[size_t(kLifespan)].clear();
  return fields;
}

std::optional<int> SlotNumber(const QString& cell) {
  if (!IsNumber(cell)) return std::nullopt;
  const std::optional<double> value = ParseNumber(cell);
  if (!value || *value != RoundHalfEven(*value) || *value < 1 || *value > kSlotCount) {
    return std::nullopt;
  }
  return int(*value);
}

bool FieldBytesDiffer(const FieldSpec& field, const RecordBytes& a, const RecordBytes& b) {
  const int width = field.kind == FieldKind::Text ? field.width - 1 : field.width;
  return !std::equal(a.begin() + field.offset, a.begin() + field.offset + width,
                     b.begin() + field.offset);
}

QString ShownName(const OfficerFields& fields) { return fields.txtName[0] + fields.txtName[1]; }

}  // namespace

TableImport PlanTableImport(QByteArrayView csv, const std::vector<RecordBytes>& fileSlots) {
  return PlanTableImport(ReadTableText(csv), fileSlots);
}

TableImport PlanTableImport(const TableText& text, const std::vector<RecordBytes>& fileSlots) {
  TableImport plan;
  const OpenedTable opened = OpenTable(text);
  if (!TakeOpening(opened, plan)) return plan;
  const QList<QStringList>& rows = opened.rows;
  const qsizetype headerAt = opened.headerAt;
  const HeaderMap& map = opened.map;
  if (map.slot < 0) {
    plan.fileError = QStringLiteral("「%1」の列がありません。区切り文字は%2を試しました")
                         .arg(kSlotColumn, SeparatorNames());
    return plan;
  }
  const int needed = CellsNeeded(map);
  plan.fileError = CutOffError(opened, needed);
  if (!plan.fileError.isEmpty()) return plan;

  QHash<int, int> rowOfSlot;
  for (qsizetype r = headerAt + 1; r < rows.size(); ++r) {
    const QStringList& row = rows[r];
    const int rowNumber = int(r) + 1;
    if (IsBlankRow(row)) continue;
    auto refuseRow = [&](QString column, QString value, QString reason) {
      plan.refused.push_back({rowNumber, std::move(column), std::move(value), std::move(reason)});
      plan.refusedRows.push_back(rowNumber);
    };
    const QString slotCell = CellAt(row, map.slot);
    const std::optional<int> slot = SlotNumber(slotCell);
    if (!slot) {
      refuseRow(kSlotColumn, slotCell, QStringLiteral("枠は1～150の番号で指定してください"));
      continue;
    }
    if (rowOfSlot.contains(*slot)) {
      refuseRow(kSlotColumn, slotCell,
                QStringLiteral("%1行目と同じ枠です").arg(rowOfSlot.value(*slot)));
      continue;
    }
    rowOfSlot.insert(*slot, rowNumber);
    const RecordBytes& before = fileSlots.at(size_t(*slot - 1));

    if (HasEmptyMark(row, map)) {
      const bool hasValues = std::any_of(map.fields.begin(), map.fields.end(), [&](const auto& f) {
        return !IsBlanksOnly(CellAt(row, f.second));
      });
      if (hasValues) {
        refuseRow(
            kEmptyColumn, CellAt(row, map.empty),
            QStringLiteral("空きの印がある行に値があります。武将を入れるなら印を消してください"));
      } else if (IsUsedRecord(before)) {
        refuseRow(kEmptyColumn, CellAt(row, map.empty),
                  QStringLiteral("この枠には武将がいます。表から武将を消すことはできません"));
      } else {
        ++plan.unchangedRows;
      }
      continue;
    }

    if (row.size() < needed) {
      refuseRow(QString(), QString(),
                QStringLiteral("列が足りません(%1)").arg(CellCounts(opened.header, row.size())));
      continue;
    }

    const OfficerFields old = BaseFields(before);
    // A row that shows what the slot shows changes nothing, even where a
    // save would write the slot's text otherwise (a half-width name widened).
    if (IsUsedRecord(before) && ShowsTheSlot(row, map, old)) {
      ++plan.unchangedRows;
      continue;
    }
    OfficerRow officer = ReadRow(rowNumber, row, map, old, before);
    if (!officer.refused.empty()) {
      plan.refused.insert(plan.refused.end(), officer.refused.begin(), officer.refused.end());
      plan.refusedRows.push_back(rowNumber);
      continue;
    }
    plan.adjusted.insert(plan.adjusted.end(), officer.adjusted.begin(), officer.adjusted.end());
    // A row that shows what the slot shows changes nothing, even where the
    // save would write a code the form does not know as the one it shows.
    if (officer.record == before || (IsUsedRecord(before) && officer.fields == old)) {
      ++plan.unchangedRows;
      continue;
    }
    SlotChange change;
    change.row = rowNumber;
    change.slot = *slot;
    change.before = before;
    change.after = officer.record;
    const OfficerFields& after = officer.shown;
    change.name = ShownName(after);
    if (IsUsedRecord(before)) {
      for (const Column& column : FieldColumns()) {
        const QString was = CellOf(old, column);
        const QString now = CellOf(after, column);
        if (was == now) {
          // Bytes the form shows the same way are still written as it shows
          // them (a code outside its table, bytes after a name's end).
          if (FieldBytesDiffer(*column.field, before, officer.record)) {
            change.changedColumns.append(
                QStringLiteral("%1 %2(書き直し)").arg(column.caption, now));
          }
          continue;
        }
        change.changedColumns.append(QStringLiteral("%1 %2→%3").arg(column.caption, was, now));
        if (IsRelation(column) && NamesNewOfficer(*FieldText(after, column.field->control))) {
          change.newOfficerRelations.append(column.caption + u' ' + now);
        }
      }
    } else {
      change.newOfficerRelations = NewOfficerRelations(after);
    }
    plan.changes.push_back(std::move(change));
  }
  return plan;
}

OfficerFileRead ReadOfficerFile(QByteArrayView csv, const RecordBytes& target) {
  return ReadOfficerFile(ReadTableText(csv), target);
}

OfficerFileRead ReadOfficerFile(const TableText& text, const RecordBytes& target) {
  OfficerFileRead result;
  const OpenedTable opened = OpenTable(text);
  if (!TakeOpening(opened, result)) return result;
  const QList<QStringList>& rows = opened.rows;
  const HeaderMap& map = opened.map;
  // The form takes a whole officer: a column it lacks would be filled from
  // the shown slot, two officers mixed.
  QStringList missing;
  for (const Column& column : FieldColumns()) {
    const bool given = std::any_of(map.fields.begin(), map.fields.end(),
                                   [&](const auto& field) { return field.first == &column; });
    if (!given) missing.append(column.caption);
  }
  if (!missing.isEmpty()) {
    result.fileError = QStringLiteral("フォームの列が足りません。ない列 : %1")
                           .arg(missing.join(QStringLiteral(", ")));
    return result;
  }
  qsizetype at = opened.headerAt + 1;
  while (at < rows.size() && IsBlankRow(rows[at])) ++at;
  if (at == rows.size()) {
    result.fileError = QStringLiteral("武将の行がありません");
    return result;
  }
  const QStringList& row = rows[at];
  const int rowNumber = int(at) + 1;
  result.sourceSlot = SlotNumber(CellAt(row, map.slot)).value_or(0);
  if (HasEmptyMark(row, map)) {
    result.fileError = QStringLiteral("%1行目は空き枠です").arg(rowNumber);
    return result;
  }
  const int needed = CellsNeeded(map);
  if (row.size() < needed) {
    QStringList cut;
    for (const auto& [column, index] : map.fields) {
      if (index >= row.size()) cut.append(column->caption);
    }
    const bool cutOff = at == rows.size() - 1 && !opened.lastRowEnded;
    result.fileError =
        (cutOff ? QStringLiteral("ファイルが途中で切れています。") : QString()) +
        QStringLiteral("%1行目の列が足りません(%2)。値のない列 : %3")
            .arg(rowNumber)
            .arg(CellCounts(opened.header, row.size()), cut.join(QStringLiteral(", ")));
    return result;
  }
  result.officer = ReadRow(rowNumber, row, map, BaseFields(target), target);
  if (result.officer.refused.empty()) {
    result.newOfficerRelations = NewOfficerRelations(result.officer.shown);
  }
  return result;
}

OfficerRowCount CountOfficerRows(const TableText& text) {
  OfficerRowCount count;
  const OpenedTable opened = OpenTable(text);
  if (!TakeOpening(opened, count)) return count;
  for (qsizetype r = opened.headerAt + 1; r < opened.rows.size(); ++r) {
    const QStringList& row = opened.rows[r];
    if (IsBlankRow(row)) continue;
    ++count.officerRows;
    if (!TrimBlanks(CellAt(row, opened.map.slot)).isEmpty()) ++count.rowsWithSlot;
  }
  return count;
}

}  // namespace karuvel
