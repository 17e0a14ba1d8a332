#include "app/AppMain.h"

#include "state/ProgramState.h"

#include <QApplication>
#include <QWidget>

namespace karuvel {

int RunKaruvel(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(kWindowCaption);
  window.show();
  return app.exec();
}

}  // namespace karuvel
