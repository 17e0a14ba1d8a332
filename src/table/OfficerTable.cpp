// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/OfficerTable.h"

#include "datafile/ClampRule.h"
#include "datafile/Validation.h"
#include "table/TableColumns.h"
#include "text/Numeric.h"

#include <algorithm>
#include <optional>

namespace karuvel {

namespace {

// Turns slot records into table rows, and reads single table cells back into the form's fields.
// FieldColumns builds one column list from the record layout, and the header and the rows both
// follow it, so captions and cells stay in step. On the way out CellOf renders a field and text
// cells are guarded against formulas; on the way in ReadCell takes the guard off and applies the
// field's own rule, or refuses the cell. SameValue decides whether a given cell means what the
// form shows, even when it is spelled differently.
bool IsOption(const Column& column) { return column.group != nullptr; }

// Officer 0 is "0" in the table; the form writes it "000", its "0" being no
// officer. Spreadsheet programs drop leading zeros, so the table cannot.
QString OfficerNumberCell(const QString& boxText) {
  static const QString officerZero = FormatThreeDigits(0);
  return boxText == officerZero ? QStringLiteral("0") : boxText;
}

bool IsTextColumn(const Column& column) {
  return !IsOption(column) && column.field->kind == FieldKind::Text;
}

QStringList UsedRow(int slot, const RecordBytes& record) {
  const OfficerFields fields = DecodeRecord(record);
  // The empty second cell holds the place of the empty-slot mark, so that the fields begin at
  // column 2 as in the header.
  QStringList row{QString::number(slot), QString()};
  for (const Column& column : FieldColumns()) {
    const QString cell = CellOf(fields, column);
    row.append(IsTextColumn(column) ? GuardedTextCell(cell) : cell);
  }
  return row;
}

bool StartsLikeFormula(const QString& text) {
  // Apostrophes are skipped so that a text that already starts with some gets one more: '=A is
  // written as ''=A and reads back as '=A. Without the skip it would be written as it is and come
  // back as =A.
  qsizetype at = 0;
  while (at < text.size() && text[at] == u'\'') ++at;
  return at < text.size() && QStringView(u"=+-@\t\r").contains(text[at]);
}

CellRead Refuse(QString reason) { return {false, std::move(reason)}; }

const QString kNotNumeric = QStringLiteral("入力できるのは数値のみです");

// A number typed with the input method on: its full-width digits, sign and
// point as the number box would have taken them.
QString NarrowNumber(const QString& cell) {
  QString narrow = cell;
  for (QChar& c : narrow) {
    const char16_t u = c.unicode();
    // These full-width characters lie 0xFEE0 above their ASCII forms: ３ is U+FF13, and U+FF13 -
    // 0xFEE0 is U+0033, the digit 3. Other characters pass unchanged and are left for the number
    // check to judge.
    if ((u >= u'０' && u <= u'９') || u == u'－' || u == u'＋' || u == u'．') c = QChar(u - 0xFEE0);
  }
  return narrow;
}

}  // namespace

// Built on the first call and shared afterwards. The columns keep the addresses of field specs and
// option groups, so what RecordFields() refers to has to live as long as this list.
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

QStringList TableHeader() {
  QStringList header{kSlotColumn, kEmptyColumn};
  for (const Column& column : FieldColumns()) header.append(column.caption);
  return header;
}

QString CellOf(const OfficerFields& fields, const Column& column) {
  if (IsOption(column)) {
    // QList::value gives empty text for an index outside the list, so an option without a matching
    // button becomes an empty cell.
    return column.buttons.value(OptionIndex(fields, *column.group));
  }
  const QString& text = *FieldText(fields, column.field->control);
  return column.field->kind == FieldKind::OfficerNo ? OfficerNumberCell(text) : text;
}

QString GuardedTextCell(const QString& text) {
  return StartsLikeFormula(text) ? u'\'' + text : text;
}

QString UnguardedTextCell(const QString& cell) {
  // The apostrophe goes only where the guard would have put one: '=1 becomes =1, while 'abc keeps
  // its apostrophe because no formula sign follows.
  return cell.startsWith(u'\'') && StartsLikeFormula(cell) ? cell.mid(1) : cell;
}

namespace {
bool IsCellBlank(QChar c) { return c == u' ' || c == u'\t'; }
}  // namespace

bool IsBlanksOnly(const QString& text) { return std::all_of(text.begin(), text.end(), IsCellBlank); }

QString TrimBlanks(const QString& text) {
  qsizetype start = 0;
  qsizetype end = text.size();
  while (start < end && IsCellBlank(text[start])) ++start;
  while (end > start && IsCellBlank(text[end - 1])) --end;
  return text.mid(start, end - start);
}

// The field is written only when the cell is accepted, so a refused cell leaves the earlier value
// in `fields`.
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
      const QString given = UnguardedTextCell(cell);
      // 姓, 名, 字 and 姓名読み are trimmed and widened as a save does; the
      // box then holds no more than its length.
      const QString normal = index <= 3 ? NormalizeNameText(given) : given;
      // As the box cuts input: never between the halves of a surrogate pair.
      qsizetype kept = std::min<qsizetype>(normal.size(), NameMaxLengthAfterChange(index));
      // With a limit of 3 and a surrogate pair at indexes 2 and 3, the cut would fall inside the
      // pair, so 2 units are kept. A text that fits whole is not touched.
      if (kept > 0 && kept < normal.size() && normal[kept - 1].isHighSurrogate()) --kept;
      text = normal.left(kept);
      return {};
    }
    case FieldKind::U8:
    case FieldKind::U16: {
      const QString number = NarrowNumber(cell);
      if (!IsNumber(number)) return Refuse(kNotNumeric);
      // A number outside the box's range is not refused but clamped to its bounds.
      text =
          ClampText(number, field.control.array.bounds.minimum, field.control.array.bounds.maximum);
      return {};
    }
    case FieldKind::OfficerNo: {
      const QString number = NarrowNumber(cell);
      // A blank cell is a valid answer here and means no officer, so it is handled before the
      // number check can refuse it.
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
        // The cell "0" equals its ruled text and is stored as "000", officer 0; "-5" is ruled to
        // "0" but differs from it, so it becomes no officer. A full-width ０ was narrowed above and
        // counts as "0".
        text = number == ruled ? FormatThreeDigits(0) : QString::number(kNoOfficer);
      } else {
        text = ruled;
      }
      return {};
    }
    // FieldColumns() leaves markers out and lists codes as option columns, which have returned
    // above, so neither kind comes here from that list.
    case FieldKind::Code:
    case FieldKind::Marker:
      break;
  }
  return {};
}

