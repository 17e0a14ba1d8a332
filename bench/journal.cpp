// SPDX-License-Identifier: GPL-3.0-or-later
// The write journal's cost. A save's journal steps (the file's identity,
// the entry appended and flushed, the mark) in processor time, over a
// journal already near its bound, with the flushes they add counted; and
// the undo of an import of all 150 slots on the disk: the journal read,
// the plan, the check and the write with its flushes, below the journal's
// bound and at it (a reference figure: there compaction rewrites it).
//
// Folders: KARUVEL_BENCH_DISK_DIR (default /tmp).

#include "journal/Journal.h"
#include "BenchFiles.h"
#include "IterationCounters.h"
#include "app/HistorySteps.h"
#include "datafile/DataFile.h"
#include "datafile/FileFormat.h"
#include "demodata/DemoData.h"
#include "journal/SlotImages.h"
#include "platform/AppendFile.h"
#include "platform/FileSystem.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <ctime>
#include <vector>

namespace karuvel::bench {
namespace {

constexpr double kJournalCpuTargetMs = 0.5;
constexpr double kUndoTargetMs = 20;

QString DiskFolder() { return FolderFromEnvironment("KARUVEL_BENCH_DISK_DIR", "/tmp"); }

// A data file full of officers in a temporary folder on the disk, and the
// folder of its journal.
struct BenchFolder {
  QTemporaryDir dir{QDir(DiskFolder()).filePath(QStringLiteral("karuvel-bench-XXXXXX"))};
  QString dataPath = dir.filePath(kDataFileName);
  QString journalFolder = dir.filePath(QStringLiteral("state"));
  bool Ready() {
    QString error;
    return dir.isValid() && ReplaceFileContents(dataPath, FullDataFile(), &error);
  }
};

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// One save's journal steps, as WriteSlotImages takes them, on a journal of
// 900 saves; the write of the slot itself is not counted.
void SaveJournalSteps(benchmark::State& st) {
  BenchFolder bench;
  const QString& dataPath = bench.dataPath;
  const QString& folder = bench.journalFolder;
  QString error;
  if (!bench.Ready()) {
    st.SkipWithError("no data file");
    return;
  }
  FailureState failures;
  const auto save = [&](uint8_t value, bool timed, double* cpu) {
    std::vector<RecordBytes> disk;
    ReadAllSlots(dataPath, disk, failures);
    RecordBytes record = disk[2];
    record[113] = value;
    const double start = CpuSeconds();
    const std::optional<FileIdentity> identity =
        CheckWritable(dataPath, &error) ? IdentifyFile(dataPath, &error) : std::nullopt;
    JournalEntry entry;
    entry.command = QStringLiteral("保存");
    entry.fileSize = identity ? identity->size : 0;
    entry.written.push_back({3, disk[2], record});
    JournalAppend append;
    QStringList notices;
    const bool ok = identity && AppendJournalEntry(folder, *identity, disk, entry, append, notices,
                                                   failures) == 0;
    const double journalled = CpuSeconds() - start;
    if (ok) WriteSlot(dataPath, 3, record, failures);
    const double marking = CpuSeconds();
    MarkJournalEntry(append, JournalMark::Applied);
    if (timed) *cpu = journalled + (CpuSeconds() - marking);
    return ok;
  };
  for (int i = 0; i < 900; ++i) save(uint8_t(i), false, nullptr);
  int flushes = 0;
  SetFileFaultHook([&](FileStep step, const QString& path) {
    if (step == FileStep::Flush && path.endsWith(QStringLiteral(".journal"))) ++flushes;
    return false;
  });
  std::vector<double> seconds;
  int value = 0;
  for (auto _ : st) {
    double cpu = 0;
    if (!save(uint8_t(++value), true, &cpu)) {
      st.SkipWithError("the save was not journalled");
      break;
    }
    st.SetIterationTime(cpu);
    seconds.push_back(cpu);
  }
  SetFileFaultHook({});
  st.counters["flushes_per_save"] = seconds.empty() ? 0 : double(flushes) / double(seconds.size());
  // Every row of one program names its counters in the first row's header
  // (Google Benchmark's CSV output), the undo rows' journal size among them.
  st.counters["journal_mib"] =
      double(QFileInfo(JournalPathOf(folder, QFileInfo(dataPath).canonicalFilePath())).size()) /
      (1024.0 * 1024.0);
  ReportIterationTimes(st, std::move(seconds), kJournalCpuTargetMs);
}

// The import of all 150 slots into a file whose journal holds 60 such
// imports already (13.6 MiB, below its bound), then the undo of it, timed.
// The file and the journal are put back before each round. Compaction at
// the bound is timed by UndoAtTheBound below.
void UndoOfAnImport(benchmark::State& st, bool atTheBound) {
  BenchFolder bench;
  const QString& dataPath = bench.dataPath;
  const QString& folder = bench.journalFolder;
  QString error;
  if (!bench.Ready()) {
    st.SkipWithError("no data file");
    return;
  }
  int value = 0;
  const auto import = [&] {
    FailureState failures;
    std::vector<RecordBytes> disk;
    ReadAllSlots(dataPath, disk, failures);
    std::vector<SlotImage> images;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
      RecordBytes record = disk[size_t(slot - 1)];
      record[113] = uint8_t(++value);
      images.push_back({slot, disk[size_t(slot - 1)], record});
    }
    WriteRequest request;
    request.command = QStringLiteral("表の読み込み");
    request.journalFolder = folder;
    WriteOutcome outcome;
    return WriteSlotImages(dataPath, images, request, failures, outcome) == 0;
  };
  for (int i = 0; i < 60; ++i) import();
  const QString journalPath = JournalPathOf(folder, QFileInfo(dataPath).canonicalFilePath());
  const QByteArray journalBefore = ReadWholeFile(journalPath, &error).value_or(QByteArray());
  const QByteArray dataBefore = ReadWholeFile(dataPath, &error).value_or(QByteArray());
  std::vector<double> seconds;
  for (auto _ : st) {
    if (!atTheBound && (!ReplaceFileContents(journalPath, journalBefore, &error) ||
                        !WriteFileAt(dataPath, 0, dataBefore, &error))) {
      st.SkipWithError("the journal was not put back");
      break;
    }
    if (!import()) {
      st.SkipWithError("the import failed");
      break;
    }
    FailureState failures;
    const auto start = std::chrono::steady_clock::now();
    PreparedStep prepared;
    const bool ok =
        PrepareHistoryStep(folder, dataPath, StepKind::Undo, 0, prepared, failures) == 0 &&
        WriteHistoryStep(dataPath, prepared, failures) == 0;
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok) {
      st.SkipWithError("the undo failed");
      break;
    }
    st.SetIterationTime(elapsed);
    seconds.push_back(elapsed);
  }
  st.counters["journal_mib"] = double(QFileInfo(journalPath).size()) / (1024.0 * 1024.0);
  ReportIterationTimes(st, std::move(seconds), atTheBound ? 0 : kUndoTargetMs);
}

}  // namespace
}  // namespace karuvel::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("JournalOfASave/cpu", karuvel::bench::SaveJournalSteps)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1000);
  benchmark::RegisterBenchmark(
      "UndoOfA150SlotImport/disk",
      [](benchmark::State& st) { karuvel::bench::UndoOfAnImport(st, false); })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(100);
  // The journal kept at its bound: one undo in about nine compacts it.
  benchmark::RegisterBenchmark(
      "UndoAtTheBound/disk", [](benchmark::State& st) { karuvel::bench::UndoOfAnImport(st, true); })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(100);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
