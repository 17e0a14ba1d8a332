#pragma once
// The message log lstMsg: lines are only appended, and after every append the
// newest line is selected, so it is always the visible one.

#include "state/ProgramState.h"

#include <QString>
#include <QStringList>

class QListWidget;

namespace karuvel {

class MessageLog {
 public:
  MessageLog(QListWidget& lstMsg, ProgramState& state) : lstMsg_(lstMsg), state_(state) {}

  // Appends the lines in order, then selects the last one added.
  void Append(const QStringList& lines);
  void Append(const QString& line) { Append(QStringList{line}); }

  // Appends the notices that the procedures left in the program state.
  void FlushNotices();

  // The pending message, or the last failure's description followed by
  // "(x_x)", as one new line (an empty one when nothing is pending); then
  // nothing is pending any more.
  void ShowLastError();

  // The text ShowLastError would log, without logging or clearing it.
  QString PendingErrorText() const;

 private:
  QListWidget& lstMsg_;
  ProgramState& state_;
};

}  // namespace karuvel