bool SameValue(const Column& column, const QString& given, const QString& shown) {
  if (given == shown) return true;
  if (IsOption(column)) return TrimBlanks(given) == shown;
  if (IsTextColumn(column)) return UnguardedTextCell(given) == shown;
  if (column.field->kind == FieldKind::OfficerNo && TrimBlanks(given).isEmpty()) {
    // A blank relation cell reads as no officer in ReadCell, so it has to equal the shown number
    // for no officer here.
    return shown == QString::number(kNoOfficer);
  }
  // The remaining cells compare by value, so two spellings that parse to the same number are
  // equal. A cell that does not parse counts as different.
  const std::optional<double> a = ParseNumber(given);
  const std::optional<double> b = ParseNumber(shown);
  return a && b && *a == *b;
}

bool IsRelation(const Column& column) {
  return !IsOption(column) && column.field->kind == FieldKind::OfficerNo &&
         column.field->control.index > 0;  // box 0 is the face number
}

bool NamesNewOfficer(const QString& boxText) {
  const std::optional<int32_t> number = RefNoFromText(boxText);
  return number && *number >= kFirstNewOfficer && *number <= kLastNewOfficer;
}

QList<QStringList> OfficerTableRows(const std::vector<SlotRecord>& fileSlots) {
  QList<QStringList> rows{TableHeader()};
  rows.reserve(qsizetype(fileSlots.size()) + 1);
  for (const SlotRecord& slot : fileSlots) {
    if (IsUsedRecord(slot.record)) {
      rows.append(UsedRow(slot.slot, slot.record));
    } else {
      // This row has two cells only, so code that pairs rows with the header must check the row's
      // length first.
      rows.append({QString::number(slot.slot), kEmptyMark});
    }
  }
  return rows;
}

QByteArray ExportOfficerTable(const std::vector<SlotRecord>& fileSlots) {
  return WriteCsv(OfficerTableRows(fileSlots));
}

QStringList NewOfficerRelations(const OfficerFields& fields) {
  QStringList relations;
  for (const Column& column : FieldColumns()) {
    if (!IsRelation(column)) continue;
    const QString& text = *FieldText(fields, column.field->control);
    if (NamesNewOfficer(text)) relations.append(column.caption + u' ' + CellOf(fields, column));
  }
  return relations;
}

}  // namespace karuvel
