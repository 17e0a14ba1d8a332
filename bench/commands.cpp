// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's commands on the real window (offscreen platform) over the demo
// folder, one iteration per user action: a selection, a save, a reload, a
// pick into 親愛武将 and one keystroke into an ability box.
//
// Each iteration times only the action itself (manual time), plus the events
// it left posted, so the figure is what the user waits for. Every iteration's
// time is kept: counters p50_ms, p99_ms and max_ms are percentiles over the
// iterations of one run (Google Benchmark's own statistics are over
// repetitions).
//
// Folders: KARUVEL_BENCH_DISK_DIR (default /tmp) and KARUVEL_BENCH_TMPFS_DIR
// (default /dev/shm). The save runs on both: on tmpfs fsync has nothing to
// flush, so Save/tmpfs is the program's own work and Save/disk adds the
// disk's flush; Flush/disk times the platform write with its fsync alone.

#include "IterationCounters.h"
#include "ManualTicks.h"
#include "ScriptedPrompts.h"
#include "app/MainController.h"
#include "app/frmMain.h"
#include "datafile/RecordLayout.h"
#include "demodata/DemoData.h"
#include "platform/EventLoop.h"
#include "platform/FileSystem.h"
#include "widgets/ListBox.h"
#include "widgets/TextBox.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace karuvel::bench {
namespace {

QString FolderFromEnvironment(const char* variable, const char* fallback) {
  const QString value = qEnvironmentVariable(variable);
  return value.isEmpty() ? QString::fromUtf8(fallback) : value;
}

QString DiskFolder() { return FolderFromEnvironment("KARUVEL_BENCH_DISK_DIR", "/tmp"); }
QString TmpfsFolder() { return FolderFromEnvironment("KARUVEL_BENCH_TMPFS_DIR", "/dev/shm"); }

// The demo folder in a temporary folder under `base`, and the editor started
// on it with its window shown and active, line 0 selected.
class Session {
 public:
  explicit Session(const QString& base)
      : dir_(QDir(base).filePath(QStringLiteral("karuvel-bench-XXXXXX"))) {
    if (!dir_.isValid()) {
      error_ = "no temporary folder in " + base.toStdString();
      return;
    }
    QString error;
    if (!demo::LayOutDemo(dir_.path(), &error)) {
      error_ = error.toStdString();
      return;
    }
    state.ProgramFolder = dir_.path();
    form = std::make_unique<frmMain>();
    controller = std::make_unique<MainController>(*form, state, prompts, ticks);
    const MainController::StartupResult started = controller->Form_Load();
    if (!started.ok) {
      error_ = started.message.toStdString();
      return;
    }
    form->show();
    QApplication::setActiveWindow(form.get());
    if (!QTest::qWaitForWindowActive(form.get())) {
      error_ = "the window did not become active";
      return;
    }
    QCoreApplication::processEvents();
  }

  // False after SkipWithError when the session could not start.
  bool Ready(benchmark::State& st) const {
    if (error_.empty()) return true;
    st.SkipWithError(error_.c_str());
    return false;
  }

  QString DataPath() const {
    return QDir(dir_.path()).filePath(QStringLiteral("data/MakeData.s11"));
  }

  void Select(int row) {
    form->lstBusyo->setCurrentRow(row);
    QCoreApplication::processEvents();
  }

  ProgramState state;
  testing::ScriptedPrompts prompts;
  testing::ManualTicks ticks;
  std::unique_ptr<frmMain> form;
  std::unique_ptr<MainController> controller;

 private:
  QTemporaryDir dir_;
  std::string error_;
};

// Times each iteration's action and keeps every time for the percentiles.
// The target is the most the 99th percentile may take (0: for reference).
class IterationTimes {
 public:
  explicit IterationTimes(benchmark::State& st, double targetMs = 2)
      : st_(st), targetMs_(targetMs) {
    seconds_.reserve(size_t(st.max_iterations));
  }

  // The action, then the events it posted (repaints among them).
  template <typename Action>
  void Time(Action&& action) {
    const auto start = std::chrono::steady_clock::now();
    action();
    QCoreApplication::processEvents();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    st_.SetIterationTime(elapsed.count());
    seconds_.push_back(elapsed.count());
  }

  ~IterationTimes() { ReportIterationTimes(st_, std::move(seconds_), targetMs_); }

