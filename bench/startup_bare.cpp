// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline for the start-up figure: a Qt program of the same build that
// shows one empty window and quits once it has been painted.

#include "StartupReport.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  karuvel::bench::UseAccessibilityFromEnvironment();
  QWidget window;
  karuvel::bench::FirstPaint painted(window, [] {
    karuvel::bench::PrintShownNow();
    QCoreApplication::quit();
  });
  window.show();
  const int code = app.exec();
  karuvel::bench::PrintPeakMemory();
  return code;
}
