// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line, read before any application object exists: --help and
// --version answer without a display, a wrong option is refused in one line,
// and Qt's own options (-platform, -style, ...) pass on to QApplication.
//
// Adding an option: a row in kOptions (CommandLine.cpp), a field here that
// ParseCommandLine fills, and, for a mode that needs no window, an Action
// with its row in kHeadlessCommands (AppMain.cpp), which runs it on Qt Core
// alone, before and without the window's library.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace karuvel {

// The exit status of a command line that cannot be used.
constexpr int kCommandLineExitStatus = 2;

// What a command that needs no window says: its lines for stdout and stderr.
struct CommandOutput {
  QByteArray outBytes;  // for stdout, before `out`: a table written there
  QStringList out;      // for stdout
  QStringList err;      // for stderr
};

struct CommandLine {
  enum class Action {
    OpenWindow,  // the editor's window
    Print,       // write `text` to stdout and exit 0 (--help, --version)
    Refuse,      // write `text`, one line, to stderr and exit kCommandLineExitStatus
    ExportTable,  // --export-csv: the officers to `tableFile`, no window
    ImportTable,  // --import-csv: `tableFile` into the data file, no window
    InstallNameFile,  // --install-name-file: `nameFile` as the name file, no window
    History,      // --history: the journal's entries (of `historySlot`), no window
    Undo,         // --undo: takes the newest journalled write back, no window
  };
  Action action = Action::OpenWindow;
  QString text;
  QString tableFile;
  QString nameFile;
  QString dataFolder;  // --data-folder; empty: the one San11.ini names
  bool dryRun = false;
  int historySlot = 0;  // --slot; 0: every slot
  // Qt's -platform option was given: the user chose the platform plugin.
  bool platformGiven = false;
};

// `arguments` as in argv, the program's name first. Pure: no application
// object, no environment, no file.
CommandLine ParseCommandLine(const QStringList& arguments);

// The window has somewhere to appear: DISPLAY or WAYLAND_DISPLAY is set, or
// the platform was chosen (QT_QPA_PLATFORM, -platform) and Qt decides.
bool DisplayReachable(const CommandLine& command, const QString& display,
                      const QString& waylandDisplay, const QString& qpaPlatform);

// The one line the program says when it has no display.
QString NoDisplayLine();

}  // namespace karuvel
