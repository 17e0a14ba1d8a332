#include "app/AppMain.h"

#include "app/CommandLine.h"
#include "app/ConsolePrompts.h"
#include "app/MainController.h"
#include "app/QtJapanese.h"
#include "app/TableCli.h"
#include "app/frmMain.h"
#include "config/ConfigFolder.h"
#include "platform/EventLoop.h"
#include "platform/FileSystem.h"
#include "platform/FontConfiguration.h"
#include "platform/TickSource.h"
#include "platform/widgets/QtUserPrompts.h"
#include "app/Captions.h"
#include "app/ProgramState.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>

namespace karuvel {

namespace {

void WriteTo(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

QString EnvironmentText(const char* name) { return qEnvironmentVariable(name); }

// The folder of "San11.ini" and the name file for this run (ConfigFolder);
// a system install's first start copies the packaged San11.ini there.
// nullopt with the reason in *error.
std::optional<QString> SettleConfigFolder(const char* argv0, QString* error) {
  const std::optional<QString> programFolder = ProgramFolderPath(argv0, error);
  if (!programFolder) return std::nullopt;
  const ConfigPlacement placement = BuiltConfigPlacement();
  const QString folder = ConfigFolder(placement, *programFolder);
  if (placement == ConfigPlacement::UserConfigFolder) {
    const QString problem = ProvideConfigFile(folder, ConfigTemplatePath(*programFolder));
    if (!problem.isEmpty()) {
      *error = problem;
      return std::nullopt;
    }
  }
  return folder;
}

int RunWindow(int argc, char** argv) {
  // Before the application object: fontconfig reads its configuration once,
  // and the event loop is chosen.
  UseLeanFontConfiguration();
  UseQtEventLoop();
  QApplication app(argc, argv);
  QString untranslated;
  if (!InstallQtJapanese(&untranslated)) WriteTo(stderr, untranslated + u'\n');

  ProgramState state;
  frmMain form;
  QtUserPrompts windowPrompts(&form);
  ConsolePrompts consolePrompts;
  const bool headless = ConsolePrompts::PlatformIsHeadless(QGuiApplication::platformName());
  UserPrompts& prompts = headless ? static_cast<UserPrompts&>(consolePrompts) : windowPrompts;
  QString folderError;
  const std::optional<QString> configFolder = SettleConfigFolder(argv[0], &folderError);
  if (!configFolder) {
    WriteTo(stderr, folderError + u'\n');
    if (!headless) prompts.ShowErrorBox(kErrorBoxTitle, folderError);
    return 1;
  }
  state.ProgramFolder = *configFolder;
  SystemTickSource ticks;
  MainController controller(form, state, prompts, ticks);

  const MainController::StartupResult started = controller.Form_Load();
  if (!started.ok) {
    // A window that is never shown cannot show its log. Without a display
    // the boxes were written on stderr already.
    const QString& text = headless ? started.unseenMessage : started.message;
    if (!text.isEmpty()) WriteTo(stderr, text + u'\n');
    if (started.needsErrorBox && !headless) prompts.ShowErrorBox(kErrorBoxTitle, started.message);
    return 1;
  }
  form.show();
  if (headless) consolePrompts.ShowStarted(state.DataFolder);
  return app.exec();
}

// --export-csv, --import-csv, --history and --undo need no display and show
// no window.
int RunTable(const CommandLine& command, int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QString folderError;
  const std::optional<QString> configFolder = SettleConfigFolder(argv[0], &folderError);
  if (!configFolder) {
    WriteTo(stderr, folderError + u'\n');
    return 1;
  }
  TableCliOutput output;
  const int status = RunTableCli(command, *configFolder, output);
  for (const QString& line : output.out) WriteTo(stdout, line + u'\n');
  for (const QString& line : output.err) WriteTo(stderr, line + u'\n');
  return status;
}

}  // namespace

int RunKaruvel(int argc, char** argv) {
  // What the command line asks is answered here, before any application
  // object exists, so that it works without a display.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const CommandLine command = ParseCommandLine(arguments);
  switch (command.action) {
    case CommandLine::Action::Print:
      WriteTo(stdout, command.text);
      return 0;
    case CommandLine::Action::Refuse:
      WriteTo(stderr, command.text + u'\n');
      return kCommandLineExitStatus;
    case CommandLine::Action::ExportTable:
    case CommandLine::Action::ImportTable:
    case CommandLine::Action::History:
    case CommandLine::Action::Undo:
      return RunTable(command, argc, argv);
    case CommandLine::Action::OpenWindow:
      break;
  }
  if (!DisplayReachable(command, EnvironmentText("DISPLAY"), EnvironmentText("WAYLAND_DISPLAY"),
                        EnvironmentText("QT_QPA_PLATFORM"))) {
    WriteTo(stderr, NoDisplayLine() + u'\n');
    return 1;
  }
  return RunWindow(argc, argv);
}

}  // namespace karuvel
