#include "editor/MessageLog.h"

#include <QListWidget>

namespace karuvel {

void MessageLog::Append(const QStringList& lines) {
  if (lines.isEmpty()) return;
  lstMsg_.addItems(lines);
  lstMsg_.setCurrentRow(lstMsg_.count() - 1);
  lstMsg_.scrollToBottom();
}

void MessageLog::FlushNotices() {
  const QStringList notices = std::exchange(state_.PendingNotices, {});
  Append(notices);
}

QString MessageLog::PendingErrorText() const {
  const FailureState& failures = state_.Failures;
  if (!failures.LastErrorMessage.isEmpty()) return failures.LastErrorMessage;
  if (failures.LastFailureDescription.isEmpty()) return QString();
  return failures.LastFailureDescription + QStringLiteral("(x_x)");
}

void MessageLog::ShowLastError() {
  FlushNotices();
  const QString line = PendingErrorText();
  state_.Failures.LastErrorMessage.clear();
  state_.Failures.LastFailureDescription.clear();
  lstMsg_.addItem(line);
  lstMsg_.setCurrentRow(lstMsg_.count() - 1);
  lstMsg_.scrollToBottom();
}

}  // namespace karuvel
