// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The prompts of a program that runs where nobody can see a window (the
// offscreen and minimal platforms): every box becomes a line on stderr and a
// question is answered No, so a failed start-up ends with its message
// instead of waiting for a click. The open-file dialog takes its answer from
// a line of standard input when that is a pipe or a file (a script that
// starts the program says which data file to use); with nothing there, or
// on a terminal, it is cancelled.

#include "platform/UserPrompts.h"

#include <QString>

namespace karuvel {

class ConsolePrompts final : public UserPrompts {
 public:
  // True on a platform that shows no window to anybody.
  static bool PlatformIsHeadless(const QString& platformName);

  void ShowErrorBox(const QString& title, const QString& text) override;
  bool AskYesNo(const QString& title, const QString& text) override;
  // The line read is checked as the dialog's choice is (CheckedOpenFilePath);
  // a relative path counts from the current folder.
  QString ShowOpenFileDialog(const QString& title, const QString& filterDescription,
                             const QString& fileName, const OpenFilePlaces& places = {}) override;
  // The page as lines on stderr, then one line of standard input: empty
  // for the best find, its number, or a path (as the open-file dialog's
  // choice). A missing name file then takes a second line: a name file's
  // path, or empty (or nothing) to go on without names. Nothing piped
  // cancels.
  FirstStartChoice ShowFirstStart(const FirstStartPage& page) override;
  // A line of standard input names the file; nothing piped cancels.
  QString ChooseNameFile(const QString& title, const QString& folder) override;
  QString ChooseTableFile(const QString& title, const QString& folder,
                          const QString& suggestedName, bool forSaving) override;
  // Writes the report to stderr; nothing goes on without a display.
  bool ShowReport(const QString& title, const QString& question, const QStringList& lines,
                  bool canGoOn) override;
  int PickFromList(const QString& title, const QString& label, const QStringList& entries,
                   int current) override;
  // The question and its lines, then the cancel it gets.
  ChangedSlotAnswer AskChangedSlot(const QString& title, const QString& text,
                                   const QStringList& lines) override;

  // The line that says the start-up succeeded, and on which data folder, since
  // the window that would show it is seen by nobody.
  void ShowStarted(const QString& dataFolder);
};

}  // namespace karuvel
