// SPDX-License-Identifier: GPL-3.0-or-later
// The table codec and the import. The input is read four ways: as a file
// to read, whose rows must come back the same after the program writes them;
// as rows of cells (0x1E ends a row, 0x1F a cell), which must read back as
// written; as a table to import over a file of patterned slots, where a
// planned slot may differ from the file's only in bytes the form writes;
// and as pasted text, whose rows read back as written with the separator
// found and whose plan keeps to the same bytes.

#include "FuzzCheck.h"
#include "UntouchedOffsets.h"
#include "table/Csv.h"
#include "table/OfficerTable.h"
#include "table/TableText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace {

using karuvel::CsvEncoding;
using karuvel::CsvReadResult;
using karuvel::ReadCsv;
using karuvel::WriteCsv;

void CheckWrittenRowsReadBack(const QList<QStringList>& rows) {
  const QByteArray written = WriteCsv(rows);
  const CsvReadResult again = ReadCsv(written);
  KARUVEL_REQUIRE(again.table.has_value());
  KARUVEL_REQUIRE(again.table->encoding == CsvEncoding::Utf8WithBom);
  KARUVEL_REQUIRE(again.table->rows == rows);
  KARUVEL_REQUIRE(WriteCsv(again.table->rows) == written);
}

// Slots of every byte value; odd slots hold an officer, even ones are empty.
const std::vector<karuvel::RecordBytes>& PatternedSlots() {
  static const std::vector<karuvel::RecordBytes> patterned = [] {
    std::vector<karuvel::RecordBytes> list(karuvel::kSlotCount);
    for (size_t n = 0; n < list.size(); ++n) {
      for (size_t i = 0; i < list[n].size(); ++i) list[n][i] = uint8_t((i * 7 + n * 13 + 1) & 0xFF);
      list[n][karuvel::kInUseOffset] = n % 2 == 0 ? karuvel::kInUseMarker : 0;
    }
    return list;
  }();
  return patterned;
}

void CheckPlanTouchesOnlyTheFormsBytes(const karuvel::TableImport& plan) {
  for (const karuvel::SlotChange& change : plan.changes) {
    KARUVEL_REQUIRE(change.slot >= 1 && change.slot <= karuvel::kSlotCount);
    KARUVEL_REQUIRE(change.before == PatternedSlots()[size_t(change.slot - 1)]);
    KARUVEL_REQUIRE(change.after != change.before);
    KARUVEL_REQUIRE(change.after[karuvel::kInUseOffset] == karuvel::kInUseMarker);
    for (const int offset : karuvel::testing::UntouchedOffsets()) {
      KARUVEL_REQUIRE(change.after[size_t(offset)] == change.before[size_t(offset)]);
    }
  }
}

void CheckPastedText(const QString& text) {
  const karuvel::TableText read = karuvel::ReadPastedText(text);
  KARUVEL_REQUIRE(read.error.isEmpty() != read.rows.isEmpty());
  if (!read.error.isEmpty()) return;
  KARUVEL_REQUIRE(read.headerAt >= -1 && read.headerAt < read.rows.size());
  const karuvel::CsvReadResult again = karuvel::ReadDelimitedText(
      karuvel::WriteDelimitedText(read.rows, read.separator), read.separator, true);
  KARUVEL_REQUIRE(again.table.has_value());
  KARUVEL_REQUIRE(again.table->rows == read.rows);

  const karuvel::OfficerRowCount count = karuvel::CountOfficerRows(read);
  KARUVEL_REQUIRE(count.rowsWithSlot >= 0 && count.rowsWithSlot <= count.officerRows);
  const karuvel::TableImport plan = karuvel::PlanTableImport(read, PatternedSlots());
  CheckPlanTouchesOnlyTheFormsBytes(plan);
  KARUVEL_REQUIRE(plan.changes.size() <= size_t(count.rowsWithSlot));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

  const CsvReadResult read = ReadCsv(bytes);
  KARUVEL_REQUIRE(read.table.has_value() != !read.error.isEmpty());
  if (read.table) {
    for (const QStringList& row : read.table->rows) KARUVEL_REQUIRE(!row.isEmpty());
    CheckWrittenRowsReadBack(read.table->rows);
  }

  // Valid UTF-8 text only: a lone surrogate has no UTF-8 form to write.
  QList<QStringList> rows;
  for (const QByteArray& line : QByteArray(bytes.data(), bytes.size()).split('\x1E')) {
    QStringList row;
    for (const QByteArray& cell : line.split('\x1F')) row.append(QString::fromUtf8(cell));
    rows.append(row);
  }
  CheckWrittenRowsReadBack(rows);

  CheckPlanTouchesOnlyTheFormsBytes(karuvel::PlanTableImport(bytes, PatternedSlots()));
  CheckPastedText(QString::fromUtf8(bytes.data(), bytes.size()));
  return 0;
}
