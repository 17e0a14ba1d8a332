// SPDX-License-Identifier: GPL-3.0-or-later
// The search for the data file over a player's home of 50 prefixes of
// realistic shape: 45 Proton prefixes in a Steam library, ~/.wine, two
// Bottles bottles and two Lutris prefixes, each with a drive_c/windows of
// some 20,000 files and the folders Wine makes beside it, and a game of 300
// files in steamapps/common. Two of the prefixes hold the data file.
//
// The home is laid out once on the disk (KARUVEL_BENCH_DISK_DIR, default
// /tmp) and removed at the end. Search/warm runs with the folders in the
// page cache; Search/cold drops the machine's page cache before every
// search, and only when asked (KARUVEL_BENCH_DROP_CACHES=1, as root:
// /proc/sys/vm/drop_caches), since that slows everything else the machine
// runs. Otherwise it is skipped with a note.
// Every search runs without a time limit, so the figure is the whole walk;
// the program cuts a search at kLookoutMilliseconds, the target here.
//
// Three hostile homes beside it, each laid out by its first benchmark:
//  - Search/big-vdf: a libraryfolders.vdf of 4 MB naming 157,731 libraries,
//    behind Steam's usual links ~/.steam/steam and ~/.steam/root; the game
//    in the root's steamapps/common. Timed without a limit (the whole work)
//    and with the program's own limit, as the start-up runs it: the dialog
//    opens within 2 s.
//  - Search/100k-prefixes: 100,000 Proton prefixes, with the program's limit.
//  - Search/100k-subfolders: a game folder of 100,000 subfolders early in
//    name order, the data file in the next game; with the program's limit,
//    and the file must be found.

#include "IterationCounters.h"
#include "app/DataFileLookout.h"
#include "config/DataFileSearch.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace karuvel::bench {
namespace {

const QString kName = QStringLiteral("MakeData.s11");
constexpr int kProtonPrefixes = 45;

// `count` empty files named <stem><n><suffix> in `folder`, as hard links of
// one file, which is quicker to lay out than as many files.
void Fill(const QString& folder, const char* stem, int count, const char* suffix,
          const QByteArray& original) {
  QDir().mkpath(folder);
  const QByteArray base = QFile::encodeName(folder) + '/' + stem;
  for (int n = 0; n < count; ++n) {
    const QByteArray path = base + QByteArray::number(n) + suffix;
    if (::link(original.constData(), path.constData()) != 0 && errno != EEXIST) {
      std::perror(path.constData());
    }
  }
}

// One prefix: drive_c/windows of about 20,000 files, and what Wine makes
// beside it.
void LayOutPrefix(const QString& prefix, const QByteArray& original) {
  const QString windows = prefix + QStringLiteral("/drive_c/windows");
  Fill(windows + QStringLiteral("/system32"), "lib", 7000, ".dll", original);
  Fill(windows + QStringLiteral("/system32/drivers"), "drv", 300, ".sys", original);
  Fill(windows + QStringLiteral("/syswow64"), "lib", 6000, ".dll", original);
  for (int n = 0; n < 250; ++n) {
    Fill(windows + QStringLiteral("/winsxs/x86_assembly_%1").arg(n), "part", 24, ".dll", original);
  }
  Fill(windows + QStringLiteral("/Fonts"), "font", 200, ".ttf", original);
  Fill(windows + QStringLiteral("/inf"), "setup", 400, ".inf", original);
  Fill(windows, "file", 100, ".exe", original);
  const QString driveC = prefix + QStringLiteral("/drive_c");
  for (const char* program : {"Program Files", "Program Files (x86)"}) {
    for (const char* sub : {"Common Files/System", "Internet Explorer", "Windows Media Player",
                            "Windows NT/Accessories"}) {
      Fill(driveC + u'/' + QLatin1String(program) + u'/' + QLatin1String(sub), "file", 3, ".exe",
           original);
    }
  }
  Fill(driveC + QStringLiteral("/ProgramData/Microsoft/Windows/Start Menu/Programs"), "link", 5,
       ".lnk", original);
  for (const char* sub : {"AppData/Local/Temp", "AppData/LocalLow",
                          "AppData/Roaming/Microsoft/Windows/Start Menu/Programs", "Desktop",
                          "Documents", "Downloads", "Music", "Pictures", "Videos", "Temp"}) {
    QDir().mkpath(driveC + QStringLiteral("/users/steamuser/") + QLatin1String(sub));
  }
  for (const char* sub : {"Desktop", "Documents", "Music", "Pictures", "Videos"}) {
    QDir().mkpath(driveC + QStringLiteral("/users/Public/") + QLatin1String(sub));
  }
  QDir().mkpath(prefix + QStringLiteral("/dosdevices"));
  QFile::link(QStringLiteral("../drive_c"), prefix + QStringLiteral("/dosdevices/c:"));
  QFile::link(QStringLiteral("/"), prefix + QStringLiteral("/dosdevices/z:"));
  for (const char* registry : {"system.reg", "user.reg", "userdef.reg"}) {
    QFile(prefix + u'/' + QLatin1String(registry)).open(QIODevice::WriteOnly);
  }
}

// The disk folder the homes are laid out in.
QString DiskFolder() {
  const QString value = qEnvironmentVariable("KARUVEL_BENCH_DISK_DIR");
  return value.isEmpty() ? QStringLiteral("/tmp") : value;
}

class PlayersHome {
 public:
  PlayersHome() : dir_(QDir(DiskFolder()).filePath(QStringLiteral("karuvel-search-XXXXXX"))) {
    if (!dir_.isValid()) return;
    const QByteArray original = QFile::encodeName(dir_.filePath(QStringLiteral("original")));
    QFile(QString::fromUtf8(original)).open(QIODevice::WriteOnly);
    const QString steam = Home() + QStringLiteral("/.local/share/Steam");
    QDir().mkpath(Home() + QStringLiteral("/.steam"));
    QFile::link(steam, Home() + QStringLiteral("/.steam/steam"));
    Fill(steam + QStringLiteral("/steamapps/common/Strategy"), "asset", 200, ".bin", original);
    for (int n = 0; n < 10; ++n) {
      Fill(steam + QStringLiteral("/steamapps/common/Strategy/Data%1").arg(n), "part", 10, ".bin",
           original);
    }
    QStringList prefixes;
    for (int n = 0; n < kProtonPrefixes; ++n) {
      prefixes << steam + QStringLiteral("/steamapps/compatdata/%1/pfx").arg(100000 + n);
    }
    for (const char* prefix :
         {".wine", ".local/share/bottles/bottles/Strategy", ".local/share/bottles/bottles/Other",
          "Games/strategy", "Games/other"}) {
      prefixes << Home() + u'/' + QLatin1String(prefix);
    }
    // One file to link to per prefix: a file takes at most 65,000 links.
    for (qsizetype n = 0; n < prefixes.size(); ++n) {
      const QString own = dir_.filePath(QStringLiteral("original%1").arg(n));
      QFile(own).open(QIODevice::WriteOnly);
      LayOutPrefix(prefixes[n], QFile::encodeName(own));
    }
    const QString save = QStringLiteral(
        "/steamapps/compatdata/100007/pfx/drive_c/users/steamuser/Documents/Maker/Strategy/Save/");
    QDir().mkpath(steam + save);
    QFile(steam + save + kName).open(QIODevice::WriteOnly);
    const QString game =
        Home() + QStringLiteral("/.wine/drive_c/Program Files (x86)/Maker/Strategy/Data/");
    QDir().mkpath(game);
    QFile(game + kName).open(QIODevice::WriteOnly);
    ready_ = true;
  }

