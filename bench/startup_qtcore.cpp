// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for --version: a program on Qt Core alone that prints the
// same line through QString, as the program's front does.

#include <QString>
#include <cstdio>

int main() {
  const QString line = QStringLiteral("Karuvel %1\n").arg(QStringLiteral("0.1.0"));
  std::fputs(line.toLocal8Bit().constData(), stdout);
  return 0;
}
