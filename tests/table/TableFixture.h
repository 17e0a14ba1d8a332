// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The demo data file's slots and tables made from them, for the table tests.

#include "demodata/DemoData.h"
#include "table/OfficerTable.h"

#include <QList>
#include <QStringList>
#include <vector>

namespace karuvel::testing {

inline std::vector<RecordBytes> DemoSlots() {
  std::vector<RecordBytes> records;
  for (int slot = 1; slot <= kSlotCount; ++slot) records.push_back(demo::MakeDemoRecord(slot));
  return records;
}

inline std::vector<SlotRecord> Numbered(const std::vector<RecordBytes>& records) {
  std::vector<SlotRecord> numbered;
  for (size_t i = 0; i < records.size(); ++i) numbered.push_back({int(i) + 1, records[i]});
  return numbered;
}

// The demo file's table as the program exports it, as rows of cells.
inline QList<QStringList> DemoTableRows() { return OfficerTableRows(Numbered(DemoSlots())); }

inline qsizetype ColumnIndex(const QList<QStringList>& rows, const QString& caption) {
  return rows.front().indexOf(caption);
}

// The offsets at which two records differ.
inline std::vector<int> DifferingOffsets(const RecordBytes& a, const RecordBytes& b) {
  std::vector<int> offsets;
  for (int i = 0; i < kRecordSize; ++i) {
    if (a[size_t(i)] != b[size_t(i)]) offsets.push_back(i);
  }
  return offsets;
}

}  // namespace karuvel::testing
