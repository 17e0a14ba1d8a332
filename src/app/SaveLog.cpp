// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SaveLog.h"

#include "datafile/RecordLayout.h"
#include "table/OfficerTable.h"
#include "text/Widen.h"

#include <algorithm>

namespace karuvel {

QString SaveLogLine(const QString& familyName, const QString& givenName) {
  return QStringLiteral("保存しました : ") + TrimTrailingHalfWidthSpaces(familyName) +
         TrimTrailingHalfWidthSpaces(givenName);
}

QString SaveLogLine(const QString& familyName, const QString& givenName, const QString& timeText,
                    const QString& comment) {
  return SaveLogLine(familyName, givenName) + QStringLiteral(" (所要時間：") + timeText +
         QStringLiteral(" <") + comment + QStringLiteral(">)");
}

QStringList WrittenChangeLines(const std::vector<SlotChange>& changes,
                               const std::vector<int>& writtenSlots) {
  QStringList lines;
  for (const SlotChange& change : changes) {
    if (std::find(writtenSlots.begin(), writtenSlots.end(), change.slot) == writtenSlots.end()) {
      continue;
    }
    lines.append(SaveLogLine(FamilyName(change.after), GivenName(change.after)) +
                 QStringLiteral(" (%1番目の枠)").arg(change.slot));
    const QString relations =
        NewOfficerRelationsLine(QStringLiteral("%1番目の枠の%2").arg(change.slot).arg(change.name),
                                change.newOfficerRelations);
    if (!relations.isEmpty()) lines.append(relations);
  }
  return lines;
}

}  // namespace karuvel
