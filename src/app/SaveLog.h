// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message-log line of a successful save, and the lines of a table
// import's writes.

#include <QString>
#include <QStringList>
#include <vector>

namespace karuvel {

// "保存しました : " and the texts of 姓 and 名, each without its trailing
// half-width spaces (a full-width space stays), joined without a separator.
QString SaveLogLine(const QString& familyName, const QString& givenName);

// The same line for a save in time-count mode, followed by the time text and
// its comment: " (所要時間：" time " <" comment ">)".
QString SaveLogLine(const QString& familyName, const QString& givenName, const QString& timeText,
                    const QString& comment);

struct SlotChange;

// The log lines of the changes of a table import that were written: each
// like a save's, with its slot, and the line about relations to new
// officers where there are some.
QStringList WrittenChangeLines(const std::vector<SlotChange>& changes,
                               const std::vector<int>& writtenSlots);

}  // namespace karuvel
