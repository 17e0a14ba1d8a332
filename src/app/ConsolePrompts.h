#pragma once
// The prompts of a program that runs where nobody can see a window (the
// offscreen and minimal platforms): every box becomes a line on stderr, a
// question is answered No and the open-file dialog is cancelled, so a failed
// start-up ends with its message instead of waiting for a click.

#include "platform/UserPrompts.h"

#include <QString>

namespace karuvel {

class ConsolePrompts final : public UserPrompts {
 public:
  // True on a platform that shows no window to anybody.
  static bool PlatformIsHeadless(const QString& platformName);

  void ShowErrorBox(const QString& title, const QString& text) override;
  bool AskYesNo(const QString& title, const QString& text) override;
  QString ShowOpenFileDialog(const QString& title, const QString& filterDescription,
                             const QString& fileName, const OpenFilePlaces& places = {}) override;
  QString ChooseTableFile(const QString& title, const QString& folder,
                          const QString& suggestedName, bool forSaving) override;
  // Writes the report to stderr; nothing goes on without a display.
  bool ShowReport(const QString& title, const QString& question, const QStringList& lines,
                  bool canGoOn) override;
  int PickFromList(const QString& title, const QString& label, const QStringList& entries,
                   int current) override;
};

}  // namespace karuvel
