// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's start-up path, as the program takes it, on the folder given as
// the first argument (San11.ini, the name file and the data folder lie
// there): fontconfig's configuration, Qt's Japanese texts, the window, the
// prompts, the load handler, show. It quits once the
// window has been painted with line 0's record in the editor.

#include "StartupReport.h"
#include "app/MainController.h"
#include "app/QtJapanese.h"
#include "app/frmMain.h"
#include "platform/EventLoop.h"
#include "platform/FontConfiguration.h"
#include "platform/TickSource.h"
#include "platform/widgets/QtUserPrompts.h"
#include "app/ProgramState.h"
#include "widgets/ListBox.h"
#include "widgets/TextBox.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
  using namespace karuvel;
  UseLeanFontConfiguration();
  UseQtEventLoop();
  QApplication app(argc, argv);
  bench::UseAccessibilityFromEnvironment();
  if (argc != 2) {
    std::fprintf(stderr, "usage: startup_karuvel DEMO_FOLDER\n");
    return 2;
  }

  QString untranslated;
  if (!InstallQtJapanese(&untranslated)) {
    std::fprintf(stderr, "%s\n", untranslated.toLocal8Bit().constData());
    return 1;
  }
  ProgramState state;
  state.ProgramFolder = QString::fromLocal8Bit(argv[1]);
  frmMain form;
  QtUserPrompts prompts(&form);
  SystemTickSource ticks;
  MainController controller(form, state, prompts, ticks);

  const MainController::StartupResult started = controller.Form_Load();
  if (!started.ok) {
    std::fprintf(stderr, "%s\n", started.message.toLocal8Bit().constData());
    return 1;
  }
  int code = 0;
  bench::FirstPaint painted(form, [&] {
    const bool shown = form.isVisible() && form.lstBusyo->currentRow() == 0 &&
                       state.RecordBufferValid && !form.txtName[0]->text().isEmpty();
    if (shown) {
      bench::PrintShownNow();
    } else {
      std::fprintf(stderr, "startup_karuvel: line 0 is not shown\n");
      code = 1;
    }
    QCoreApplication::quit();
  });
  form.show();
  const int loopCode = app.exec();
  bench::PrintPeakMemory();
  return code != 0 ? code : loopCode;
}
