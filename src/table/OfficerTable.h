// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The officers of the data file as a table and back, by the same rules as the
// form: one column a box or option group of the form, headed by the form's
// caption, plus the slot number and the empty-slot mark. Reading a table
// plans what would change; nothing here touches a file.

#include "datafile/RecordLayout.h"
#include "table/Csv.h"
#include "table/TableText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace karuvel {

inline const QString kSlotColumn = QStringLiteral("枠");
inline const QString kEmptyColumn = QStringLiteral("空き");
inline const QString kEmptyMark = QStringLiteral("○");

struct SlotRecord {
  int slot = 0;  // 1-150
  RecordBytes record{};
};

// The header and one row for each slot, in the order given: a used slot has
// every field as the form would show it (option groups as their captions,
// relations as officer numbers, 0 being officer 0 and 65535 no officer); an
// empty slot its number and the empty-slot mark only.
QList<QStringList> OfficerTableRows(const std::vector<SlotRecord>& fileSlots);
QByteArray ExportOfficerTable(const std::vector<SlotRecord>& fileSlots);

// A cell the form's rules do not take: the row is not applied.
struct RefusedCell {
  int row = 0;     // the table's row, the header being row 1
  QString column;  // empty when the row as a whole is refused
  QString value;
  QString reason;
};

// A cell that the form's rules changed on its way in (a clamp, a name cut to
// its length or widened, a fraction rounded).
struct AdjustedCell {
  int row = 0;
  QString column;
  QString value;
  QString becomes;
};

// One officer as read from a row, by the form's rules.
struct OfficerRow {
  OfficerFields fields;
  RecordBytes record{};  // the fields written over the slot's bytes
  OfficerFields shown;   // what the form shows of `record`
  std::vector<RefusedCell> refused;
  std::vector<AdjustedCell> adjusted;
};

struct SlotChange {
  int row = 0;
  int slot = 0;
  RecordBytes before{};
  RecordBytes after{};
  QString name;                     // 姓 + 名 as saved
  QStringList changedColumns;       // the columns whose shown value changes
  QStringList newOfficerRelations;  // of those, the relations naming 850-999
};

struct TableImport {
  QString fileError;  // set when the file is not a table of officers
  CsvEncoding encoding = CsvEncoding::Utf8;
  QStringList unknownColumns;  // reported and ignored
  std::vector<SlotChange> changes;
  int unchangedRows = 0;
  std::vector<RefusedCell> refused;
  std::vector<AdjustedCell> adjusted;
  std::vector<int> refusedRows;  // ascending
};

// Plans the import of a table over the file's fileSlots (fileSlots[n - 1] is slot n).
// A row is applied only when every cell passes; a row that changes nothing is
// left out, so that an unchanged table changes no byte.
TableImport PlanTableImport(QByteArrayView csv, const std::vector<RecordBytes>& fileSlots);
TableImport PlanTableImport(const TableText& text, const std::vector<RecordBytes>& fileSlots);

// The report as lines, in Japanese: what will change, what is refused and
// why, what the rules adjusted, which columns are unknown.
QStringList TableImportReport(const TableImport& plan);

// A file of one officer, for the form: the first row after the header. Its
// cells go over `target`, the record of the slot the form shows (an empty
// slot starts from the form's empty-slot values).
struct OfficerFileRead {
  QString fileError;
  CsvEncoding encoding = CsvEncoding::Utf8;
  QStringList unknownColumns;
  int sourceSlot = 0;  // the slot the officer was exported from, 0 if none
  OfficerRow officer;
  QStringList newOfficerRelations;
};
OfficerFileRead ReadOfficerFile(QByteArrayView csv, const RecordBytes& target);
OfficerFileRead ReadOfficerFile(const TableText& text, const RecordBytes& target);
QStringList OfficerFileReport(const OfficerFileRead& read);

// The officer rows of a table (rows after the header that are not blank),
// and how many of them have a slot number, for telling a table to import
// from one officer for the form.
struct OfficerRowCount {
  QString fileError;
  CsvEncoding encoding = CsvEncoding::Utf8;
  QStringList unknownColumns;
  int officerRows = 0;
  int rowsWithSlot = 0;
};
OfficerRowCount CountOfficerRows(const TableText& text);

// The relation fields of `fields` that name new officers (850-999), as
// "父親 851", in box order.
QStringList NewOfficerRelations(const OfficerFields& fields);

// The log line about relations that name new officers: officer numbers belong
// to one file, so they may now name someone else. Empty when there are none.
QString NewOfficerRelationsLine(const QString& who, const QStringList& relations);

}  // namespace karuvel
