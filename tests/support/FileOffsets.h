// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a slot stands in the data file, and where two files' bytes differ.

#include "datafile/FileFormat.h"

#include <QByteArray>
#include <algorithm>
#include <vector>

namespace karuvel::testing {

inline qint64 SlotOffset(int slot) { return kHeaderSize + qint64(slot - 1) * kRecordSize; }

inline std::vector<qint64> DifferingOffsets(const QByteArray& a, const QByteArray& b) {
  std::vector<qint64> offsets;
  for (qint64 i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (a[i] != b[i]) offsets.push_back(i);
  }
  return offsets;
}

}  // namespace karuvel::testing
