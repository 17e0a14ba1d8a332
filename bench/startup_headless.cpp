// SPDX-License-Identifier: GPL-3.0-or-later
// The program's commands that need no window, side by side with their
// floors (startup_floor) and --version beside a Qt Core program
// (startup_qtcore):
//   startup_headless KARUVEL FLOOR QTCORE DATA_FOLDER WORK_FOLDER ROUNDS
// Each round starts every pair once, in an order that turns from round to
// round, each program timed from its fork to its exit; the ratios are taken
// within the round. The commands:
//  - --export-csv of the 150 slots;
//  - --import-csv of that table, unchanged: nothing to write;
//  - --import-csv of a table with one cell changed (統率 of slot 1): the
//    backup and the slot written; the data file is put back between runs,
//    outside the time;
//  - --version.
// Prints one line per command: the medians, the median ratio against its
// target, and the editor's 99th percentile.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Command = std::vector<std::string>;

// Milliseconds from the start to the exit; negative when it failed.
double TimeRun(const Command& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took.count() : -1;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The table with one cell of slot 1's row changed: the column named `name`.
std::string WithOneCellChanged(const std::string& table, const std::string& name) {
  const size_t headerEnd = table.find('\n');
  const size_t rowEnd = table.find('\n', headerEnd + 1);
  std::vector<std::string> header;
  std::stringstream headerText(table.substr(0, headerEnd));
  for (std::string cell; std::getline(headerText, cell, ',');) header.push_back(cell);
  const auto column = std::find(header.begin(), header.end(), name) - header.begin();
  // Slot 1's row: the number of the column-th comma outside quotes.
  size_t at = headerEnd + 1;
  bool quoted = false;
  for (long commas = 0; at < rowEnd && commas < column; ++at) {
    if (table[at] == '"') quoted = !quoted;
    if (table[at] == ',' && !quoted) ++commas;
  }
  const size_t end = table.find_first_of(",\r\n", at);
  const int value = std::atoi(table.substr(at, end - at).c_str());
  return table.substr(0, at) + std::to_string(value > 1 ? value - 1 : value + 1) +
         table.substr(end);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Percentile99(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, size_t(0.99 * double(values.size())))];
}

struct Pair {
  const char* name;
  const char* yardstick;
  Command editor;
  Command floor;
  bool restoresData;
  std::vector<double> editorMs, floorMs, ratios;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr,
                 "usage: startup_headless KARUVEL FLOOR QTCORE DATA_FOLDER WORK_FOLDER ROUNDS\n");
    return 2;
  }
  const std::string karuvel = argv[1], floor = argv[2], qtcore = argv[3];
  const std::string folder = argv[4], work = argv[5];
  const int rounds = std::atoi(argv[6]);
  const std::string data = folder + "/MakeData.s11";
  const std::string original = ReadFile(data);
  const std::string table = work + "/officers.csv";
  const std::string changed = work + "/one-change.csv";
  if (TimeRun({karuvel, "--export-csv", table, "--data-folder", folder}) < 0) {
    std::fprintf(stderr, "startup_headless: %s --export-csv failed\n", karuvel.c_str());
    return 1;
  }
  WriteFile(changed, WithOneCellChanged(ReadFile(table), "統率"));

  std::vector<Pair> pairs = {
      {"--export-csv",
       "floor",
       {karuvel, "--export-csv", work + "/editor.csv", "--data-folder", folder},
       {floor, "export", data, table, work + "/floor.csv"},
       false,
       {},
       {},
       {}},
      {"--import-csv, unchanged",
       "floor",
       {karuvel, "--import-csv", table, "--data-folder", folder},
       {floor, "read", data, table},
       false,
       {},
       {},
       {}},
      {"--import-csv, one change",
       "floor",
       {karuvel, "--import-csv", changed, "--data-folder", folder},
       {floor, "write", data, changed, "1"},
       true,
       {},
       {},
       {}},
      {"--version", "Qt Core start", {karuvel, "--version"}, {qtcore}, false, {}, {}, {}},
  };
  auto run = [&](const Command& command, bool restore) {
    const double ms = TimeRun(command);
    if (restore) WriteFile(data, original);
    return ms;
  };
  for (const Pair& pair : pairs) run(pair.editor, pair.restoresData), run(pair.floor, false);

  for (int round = 0; round < rounds; ++round) {
    for (size_t k = 0; k < pairs.size(); ++k) {
      Pair& pair = pairs[(size_t(round) + k) % pairs.size()];
      double editorMs = 0, floorMs = 0;
      if (round % 2 == 0) {
        editorMs = run(pair.editor, pair.restoresData);
        floorMs = run(pair.floor, pair.restoresData);
      } else {
        floorMs = run(pair.floor, pair.restoresData);
        editorMs = run(pair.editor, pair.restoresData);
      }
      if (editorMs < 0 || floorMs < 0) {
        std::fprintf(stderr, "startup_headless: a run of %s failed\n", pair.name);
        return 1;
      }
      pair.editorMs.push_back(editorMs);
      pair.floorMs.push_back(floorMs);
      pair.ratios.push_back(editorMs / floorMs);
    }
  }
  for (const Pair& pair : pairs) {
    const double ratio = Median(pair.ratios);
    const std::string what = std::string(pair.name) + " / " + pair.yardstick;
    std::printf("%-36s %12.2f  <= 2 %s (%.2f ms / %.2f ms, editor p99 %.2f ms)\n", what.c_str(),
                ratio, ratio <= 2 ? "met" : "MISSED", Median(pair.editorMs), Median(pair.floorMs),
                Percentile99(pair.editorMs));
  }
  return 0;
}
