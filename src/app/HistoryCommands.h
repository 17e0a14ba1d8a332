// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's commands of the write journal: "元に戻す" (Ctrl+Alt+Z),
// "やり直す" (Ctrl+Alt+Y) and the history "変更履歴..." (Ctrl+Alt+H), in
// the officer list's menu and on the window, so that the keys work
// wherever the focus is; the text boxes keep Ctrl+Z and Ctrl+Y for their
// own text. Each write asks the backup question first, goes through the
// one write path and is journalled; the lists and the form are read again
// afterwards.

#include "app/HistorySteps.h"
#include "app/ProgramState.h"

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;

namespace karuvel {

class frmMain;
class MessageLog;
class UserPrompts;

class HistoryCommands : public QObject {
  Q_OBJECT

 public:
  HistoryCommands(frmMain& form, ProgramState& state, UserPrompts* const& prompts, MessageLog& log,
                  QMenu& menu, std::function<void()> reload);
  ~HistoryCommands() override;

  void Undo();
  void Redo();
  void ShowHistory();

 private:
  QAction* AddCommand(QMenu& menu, const QString& text, const QKeySequence& keys,
                      void (HistoryCommands::*command)());
  void Run(StepKind kind, uint64_t restoreSequence);
  QString DataFilePath();

  frmMain& form_;
  ProgramState& state_;
  UserPrompts* const& prompts_;
  MessageLog& log_;
  std::function<void()> reload_;
};

}  // namespace karuvel
