// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowMain.h"

#include "app/AppMain.h"
#include "app/Captions.h"
#include "app/ConsolePrompts.h"
#include "app/MainController.h"
#include "app/ProgramState.h"
#include "app/QtJapanese.h"
#include "app/frmMain.h"
#include "config/ConfigFolder.h"
#include "platform/FileSystem.h"
#include "platform/EventLoop.h"
#include "platform/FontConfiguration.h"
#include "platform/TickSource.h"
#include "platform/widgets/QtUserPrompts.h"
#include "widgets/ListBox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <cstdio>

namespace karuvel {

namespace {

void WriteTo(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

// A bundle carries the IPA Gothic faces beside its San11.ini template, for a
// system that has neither of them.
void AddBundledFaces(const char* argv0) {
  if (QFontDatabase::hasFamily(QStringLiteral("IPAGothic")) &&
      QFontDatabase::hasFamily(QStringLiteral("IPAPGothic"))) {
    return;
  }
  QString error;
  const std::optional<QString> programFolder = ProgramFolderPath(argv0, &error);
  if (!programFolder) return;
  const QDir fonts(QFileInfo(ConfigTemplatePath(*programFolder)).dir().filePath(QStringLiteral("fonts")));
  for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name)) {
    QFontDatabase::addApplicationFont(fonts.filePath(name));
  }
}

}  // namespace

int RunWindow(int argc, char** argv) {
  // Before the application object: fontconfig reads its configuration once,
  // and the event loop is chosen.
  UseLeanFontConfiguration();
  UseQtEventLoop();
  QApplication app(argc, argv);
  QString untranslated;
  if (!InstallQtJapanese(&untranslated)) WriteTo(stderr, untranslated + u'\n');
  if (BuiltConfigPlacement() == ConfigPlacement::UserConfigFolder) AddBundledFaces(argv[0]);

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
  if (headless) {
    // Nobody sees the log either: its lines so far go to stderr.
    for (int row = 0; row < form.lstMsg->count(); ++row) {
      WriteTo(stderr, form.lstMsg->entryText(row) + u'\n');
    }
    consolePrompts.ShowStarted(state.DataFolder);
  }
  return app.exec();
}

}  // namespace karuvel
