// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a data file through the one write path until it is killed: saves
// of one slot, imports of several, and undos, all journalled.
//   karuvel_kill_writer DATAFILE JOURNALFOLDER SEED [KILL_AT_STEP]
// With KILL_AT_STEP it kills itself (SIGKILL) just before that file step
// (open, reservation, write, flush or rename) of its run.

#include "datafile/DataFile.h"
#include "journal/History.h"
#include "journal/SlotImages.h"
#include "platform/FileSystem.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>

using namespace karuvel;

namespace {

RecordBytes Changed(RecordBytes record, std::mt19937& random) {
  for (int i = 0; i < 4; ++i) record[random() % kRecordSize] = uint8_t(random());
  return record;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: karuvel_kill_writer DATAFILE JOURNALFOLDER SEED [KILL_AT_STEP]\n", stderr);
    return 2;
  }
  const QString dataPath = QString::fromLocal8Bit(argv[1]);
  const QString folder = QString::fromLocal8Bit(argv[2]);
  std::mt19937 random(uint32_t(std::strtoul(argv[3], nullptr, 10)));
  const long killAt = argc > 4 ? std::strtol(argv[4], nullptr, 10) : 0;
  long steps = 0;
  if (killAt > 0) {
    SetFileFaultHook([&](FileStep, const QString&) {
      if (++steps == killAt) std::raise(SIGKILL);
      return false;
    });
  }
  for (;;) {
    FailureState failures;
    std::vector<RecordBytes> disk;
    if (ReadAllSlots(dataPath, disk, failures) != 0) return 1;
    WriteRequest request;
    request.journalFolder = folder;
    std::vector<SlotImage> images;
    const unsigned op = random() % 4;
    if (op == 3) {
      JournalContents journal;
      QStringList notices;
      if (ReadJournal(folder, dataPath, journal, notices, failures) != 0) return 1;
      if (std::optional<HistoryStep> undo = PlanUndo(journal, folder)) {
        FitInterruptedStep(*undo, disk);
        images = undo->images;
        request = undo->request;
      }
    }
    if (images.empty()) {
      const int count = op == 2 ? 2 + int(random() % 20) : 1;
      std::set<int> chosen;
      while (int(chosen.size()) < count) chosen.insert(1 + int(random() % kSlotCount));
      for (const int slot : chosen) {
        images.push_back({slot, disk[size_t(slot - 1)], Changed(disk[size_t(slot - 1)], random)});
      }
      request.command = count > 1 ? QStringLiteral("表の読み込み") : QStringLiteral("保存");
    }
    WriteOutcome outcome;
    if (WriteSlotImages(dataPath, images, request, failures, outcome) != 0) return 1;
  }
}