 private:
  benchmark::State& st_;
  double targetMs_;
  std::vector<double> seconds_;
};

// Selecting the line of slot st.range(0). A neighbouring line is selected
// first, untimed, so that every timed selection really reads the slot.
void SelectSlot(benchmark::State& st) {
  Session session(DiskFolder());
  if (!session.Ready(st)) return;
  const int row = int(st.range(0)) - 1;
  const int other = row == 0 ? 1 : row - 1;
  const QString counter = QStringLiteral("%1/150").arg(row + 1, 3, 10, QLatin1Char('0'));
  {
    IterationTimes times(st);
    for (auto _ : st) {
      session.Select(other);
      times.Time([&] { session.form->lstBusyo->setCurrentRow(row); });
    }
  }
  if (session.form->lblBusyoCnt->text() != counter || !session.state.RecordBufferValid)
    st.SkipWithError("the selection did not show the slot");
}

// 保存 on slot 3 (山田 太郎), in a folder under `base`.
void Save(benchmark::State& st, const QString& base) {
  Session session(base);
  if (!session.Ready(st)) return;
  session.Select(2);
  const int logLines = session.form->lstMsg->count();
  {
    IterationTimes times(st);
    for (auto _ : st) times.Time([&] { session.controller->Command1_Click(); });
  }
  if (session.form->lstMsg->count() != logLines + int(st.iterations()) ||
      !session.prompts.shown.isEmpty())
    st.SkipWithError("a save did not succeed");
}

// The platform's slot write with its fsync, alone, on the disk: the flush
// that Save/disk waits for.
void Flush(benchmark::State& st) {
  Session session(DiskFolder());
  if (!session.Ready(st)) return;
  const QString path = session.DataPath();
  const QByteArray record(reinterpret_cast<const char*>(session.state.RecordBuffer.data()),
                          kRecordSize);
  bool failed = false;
  {
    IterationTimes times(st, 0);
    for (auto _ : st) {
      times.Time([&] {
        QString error;
        failed = !WriteFileAt(path, kHeaderSize, record, &error) || failed;
      });
    }
  }
  if (failed) st.SkipWithError("the write failed");
}

// 再読込 with slot 3 selected: the officer list and the reference list built
// again, then the line read again.
void Reload(benchmark::State& st) {
  Session session(DiskFolder());
  if (!session.Ready(st)) return;
  session.Select(2);
  {
    IterationTimes times(st, 1);
    for (auto _ : st) times.Time([&] { session.controller->Command4_Click(); });
  }
  if (session.form->lstBusyo->count() != kSlotCount || session.form->lstBusyo->currentRow() != 2 ||
      !session.state.RecordBufferValid)
    st.SkipWithError("the reload did not come back to the line");
}

// Three ticked entries of the reference list picked into 親愛武将 with the
// pick button. The ticks (untimed) alternate between two sets of entries, so
// that every pick changes the boxes.
void PickLoved(benchmark::State& st) {
  Session session(DiskFolder());
  if (!session.Ready(st)) return;
  session.Select(2);
  constexpr int kLovedButton = 7;
  constexpr int kFirstLovedField = 8;
  CheckListBox& list = *session.form->lstB_No;
  int round = 0;
  {
    IterationTimes times(st);
    for (auto _ : st) {
      const int shift = round++ % 2;
      for (int row : {10, 20, 30}) list.setTicked(row + shift, true);
      QCoreApplication::processEvents();
      times.Time([&] { session.form->cmdB_No[kLovedButton]->click(); });
    }
  }
  const int lastRow = 10 + (round - 1) % 2;
  if (session.form->txtB_No[kFirstLovedField]->text() != list.entryText(lastRow).left(3) ||
      list.isTicked(lastRow))
    st.SkipWithError("the pick did not fill 親愛武将");
}

// One keystroke into 統率 with the focus there: "30" and a typed 0 gives
// "300", which the box's clamp brings back to "255".
void Keystroke(benchmark::State& st) {
  Session session(DiskFolder());
  if (!session.Ready(st)) return;
  TextBox& box = *session.form->txtParam[0];
  box.setFocus();
  QCoreApplication::processEvents();
  if (!box.hasFocus()) {
    st.SkipWithError("統率 did not take the focus");
    return;
  }
  {
    IterationTimes times(st);
    for (auto _ : st) {
      box.setText(QStringLiteral("30"));
      box.end(false);
      QCoreApplication::processEvents();
      times.Time([&] { QTest::keyClick(&box, '0'); });
    }
  }
  if (box.text() != QStringLiteral("255")) st.SkipWithError("the clamp did not run");
}

// The whole window painted once, with nothing changed: the floor under any
// command that changes most of the window, as a selection does.
void RepaintWindow(benchmark::State& st) {
  Session session(DiskFolder());
  if (!session.Ready(st)) return;
  session.Select(0);
  IterationTimes times(st, 0);
  for (auto _ : st) times.Time([&] { session.form->repaint(); });
}

void Register() {
  auto timed = [](benchmark::internal::Benchmark* b, int iterations) {
    b->UseManualTime()->Iterations(iterations)->Unit(benchmark::kMillisecond);
  };
  timed(benchmark::RegisterBenchmark("Select", SelectSlot)->Arg(1)->Arg(150), 1000);
  timed(benchmark::RegisterBenchmark("Save/tmpfs",
                                     [](benchmark::State& st) { Save(st, TmpfsFolder()); }),
        500);
  timed(benchmark::RegisterBenchmark("Save/disk",
                                     [](benchmark::State& st) { Save(st, DiskFolder()); }),
        300);
  timed(benchmark::RegisterBenchmark("Flush/disk", Flush), 300);
  timed(benchmark::RegisterBenchmark("Reload", Reload), 300);
  timed(benchmark::RegisterBenchmark("PickLoved", PickLoved), 1000);
  timed(benchmark::RegisterBenchmark("Keystroke", Keystroke), 2000);
  timed(benchmark::RegisterBenchmark("RepaintWindow", RepaintWindow), 1000);
}

}  // namespace
}  // namespace karuvel::bench

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  karuvel::UseQtEventLoop();  // as the program runs
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  karuvel::bench::Register();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
