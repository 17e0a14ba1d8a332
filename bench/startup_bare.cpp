// The baseline for the start-up figure: a Qt program of the same build that
// shows one empty window and quits once the event loop has run.

#include "StartupReport.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.show();
  QTimer::singleShot(0, &app, [] {
    karuvel::bench::PrintShownNow();
    QCoreApplication::quit();
  });
  const int code = app.exec();
  karuvel::bench::PrintPeakMemory();
  return code;
}
