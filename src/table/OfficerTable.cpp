#include "table/OfficerTable.h"

#include "datafile/ClampRule.h"
#include "datafile/Validation.h"
#include "text/Numeric.h"

#include <QHash>
#include <algorithm>
#include <optional>

namespace karuvel {

namespace {

constexpr int kFirstNewOfficer = 850;
constexpr int kLastNewOfficer = 999;

// One column of the table: a text box of the form, or one option group.
struct Column {
  QString caption;
  const FieldSpec* field = nullptr;
  const Control* group = nullptr;  // option columns only
  QStringList buttons;             // option columns: the captions of the buttons
};

bool IsOption(const Column& column) { return column.group != nullptr; }

bool IsNumberColumn(const Column& column) {
  return !IsOption(column) && column.field->kind != FieldKind::Text;
}

// The columns after the slot number and the empty-slot mark, in the order a
// save writes the fields; the growth code is two columns, as it is two
// groups on the form.
const std::vector<Column>& FieldColumns() {
  static const std::vector<Column> columns = [] {
    std::vector<Column> list;
    for (const FieldSpec& field : RecordFields()) {
      if (field.kind == FieldKind::Marker) continue;
      if (field.kind != FieldKind::Code) {
        list.push_back({QString::fromUtf8(field.label), &field, nullptr, {}});
        continue;
      }
      for (const Control& group : field.codes->groups) {
        if (group == Control::None) continue;
        QStringList buttons;
        for (const char* caption : group.buttons) buttons.append(QString::fromUtf8(caption));
        list.push_back({QString::fromUtf8(group.caption), &field, &group, buttons});
      }
    }
    return list;
  }();
  return columns;
}

// Officer 0 is "0" in the table; the form writes it "000", its "0" being no
// officer. Spreadsheet programs drop leading zeros, so the table cannot.
QString OfficerNumberCell(const QString& boxText) {
  static const QString officerZero = FormatThreeDigits(0);
  return boxText == officerZero ? QStringLiteral("0") : boxText;
}

QString CellOf(const OfficerFields& fields, const Column& column) {
  if (IsOption(column)) {
    return column.buttons.value(OptionIndex(fields, *column.group));
  }
  const QString& text = *FieldText(fields, column.field->control);
  return column.field->kind == FieldKind::OfficerNo ? OfficerNumberCell(text) : text;
}

QStringList UsedRow(int slot, const RecordBytes& record) {
  const OfficerFields fields = DecodeRecord(record);
  QStringList row{QString::number(slot), QString()};
  for (const Column& column : FieldColumns()) row.append(CellOf(fields, column));
  return row;
}

QStringList TableHeader() {
  QStringList header{kSlotColumn, kEmptyColumn};
  for (const Column& column : FieldColumns()) header.append(column.caption);
  return header;
}

QString TrimBlanks(const QString& text) {
  qsizetype start = 0;
  qsizetype end = text.size();
  while (start < end && (text[start] == u' ' || text[start] == u'\t')) ++start;
  while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
  return text.mid(start, end - start);
}

}  // namespace

QList<QStringList> OfficerTableRows(const std::vector<SlotRecord>& fileSlots) {
  QList<QStringList> rows{TableHeader()};
  rows.reserve(qsizetype(fileSlots.size()) + 1);
  for (const SlotRecord& slot : fileSlots) {
    if (IsUsedRecord(slot.record)) {
      rows.append(UsedRow(slot.slot, slot.record));
    } else {
      rows.append({QString::number(slot.slot), kEmptyMark});
    }
  }
  return rows;
}

QByteArray ExportOfficerTable(const std::vector<SlotRecord>& fileSlots) {
  return WriteCsv(OfficerTableRows(fileSlots));
}

// ---------------------------------------------------------------------------
// Reading a table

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

bool IsBlankRow(const QStringList& row) {
  return std::all_of(row.begin(), row.end(),
                     [](const QString& cell) { return TrimBlanks(cell).isEmpty(); });
}

struct CellRead {
  bool ok = true;
  QString reason;
};

CellRead Refuse(QString reason) { return {false, std::move(reason)}; }

const QString kNotNumeric = QStringLiteral("入力できるのは数値のみです");

// A number typed with the input method on: its full-width digits, sign and
// point as the number box would have taken them.
QString NarrowNumber(const QString& cell) {
  QString narrow = cell;
  for (QChar& c : narrow) {
    const char16_t u = c.unicode();
    if ((u >= u'０' && u <= u'９') || u == u'－' || u == u'＋' || u == u'．') c = QChar(u - 0xFEE0);
  }
  return narrow;
}

// One cell into the form's field, through the rule the form's box applies
// when its text changes.
CellRead ReadCell(const Column& column, const QString& cell, OfficerFields& fields) {
  if (IsOption(column)) {
    const qsizetype button = column.buttons.indexOf(TrimBlanks(cell));
    if (button >= 0) {
      *OptionIndex(fields, *column.group) = int(button);
      return {};
    }
    return Refuse(QStringLiteral("使えるのは %1 のどれかです")
                      .arg(column.buttons.join(QStringLiteral("・"))));
  }
  const FieldSpec& field = *column.field;
  QString& text = *FieldText(fields, field.control);
  switch (field.kind) {
    case FieldKind::Text: {
      const int index = field.control.index;
      // 姓, 名, 字 and 姓名読み are trimmed and widened as a save does; the
      // box then holds no more than its length.
      const QString normal = index <= 3 ? NormalizeNameText(cell) : cell;
      // As the box cuts input: never between the halves of a surrogate pair.
      qsizetype kept = std::min<qsizetype>(normal.size(), NameMaxLengthAfterChange(index));
      if (kept > 0 && kept < normal.size() && normal[kept - 1].isHighSurrogate()) --kept;
      text = normal.left(kept);
      return {};
    }
    case FieldKind::U8:
    case FieldKind::U16: {
      const QString number = NarrowNumber(cell);
      if (!IsNumber(number)) return Refuse(kNotNumeric);
      text =
          ClampText(number, field.control.array.bounds.minimum, field.control.array.bounds.maximum);
      return {};
    }
    case FieldKind::OfficerNo: {
      const QString number = NarrowNumber(cell);
      if (TrimBlanks(number).isEmpty()) {
        text = QString::number(kNoOfficer);
        return {};
      }
      if (!IsNumber(number)) return Refuse(kNotNumeric);
      // The box's rule turns a number below 0 into "0", which the form saves
      // as no officer; the table's "0" is officer 0, so only the cell "0"
      // itself names officer 0 here.
      const QString ruled = RelationNumberRule(number);
      if (ruled == QStringLiteral("0")) {
        text = number == ruled ? FormatThreeDigits(0) : QString::number(kNoOfficer);
      } else {
        text = ruled;
      }
      return {};
    }
    case FieldKind::Code:
    case FieldKind::Marker:
      break;
  }
  return {};
}

// The column a check's message names, found by its caption.
QString ColumnNamed(const QString& message,
                    const std::vector<std::pair<const Column*, int>>& present) {
  for (const auto& [column, index] : present) {
    Q_UNUSED(index);
    const QString label = QString::fromUtf8(column->field->label);
    if (message.endsWith(QStringLiteral(" : ") + label) ||
        message.startsWith(QStringLiteral("「") + label + QStringLiteral("」"))) {
      return column->caption;
    }
  }
  return {};
}

QString CellAt(const QStringList& row, int index) {
  return index >= 0 && index < row.size() ? row[index] : QString();
}

bool SameValue(const Column& column, const QString& given, const QString& shown) {
  if (given == shown) return true;
  if (IsOption(column)) return TrimBlanks(given) == shown;
  if (!IsNumberColumn(column)) return false;
  if (column.field->kind == FieldKind::OfficerNo && TrimBlanks(given).isEmpty()) {
    return shown == QString::number(kNoOfficer);
  }
  const std::optional<double> a = ParseNumber(given);
  const std::optional<double> b = ParseNumber(shown);
  return a && b && *a == *b;
}

ValidationTexts ChecksOf(const OfficerFields& fields) {
  constexpr std::array<size_t, 3> kStoredYears = {0, 1, 3};
  ValidationTexts texts;
  for (size_t i = 0; i < texts.txtName.size(); ++i) {
    texts.txtName[i] = fields.txtName[i];
    texts.lblName[i] = QString::fromUtf8(FieldForControl({Control::txtName, int(i)})->label);
  }
  for (size_t i = 0; i < texts.txtParam.size(); ++i) {
    texts.txtParam[i] = fields.txtParam[i];
    texts.lblParam[i] = QString::fromUtf8(FieldForControl({Control::txtParam, int(i)})->label);
  }
  for (size_t i = 0; i < kStoredYears.size(); ++i) {
    const int year = int(kStoredYears[i]);
    texts.txtYY[i] = fields.txtYY[size_t(year)];
    texts.lblYY[i] = QString::fromUtf8(FieldForControl({Control::txtYY, year})->label);
  }
  return texts;
}

// The cells of a row over `base` and `record`, by the form's rules: the box
// rules cell by cell, the checks before a save, then the save's encoding.
OfficerRow ReadRow(int rowNumber, const QStringList& row, const HeaderMap& map,
                   const OfficerFields& base, const RecordBytes& record) {
  OfficerRow result;
  result.fields = base;
  for (const auto& [column, index] : map.fields) {
    if (index >= row.size()) continue;  // a short row keeps what the slot holds
    const CellRead read = ReadCell(*column, row[index], result.fields);
    if (!read.ok) result.refused.push_back({rowNumber, column->caption, row[index], read.reason});
  }
  if (!result.refused.empty()) return result;

  const ValidationOutcome checked = ValidateInput(ChecksOf(result.fields));
  if (checked.result != 0) {
    const QString column = ColumnNamed(checked.LastErrorMessage, map.fields);
    const int index = [&] {
      for (const auto& [c, i] : map.fields) {
        if (c->caption == column) return i;
      }
      return -1;
    }();
    result.refused.push_back({rowNumber, column, CellAt(row, index),
                              checked.LastErrorMessage.section(QStringLiteral("\r\n"), 0, 0)});
    return result;
  }
  for (qsizetype i = 0; i < checked.txtName.size(); ++i)
    result.fields.txtName[size_t(i)] = checked.txtName[i];

  result.record = record;
  if (const std::optional<QString> failure = EncodeRecord(result.fields, result.record)) {
    const QString column = ColumnNamed(*failure, map.fields);
    QString value;
    for (const auto& [c, i] : map.fields) {
      if (c->caption == column) value = CellAt(row, i);
    }
    result.refused.push_back({rowNumber, column, value, *failure});
    return result;
  }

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

bool IsRelation(const Column& column) {
  return !IsOption(column) && column.field->kind == FieldKind::OfficerNo &&
         column.field->control.index > 0;  // box 0 is the face number
}

bool NamesNewOfficer(const QString& boxText) {
  const std::optional<int32_t> number = RefNoFromText(boxText);
  return number && *number >= kFirstNewOfficer && *number <= kLastNewOfficer;
}

bool FieldBytesDiffer(const FieldSpec& field, const RecordBytes& a, const RecordBytes& b) {
  const int width = field.kind == FieldKind::Text ? field.width - 1 : field.width;
  return !std::equal(a.begin() + field.offset, a.begin() + field.offset + width,
                     b.begin() + field.offset);
}

QString ShownName(const OfficerFields& fields) { return fields.txtName[0] + fields.txtName[1]; }

}  // namespace

QStringList NewOfficerRelations(const OfficerFields& fields) {
  QStringList relations;
  for (const Column& column : FieldColumns()) {
    if (!IsRelation(column)) continue;
    const QString& text = *FieldText(fields, column.field->control);
    if (NamesNewOfficer(text)) relations.append(column.caption + u' ' + CellOf(fields, column));
  }
  return relations;
}

QString NewOfficerRelationsLine(const QString& who, const QStringList& relations) {
  if (relations.isEmpty()) return {};
  return QStringLiteral(
             "%1 : 新武将(850～999)を指す関係 %2 は、元のファイルや枠での番号です。"
             "別の武将を指しているかもしれません")
      .arg(who, relations.join(QStringLiteral(", ")));
}

TableImport PlanTableImport(QByteArrayView csv, const std::vector<RecordBytes>& fileSlots) {
  TableImport plan;
  const CsvReadResult read = ReadCsv(csv);
  if (!read.table) {
    plan.fileError = read.error;
    return plan;
  }
  plan.encoding = read.table->encoding;
  const QList<QStringList>& rows = read.table->rows;
  qsizetype headerAt = 0;
  while (headerAt < rows.size() && IsBlankRow(rows[headerAt])) ++headerAt;
  if (headerAt == rows.size()) {
    plan.fileError = QStringLiteral("表が空です");
    return plan;
  }
  const HeaderMap map = MapHeader(rows[headerAt]);
  plan.unknownColumns = map.unknown;
  if (!map.error.isEmpty()) {
    plan.fileError = map.error;
    return plan;
  }
  if (map.slot < 0) {
    plan.fileError = QStringLiteral("「%1」の列がありません").arg(kSlotColumn);
    return plan;
  }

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

    if (!TrimBlanks(CellAt(row, map.empty)).isEmpty()) {
      const bool hasValues = std::any_of(map.fields.begin(), map.fields.end(), [&](const auto& f) {
        return !TrimBlanks(CellAt(row, f.second)).isEmpty();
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

    const OfficerFields old = BaseFields(before);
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

namespace {

QString RefusedLine(const RefusedCell& cell) {
  if (cell.column.isEmpty()) return QStringLiteral("  %1行目 : %2").arg(cell.row).arg(cell.reason);
  return QStringLiteral("  %1行目 「%2」 \"%3\" : %4")
      .arg(cell.row)
      .arg(cell.column, cell.value, cell.reason);
}

QString AdjustedLine(const AdjustedCell& cell) {
  return QStringLiteral("  %1行目 「%2」 \"%3\" → \"%4\"")
      .arg(cell.row)
      .arg(cell.column, cell.value, cell.becomes);
}

void AppendCommon(QStringList& lines, const std::vector<RefusedCell>& refused,
                  const std::vector<AdjustedCell>& adjusted, const QStringList& unknownColumns) {
  if (!refused.empty()) {
    lines.append(QStringLiteral("受け付けない値 : %1件").arg(refused.size()));
    for (const RefusedCell& cell : refused) lines.append(RefusedLine(cell));
  }
  if (!adjusted.empty()) {
    lines.append(QStringLiteral("入力の決まりで直した値 : %1件").arg(adjusted.size()));
    for (const AdjustedCell& cell : adjusted) lines.append(AdjustedLine(cell));
  }
  if (!unknownColumns.isEmpty()) {
    lines.append(QStringLiteral("知らない列(読み込みません) : %1")
                     .arg(unknownColumns.join(QStringLiteral(", "))));
  }
}

}  // namespace

QStringList TableImportReport(const TableImport& plan) {
  if (!plan.fileError.isEmpty()) return {plan.fileError};
  QStringList lines;
  lines.append(QStringLiteral("文字コード : %1").arg(CsvEncodingName(plan.encoding)));
  lines.append(QStringLiteral("書き込む武将 : %1人").arg(plan.changes.size()));
  for (const SlotChange& change : plan.changes) {
    const QString what = IsUsedRecord(change.before)
                             ? change.changedColumns.join(QStringLiteral(", "))
                             : QStringLiteral("空き枠に新しく入ります");
    lines.append(QStringLiteral("  %1行目 枠%2 %3 : %4")
                     .arg(change.row)
                     .arg(change.slot)
                     .arg(change.name, what));
  }
  lines.append(QStringLiteral("変わらない行 : %1").arg(plan.unchangedRows));
  if (!plan.refusedRows.empty()) {
    lines.append(QStringLiteral("書き込まない行 : %1").arg(plan.refusedRows.size()));
  }
  AppendCommon(lines, plan.refused, plan.adjusted, plan.unknownColumns);
  return lines;
}

OfficerFileRead ReadOfficerFile(QByteArrayView csv, const RecordBytes& target) {
  OfficerFileRead result;
  const CsvReadResult read = ReadCsv(csv);
  if (!read.table) {
    result.fileError = read.error;
    return result;
  }
  result.encoding = read.table->encoding;
  const QList<QStringList>& rows = read.table->rows;
  qsizetype at = 0;
  while (at < rows.size() && IsBlankRow(rows[at])) ++at;
  if (at == rows.size()) {
    result.fileError = QStringLiteral("表が空です");
    return result;
  }
  const HeaderMap map = MapHeader(rows[at]);
  result.unknownColumns = map.unknown;
  if (!map.error.isEmpty()) {
    result.fileError = map.error;
    return result;
  }
  ++at;
  while (at < rows.size() && IsBlankRow(rows[at])) ++at;
  if (at == rows.size()) {
    result.fileError = QStringLiteral("武将の行がありません");
    return result;
  }
  const QStringList& row = rows[at];
  const int rowNumber = int(at) + 1;
  result.sourceSlot = SlotNumber(CellAt(row, map.slot)).value_or(0);
  if (!TrimBlanks(CellAt(row, map.empty)).isEmpty()) {
    result.fileError = QStringLiteral("%1行目は空き枠です").arg(rowNumber);
    return result;
  }
  result.officer = ReadRow(rowNumber, row, map, BaseFields(target), target);
  if (result.officer.refused.empty()) {
    result.newOfficerRelations = NewOfficerRelations(result.officer.shown);
  }
  return result;
}

QStringList OfficerFileReport(const OfficerFileRead& read) {
  if (!read.fileError.isEmpty()) return {read.fileError};
  QStringList lines;
  AppendCommon(lines, read.officer.refused, read.officer.adjusted, read.unknownColumns);
  return lines;
}

}  // namespace karuvel
