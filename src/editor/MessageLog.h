// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message log lstMsg: lines are only appended, and after every append the
// newest line is selected, so it is always the visible one.

#include "state/FailureState.h"

#include <QString>
#include <QStringList>

namespace karuvel {

class ListBox;

class MessageLog {
 public:
  MessageLog(ListBox& lstMsg, FailureState& failures, QStringList& pendingNotices)
      : lstMsg_(lstMsg), failures_(failures), pendingNotices_(pendingNotices) {}

  // Appends the lines in order, then selects the last one added.
  void Append(const QStringList& lines);
  void Append(const QString& line) { Append(QStringList{line}); }

  // Appends the notices that the procedures left pending and returns them.
  QStringList FlushNotices();

  // The pending message, or the last failure's description followed by
  // "(x_x)", as one new line (an empty one when nothing is pending); then
  // nothing is pending any more. Returns the lines it appended: the notices,
  // then that line.
  QStringList ShowLastError();

  // The text ShowLastError would log, without logging or clearing it.
  QString PendingErrorText() const;

 private:
  ListBox& lstMsg_;
  FailureState& failures_;
  QStringList& pendingNotices_;
};

}  // namespace karuvel
