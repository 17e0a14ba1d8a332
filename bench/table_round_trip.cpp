// SPDX-License-Identifier: GPL-3.0-or-later
// The officers as a table and back, as the table commands and the command
// line do it: all 150 slots exported to a table file (written and fsynced),
// then an edited table of all 150 rows imported: read and planned by the
// form's rules, the backup copied, and every slot written with its fsync.
// The data file holds an officer in every slot, and each iteration's table
// changes 統率 of every one, so that every slot is written each time.
//
// Folders: KARUVEL_BENCH_DISK_DIR (default /tmp) and KARUVEL_BENCH_TMPFS_DIR
// (default /dev/shm); on tmpfs fsync has nothing to flush.

#include "BenchFiles.h"
#include "IterationCounters.h"
#include "datafile/Backup.h"
#include "datafile/FileFormat.h"
#include "demodata/DemoData.h"
#include "platform/FileSystem.h"
#include "table/Csv.h"
#include "table/TableFiles.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace karuvel::bench {
namespace {

constexpr double kRoundTripTargetMs = 20;

// The exported table with 統率 of every row set to `value`.
QByteArray EditedTable(const QByteArray& exported, int value) {
  QList<QStringList> rows = ReadCsv(exported).table->rows;
  const qsizetype column = rows.front().indexOf(QStringLiteral("統率"));
  for (qsizetype r = 1; r < rows.size(); ++r) rows[r][column] = QString::number(value);
  return WriteCsv(rows);
}

void RoundTrip(benchmark::State& st, const QString& base) {
  QTemporaryDir dir(QDir(base).filePath(QStringLiteral("karuvel-bench-XXXXXX")));
  const QString dataPath = dir.filePath(kDataFileName);
  const QString exportPath = dir.filePath(QStringLiteral("officers.csv"));
  const QString importPath = dir.filePath(QStringLiteral("edited.csv"));
  QString error;
  if (!dir.isValid() || !ReplaceFileContents(dataPath, FullDataFile(), &error)) {
    st.SkipWithError(("no data file in " + base.toStdString()).c_str());
    return;
  }
  const BackupTarget backup = FindBackupTarget(dir.path());
  std::vector<double> seconds;
  // Export, plan, backup, write.
  std::array<std::vector<double>, 4> phases;
  int value = 0;
  for (auto _ : st) {
    // The edited table is the spreadsheet's work, not the program's.
    FailureState failures;
    if (ExportTable(dataPath, {}, exportPath, failures) != 0 ||
        !ReplaceFileContents(
            importPath, EditedTable(*ReadWholeFile(exportPath, &error), ++value % 200), &error)) {
      st.SkipWithError("export failed");
      return;
    }
    TableImport plan;
    QStringList backupLines;
    std::vector<int> written;
    std::array<std::chrono::steady_clock::time_point, 5> at;
    at[0] = std::chrono::steady_clock::now();
    bool ok = ExportTable(dataPath, {}, exportPath, failures) == 0;
    at[1] = std::chrono::steady_clock::now();
    ok = ok && PlanImport(dataPath, importPath, plan, failures) == 0;
    at[2] = std::chrono::steady_clock::now();
    ok = ok && CopyToBackup(dataPath, backup.path, failures, backupLines) == 0;
    at[3] = std::chrono::steady_clock::now();
    ok = ok && WriteTableChanges(dataPath, plan.changes, failures, written) == 0;
    at[4] = std::chrono::steady_clock::now();
    for (size_t i = 0; i < phases.size(); ++i) {
      phases[i].push_back(std::chrono::duration<double>(at[i + 1] - at[i]).count());
    }
    const double elapsed = std::chrono::duration<double>(at[4] - at[0]).count();
    if (!ok || written.size() != size_t(kSlotCount)) {
      st.SkipWithError("the round trip did not write every slot");
      return;
    }
    st.SetIterationTime(elapsed);
    seconds.push_back(elapsed);
  }
  ReportIterationTimes(st, std::move(seconds), kRoundTripTargetMs);
  const char* names[] = {"export_p50_ms", "plan_p50_ms", "backup_p50_ms", "write_p50_ms"};
  for (size_t i = 0; i < phases.size(); ++i) {
    std::sort(phases[i].begin(), phases[i].end());
    st.counters[names[i]] = phases[i][phases[i].size() / 2] * 1e3;
  }
}

void Register() {
  const QString disk = FolderFromEnvironment("KARUVEL_BENCH_DISK_DIR", "/tmp");
  const QString tmpfs = FolderFromEnvironment("KARUVEL_BENCH_TMPFS_DIR", "/dev/shm");
  for (const auto& [name, folder] :
       {std::pair{"TableRoundTrip/disk", disk}, std::pair{"TableRoundTrip/tmpfs", tmpfs}}) {
    benchmark::RegisterBenchmark(name, [folder](benchmark::State& st) { RoundTrip(st, folder); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(100);
  }
}

}  // namespace
}  // namespace karuvel::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  karuvel::bench::Register();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
