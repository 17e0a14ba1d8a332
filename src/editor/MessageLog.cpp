// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/MessageLog.h"

#include "widgets/ListBox.h"

#include <utility>

namespace karuvel {

void MessageLog::Append(const QStringList& lines) {
  if (lines.isEmpty()) return;
  lstMsg_.addEntries(lines);
  lstMsg_.setCurrentRow(lstMsg_.count() - 1);
  lstMsg_.scrollToBottom();
}

QStringList MessageLog::FlushNotices() {
  const QStringList notices = std::exchange(pendingNotices_, {});
  Append(notices);
  return notices;
}

QString MessageLog::PendingErrorText() const {
  if (!failures_.LastErrorMessage.isEmpty()) return failures_.LastErrorMessage;
  if (failures_.LastFailureDescription.isEmpty()) return QString();
  return failures_.LastFailureDescription + QStringLiteral("(x_x)");
}

QStringList MessageLog::ShowLastError() {
  QStringList written = FlushNotices();
  const QString line = PendingErrorText();
  failures_.LastErrorMessage.clear();
  failures_.LastFailureDescription.clear();
  lstMsg_.addEntry(line);
  lstMsg_.setCurrentRow(lstMsg_.count() - 1);
  lstMsg_.scrollToBottom();
  written.append(line);
  return written;
}

}  // namespace karuvel
