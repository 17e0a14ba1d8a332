// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/FieldChanges.h"

#include "datafile/RecordLayout.h"
#include "table/OfficerTable.h"

#include <QDateTime>

namespace karuvel {

namespace {

// Compares two images of a slot by rendering both as rows of the officer table and pairing the
// cells that differ with their header captions. Differences does this, and FieldChangeLines and
// ChangedFieldNames only format its list and its count of unseen bytes. HistoryRows walks the
// journal entries backwards and puts each slot's before and after images through the same
// comparison.
QString Shown(const QString& value) { return value.isEmpty() ? QStringLiteral("(空)") : value; }

struct FieldDifference {
  QString caption;
  QString before;
  QString after;
};

std::vector<FieldDifference> Differences(const RecordBytes& before, const RecordBytes& after,
                                         int* unseenBytes) {
  std::vector<FieldDifference> differences;
  *unseenBytes = 0;
  if (before == after) return differences;
  // Both images get slot number 1, which is not compared, since the loop below starts at column 2.
  // Row 0 is the header, so the images are rows 1 and 2.
  const QList<QStringList> rows = OfficerTableRows({{1, before}, {1, after}});
  const QStringList& header = rows[0];
  const QStringList& old = rows[1];
  const QStringList& now = rows[2];
  const bool wasUsed = IsUsedRecord(before);
  const bool isUsed = IsUsedRecord(after);
  if (wasUsed != isUsed) {
    differences.push_back(
        {kEmptyColumn, wasUsed ? QString() : kEmptyMark, isUsed ? QString() : kEmptyMark});
  }
  if (wasUsed || isUsed) {
    // The slot number and the empty mark are the first two columns.
    for (qsizetype i = 2; i < header.size(); ++i) {
      // An empty slot's row stops after its mark, so its field cells are taken as empty text
      // instead of being read past the end.
      const QString a = i < old.size() ? old[i] : QString();
      const QString b = i < now.size() ? now[i] : QString();
      if (a != b) differences.push_back({header[i], a, b});
    }
  }
  if (differences.empty()) {
    // Reached only when no column differs, so the count and the list are never both filled. Two
    // empty slots with different bytes end here too, as their fields are not compared.
    for (int i = 0; i < kRecordSize; ++i) *unseenBytes += before[size_t(i)] != after[size_t(i)];
  }
  return differences;
}

}  // namespace

QStringList FieldChangeLines(const RecordBytes& before, const RecordBytes& after) {
  int unseen = 0;
  QStringList lines;
  for (const FieldDifference& d : Differences(before, after, &unseen)) {
    lines.append(d.caption + u' ' + Shown(d.before) + QStringLiteral("→") + Shown(d.after));
  }
  if (unseen > 0) lines.append(QStringLiteral("フォームにない %1 バイト").arg(unseen));
  return lines;
}

QString ChangedFieldNames(const RecordBytes& before, const RecordBytes& after) {
  int unseen = 0;
  QStringList names;
  for (const FieldDifference& d : Differences(before, after, &unseen)) names.append(d.caption);
  if (unseen > 0) names.append(QStringLiteral("フォームにない %1 バイト").arg(unseen));
  return names.join(QStringLiteral("、"));
}

QString SlotOfficerName(const RecordBytes& record) {
  return IsUsedRecord(record) ? FamilyName(record) + GivenName(record) : QStringLiteral("(空き)");
}

namespace {

// A change that empties the slot has no name in its after image, so the name then comes from the
// before image.
QString NameOfChange(const JournalSlot& slot) {
  return SlotOfficerName(IsUsedRecord(slot.after) ? slot.after : slot.before);
}

}  // namespace

QString EntryTitle(const JournalEntry& entry) {
  if (entry.written.size() == 1) {
    return QStringLiteral("%1 (%2番目の枠 %3)")
        .arg(entry.command)
        .arg(entry.written.front().slot)
        .arg(NameOfChange(entry.written.front()));
  }
  return QStringLiteral("%1 (%2枠)").arg(entry.command).arg(entry.written.size());
}

std::vector<HistoryRow> HistoryRows(const std::vector<JournalEntry>& entries, int slot) {
  std::vector<HistoryRow> rows;
  // Walking backwards gives the newest first as long as the entries are in the order they were
  // made. Slots within one entry keep the entry's own order.
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    if (entry->mark != JournalMark::Applied) continue;
    const QString time = QDateTime::fromMSecsSinceEpoch(entry->timeMs)
                             .toLocalTime()
                             .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (const JournalSlot& change : entry->written) {
      if (slot != 0 && change.slot != slot) continue;
      QStringList fields = FieldChangeLines(change.before, change.after);
      // A slot written with the bytes it already held still gets a history row.
      if (fields.isEmpty()) fields.append(QStringLiteral("変更なし"));
      rows.push_back({entry->sequence, change.slot,
                      QStringLiteral("%1  %2  %3番目の枠  %4  %5")
                          .arg(time, entry->command)
                          .arg(change.slot)
                          .arg(NameOfChange(change), fields.join(QStringLiteral("、")))});
    }
  }
  return rows;
}

}  // namespace karuvel
