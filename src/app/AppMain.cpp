// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppMain.h"

#include "app/CommandLine.h"
#include "app/NameFileAdoption.h"
#include "app/TableCli.h"
#include "config/ConfigFolder.h"
#include "platform/FileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <cstdio>

#ifndef KARUVEL_WINDOW_LIBRARY_FROM_PROGRAM
#error "KARUVEL_WINDOW_LIBRARY_FROM_PROGRAM must be defined by the build"
#endif

namespace karuvel {

namespace {

void WriteTo(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

QString EnvironmentText(const char* name) { return qEnvironmentVariable(name); }

}  // namespace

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

namespace {

// A command that needs no window: the exit status, its lines for stdout and
// stderr in `output`. `configFolder` holds San11.ini and the name file.
using HeadlessRun = int (*)(const CommandLine& command, const QString& configFolder,
                            CommandOutput& output);

struct HeadlessCommand {
  CommandLine::Action action;
  HeadlessRun run;
};

// The commands that run on Qt Core alone, without a display: one row each.
constexpr HeadlessCommand kHeadlessCommands[] = {
    {CommandLine::Action::ExportTable, RunTableCli},
    {CommandLine::Action::ImportTable, RunTableCli},
    {CommandLine::Action::InstallNameFile, RunNameFileCli},
    {CommandLine::Action::History, RunTableCli},
    {CommandLine::Action::Undo, RunTableCli},
};

// Given the data folder, a table command of the package needs no
// configuration, nor its folder (a portable one's is the program's own, and
// settling it makes nothing); the name file always goes where San11.ini says.
int RunHeadless(HeadlessRun run, const CommandLine& command, int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::optional<QString> configFolder = QString();
  if (command.dataFolder.isEmpty() || command.action == CommandLine::Action::InstallNameFile ||
      BuiltConfigPlacement() != ConfigPlacement::UserConfigFolder) {
    QString folderError;
    configFolder = SettleConfigFolder(argv[0], &folderError);
    if (!configFolder) {
      WriteTo(stderr, folderError + u'\n');
      return 1;
    }
  }
  CommandOutput output;
  const int status = run(command, *configFolder, output);
  if (!output.outBytes.isEmpty()) {
    std::fwrite(output.outBytes.constData(), 1, size_t(output.outBytes.size()), stdout);
    std::fflush(stdout);
  }
  for (const QString& line : output.out) WriteTo(stdout, line + u'\n');
  for (const QString& line : output.err) WriteTo(stderr, line + u'\n');
  return status;
}

// The window's code, from its place beside the program (or the package's
// library folder): its run, or nullptr with the reason in *error.
WindowEntry LoadWindow(const char* argv0, QString* error) {
  const std::optional<QString> programFolder = ProgramFolderPath(argv0, error);
  if (!programFolder) return nullptr;
  QLibrary library(QDir::cleanPath(
      QDir(*programFolder).filePath(QStringLiteral(KARUVEL_WINDOW_LIBRARY_FROM_PROGRAM))));
  library.setLoadHints(QLibrary::PreventUnloadHint);
  const auto entry = reinterpret_cast<WindowEntry>(library.resolve(kWindowEntryName));
  if (entry == nullptr) {
    *error =
        QStringLiteral("karuvel: ウィンドウの部品を読み込めません : %1").arg(library.errorString());
  }
  return entry;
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
    default:
      break;
  }
  for (const HeadlessCommand& headless : kHeadlessCommands) {
    if (headless.action == command.action) return RunHeadless(headless.run, command, argc, argv);
  }
  if (!DisplayReachable(command, EnvironmentText("DISPLAY"), EnvironmentText("WAYLAND_DISPLAY"),
                        EnvironmentText("QT_QPA_PLATFORM"))) {
    WriteTo(stderr, NoDisplayLine() + u'\n');
    return 1;
  }
  QString loadError;
  const WindowEntry runWindow = LoadWindow(argv[0], &loadError);
  if (runWindow == nullptr) {
    WriteTo(stderr, loadError + u'\n');
    return 1;
  }
  return runWindow(argc, argv);
}

}  // namespace karuvel
