// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the start-up programs print, so that scripts/bench.sh can compare
// them: the wall-clock time at which the window stood painted with its content
// (nanoseconds of CLOCK_REALTIME, the clock `date +%s%N` reads) with the
// resident and proportional set sizes at that moment, and at exit the peak
// resident set size.

#include <sys/resource.h>
#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace karuvel::bench {

// Runs `shown` once, as soon as `window` has been painted for the first
// time (after the paint pass, from the event loop); with
// KARUVEL_BENCH_END_AT_PAINT set the program ends right after it. The window's own paint
// event is not enough to wait for: where its children cover it whole (a
// scroll area over the form) it gets none, so the first paint of any widget
// of the window counts; the rest of the window paints in the same pass,
// before the timer's turn.
class FirstPaint : public QObject {
 public:
  FirstPaint(QWidget& window, std::function<void()> shown)
      : window_(window), shown_(std::move(shown)) {
    QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted_ && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == &window_) {
      painted_ = true;
      QCoreApplication::instance()->removeEventFilter(this);
      QTimer::singleShot(0, this, [this] {
        shown_();
        // Counting instructions to the first paint (scripts/bench.sh under
        // callgrind): the tear-down of the window is not start-up.
        if (std::getenv("KARUVEL_BENCH_END_AT_PAINT") != nullptr) {
          std::fflush(nullptr);
          std::_Exit(EXIT_SUCCESS);
        }
      });
    }
    return false;
  }

 private:
  QWidget& window_;
  std::function<void()> shown_;
  bool painted_ = false;
};

// With KARUVEL_BENCH_MEMORY_MAP set: at the first paint, the resident and
// proportional KiB of every mapping, by file (anonymous memory under
// "[anon]"), on standard error.
inline void PrintMemoryMap() {
  std::ifstream smaps("/proc/self/smaps");
  std::map<std::string, std::pair<long, long>> kib;  // resident, proportional
  std::string line;
  std::string mapping;
  while (std::getline(smaps, line)) {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    long value = 0;
    if (first == "Rss:" && fields >> value) kib[mapping].first += value;
    if (first == "Pss:" && fields >> value) kib[mapping].second += value;
    if (first.find('-') != std::string::npos && first.back() != ':') {
      std::string permissions, offset, device, inode, path;
      fields >> permissions >> offset >> device >> inode >> path;
      mapping = path.empty() ? "[anon]" : path;
    }
  }
  for (const auto& [path, sizes] : kib) {
    std::fprintf(stderr, "%8ld %8ld KiB %s\n", sizes.first, sizes.second, path.c_str());
  }
}

// With KARUVEL_BENCH_ACCESSIBLE=1, accessibility is on from the start, as
// when a screen reader listens: every widget gets its accessible interface
// and reports its changes. Call after the application object exists.
inline void UseAccessibilityFromEnvironment() {
  if (qEnvironmentVariable("KARUVEL_BENCH_ACCESSIBLE") == QStringLiteral("1"))
    QAccessible::setActive(true);
}

// The resident and proportional set sizes now, in KiB (smaps_rollup).
inline void PrintMemoryNow() {
  std::ifstream rollup("/proc/self/smaps_rollup");
  std::string line;
  while (std::getline(rollup, line)) {
    std::istringstream fields(line);
    std::string name;
    long kib = 0;
    fields >> name >> kib;
    if (name == "Rss:") std::printf("rss_kib=%ld\n", kib);
    if (name == "Pss:") std::printf("pss_kib=%ld\n", kib);
  }
}

inline void PrintShownNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::printf("shown_ns=%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  PrintMemoryNow();
  if (std::getenv("KARUVEL_BENCH_MEMORY_MAP") != nullptr) PrintMemoryMap();
}

inline void PrintPeakMemory() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("maxrss_kib=%ld\n", usage.ru_maxrss);  // Linux gives KiB
}

}  // namespace karuvel::bench
