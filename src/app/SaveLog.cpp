#include "app/SaveLog.h"

#include "text/Widen.h"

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

}  // namespace karuvel
