#include "app/AppMain.h"

#include "app/ConsolePrompts.h"
#include "app/MainController.h"
#include "app/frmMain.h"
#include "platform/TickSource.h"
#include "platform/widgets/QtUserPrompts.h"
#include "app/Captions.h"
#include "app/ProgramState.h"

#include <QApplication>
#include <cstdio>

namespace karuvel {

int RunKaruvel(int argc, char** argv) {
  QApplication app(argc, argv);

  ProgramState state;
  state.ProgramFolder = QCoreApplication::applicationDirPath();
  frmMain form;
  QtUserPrompts windowPrompts(&form);
  ConsolePrompts consolePrompts;
  const bool headless = ConsolePrompts::PlatformIsHeadless(QGuiApplication::platformName());
  UserPrompts& prompts = headless ? static_cast<UserPrompts&>(consolePrompts) : windowPrompts;
  SystemTickSource ticks;
  MainController controller(form, state, prompts, ticks);

  const MainController::StartupResult started = controller.Form_Load();
  if (!started.ok) {
    // A window that is never shown cannot show its log.
    std::fprintf(stderr, "%s\n", started.message.toLocal8Bit().constData());
    if (started.needsErrorBox && !headless) prompts.ShowErrorBox(kErrorBoxTitle, started.message);
    return 1;
  }
  form.show();
  return app.exec();
}

}  // namespace karuvel