  bool ready() const { return ready_; }
  QString Home() const { return dir_.filePath(QStringLiteral("home")); }

 private:

  QTemporaryDir dir_;
  bool ready_ = false;
};

// Laid out by the first benchmark that runs, so that a filter that leaves
// both out costs nothing.
std::unique_ptr<PlayersHome> home;

void LayOutOnce() {
  if (home) return;
  const auto start = std::chrono::steady_clock::now();
  home = std::make_unique<PlayersHome>();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::fprintf(stderr, "data_file_search: home of 50 prefixes laid out in %.1f s\n", took.count());
}

bool DropCaches() {
  ::sync();
  const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY);
  if (fd < 0) return false;
  const bool dropped = ::write(fd, "3\n", 2) == 2;
  ::close(fd);
  return dropped;
}

void Search(benchmark::State& st, bool cold) {
  LayOutOnce();
  if (!home->ready()) {
    st.SkipWithError("the home could not be laid out");
    return;
  }
  if (cold && qEnvironmentVariable("KARUVEL_BENCH_DROP_CACHES") != QStringLiteral("1")) {
    st.SkipWithError("cold cache: not asked for (KARUVEL_BENCH_DROP_CACHES=1 as root)");
    return;
  }
  if (cold && !DropCaches()) {
    st.SkipWithError("cold cache: /proc/sys/vm/drop_caches cannot be written (needs root)");
    return;
  }
  std::vector<double> seconds;
  DataFileSearchResult result;
  for (auto _ : st) {
    if (cold) {
      st.PauseTiming();
      DropCaches();
      st.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    result = SearchForDataFile(kName, home->Home(), {}, {});
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    st.SetIterationTime(elapsed.count());
    seconds.push_back(elapsed.count());
  }
  if (result.finds.size() != 2) {
    st.SkipWithError("the search did not find both files");
    return;
  }
  ReportIterationTimes(st, std::move(seconds), kLookoutMilliseconds);
  // The first row names every counter of the program (Google Benchmark's CSV
  // header); no hostile library list here.
  st.counters["folders_listed"] = result.foldersListed;
  st.counters["places"] = result.places.size();
  st.counters["timed_out"] = result.timedOut;
  st.counters["vdf_bytes"] = 0;
}

// A home of one hostile shape, laid out once.
class HostileHome {
 public:
  enum class Shape { BigVdf, ManyPrefixes, HugeFolder };
  explicit HostileHome(Shape shape)
      : dir_(QDir(DiskFolder()).filePath(QStringLiteral("karuvel-hostile-XXXXXX"))) {
    if (!dir_.isValid()) return;
    const QString steam = Home() + QStringLiteral("/.local/share/Steam");
    const QString common = steam + QStringLiteral("/steamapps/common");
    QDir().mkpath(Home() + QStringLiteral("/.steam"));
    QFile::link(steam, Home() + QStringLiteral("/.steam/steam"));
    QFile::link(steam, Home() + QStringLiteral("/.steam/root"));
    QDir().mkpath(common + QStringLiteral("/Strategy/Data"));
    QFile(common + QStringLiteral("/Strategy/Data/") + kName).open(QIODevice::WriteOnly);
    switch (shape) {
      case Shape::BigVdf: {
        QByteArray vdf = "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n";
        for (int n = 0; n < 157'731; ++n) {
          vdf += "\t\t\"path\"\t\t\"/mnt/l/" + QByteArray::number(n) + "\"\n";
        }
        vdf += "\t}\n}\n";
        QFile list(steam + QStringLiteral("/steamapps/libraryfolders.vdf"));
        if (!list.open(QIODevice::WriteOnly) || list.write(vdf) != vdf.size()) return;
        vdfBytes_ = vdf.size();
        break;
      }
      case Shape::ManyPrefixes:
        for (int n = 0; n < 100'000; ++n) {
          QDir().mkpath(steam + QStringLiteral("/steamapps/compatdata/%1/pfx/drive_c").arg(n));
        }
        break;
      case Shape::HugeFolder:
        for (int n = 0; n < 100'000; ++n) {
          QDir().mkpath(common + QStringLiteral("/A Big Tool/part%1").arg(n));
        }
        break;
    }
    ready_ = true;
  }

  bool ready() const { return ready_; }
  QString Home() const { return dir_.filePath(QStringLiteral("home")); }
  qint64 vdfBytes() const { return vdfBytes_; }

 private:

  QTemporaryDir dir_;
  bool ready_ = false;
  qint64 vdfBytes_ = 0;
};

std::unique_ptr<HostileHome> hostile[3];

HostileHome& HostileHomeOf(HostileHome::Shape shape) {
  std::unique_ptr<HostileHome>& slot = hostile[int(shape)];
  if (!slot) {
    const auto start = std::chrono::steady_clock::now();
    slot = std::make_unique<HostileHome>(shape);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::fprintf(stderr, "data_file_search: hostile home %d laid out in %.1f s\n", int(shape),
                 took.count());
  }
  return *slot;
}

// `limited`: with the program's own time limit, as at start-up.
void SearchHostile(benchmark::State& st, HostileHome::Shape shape, bool limited) {
  HostileHome& hostileHome = HostileHomeOf(shape);
  if (!hostileHome.ready()) {
    st.SkipWithError("the home could not be laid out");
    return;
  }
  std::vector<double> seconds;
  DataFileSearchResult result;
  for (auto _ : st) {
    DataFileSearchLimits limits;
    if (limited) limits.timeUp = DeadlineAfter(kLookoutMilliseconds);
    const auto start = std::chrono::steady_clock::now();
    result = SearchForDataFile(kName, hostileHome.Home(), {}, limits);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    st.SetIterationTime(elapsed.count());
    seconds.push_back(elapsed.count());
  }
  // The game's own file is in the first library's games: always reached.
  if (result.finds.size() != 1) {
    std::fprintf(stderr, "data_file_search: %zu finds, %d folders listed, %s\n",
                 result.finds.size(), result.foldersListed,
                 result.timedOut ? "timed out" : "not timed out");
    st.SkipWithError("the search did not find the game's file");
    return;
  }
  ReportIterationTimes(st, std::move(seconds), 2000);
  st.counters["folders_listed"] = result.foldersListed;
  st.counters["places"] = result.places.size();
  st.counters["timed_out"] = result.timedOut;
  st.counters["vdf_bytes"] = double(hostileHome.vdfBytes());
}

}  // namespace
}  // namespace karuvel::bench

int main(int argc, char** argv) {
  using namespace karuvel::bench;
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("Search/warm", [](benchmark::State& st) { Search(st, false); })
      ->UseManualTime()
      ->Iterations(50)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Search/cold", [](benchmark::State& st) { Search(st, true); })
      ->UseManualTime()
      ->Iterations(5)
      ->Unit(benchmark::kMillisecond);
  using Shape = HostileHome::Shape;
  const struct {
    const char* name;
    Shape shape;
    bool limited;
    int iterations;
  } hostileRuns[] = {
      {"Search/big-vdf", Shape::BigVdf, false, 10},
      {"Search/big-vdf/limited", Shape::BigVdf, true, 10},
      {"Search/100k-prefixes/limited", Shape::ManyPrefixes, true, 5},
      {"Search/100k-subfolders/limited", Shape::HugeFolder, true, 5},
  };
  for (const auto& run : hostileRuns) {
    benchmark::RegisterBenchmark(
        run.name, [run](benchmark::State& st) { SearchHostile(st, run.shape, run.limited); })
        ->UseManualTime()
        ->Iterations(run.iterations)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  home.reset();
  for (std::unique_ptr<HostileHome>& each : hostile) each.reset();
  return 0;
}
