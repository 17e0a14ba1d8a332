// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data file and the folders the benchmarks write in.

#include "datafile/FileFormat.h"
#include "demodata/DemoData.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace karuvel::bench {

inline QString FolderFromEnvironment(const char* variable, const char* fallback) {
  const QString value = qEnvironmentVariable(variable);
  return value.isEmpty() ? QString::fromUtf8(fallback) : value;
}

// The demo's header, and its officers again and again until every slot
// holds one.
inline QByteArray FullDataFile() {
  QByteArray file = demo::MakeDemoHeader();
  const std::vector<int>& used = demo::DemoUsedSlots();
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const RecordBytes record = demo::MakeDemoRecord(used[size_t(slot) % used.size()]);
    file.append(reinterpret_cast<const char*>(record.data()), kRecordSize);
  }
  return file;
}

}  // namespace karuvel::bench
