// SPDX-License-Identifier: GPL-3.0-or-later
// karuvel_demodata DIR: lays out the demo folder (see DemoData.h).

#include "demodata/DemoData.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
  // Must exist before arguments() is called, which reads the list from the application object.
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  // The program name counts as args[0], so exactly one DIR gives size 2; an unquoted path with a
  // space gives 3 and exits with 2, while a failed layout exits with 1.
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: karuvel_demodata DIR\n");
    return 2;
  }
  QString error;
  if (!karuvel::demo::LayOutDemo(args[1], &error)) {
    std::fprintf(stderr, "karuvel_demodata: %s\n", qUtf8Printable(error));
    return 1;
  }
  const QString dir = QDir::toNativeSeparators(QDir(args[1]).absolutePath());
  // Each qUtf8Printable pointer refers to a temporary that lives only until this call ends, so
  // don't store one for later.
  std::printf(
      "Demo data laid out in %s: %s, %s, %s/%s\n", qUtf8Printable(dir),
      qUtf8Printable(karuvel::kConfigFileName), qUtf8Printable(karuvel::demo::kDemoNameFileName),
      qUtf8Printable(karuvel::demo::kDemoDataFolderName), qUtf8Printable(karuvel::kDataFileName));
  return 0;
}
