// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The spine of the program: start-up, the officer list and its selection,
// the save, reload and backup commands with their function keys, and the
// time-count mode. It owns nothing but the wiring; the window, the program
// state, the prompts and the tick source are handed in.

#include "app/ProgramState.h"

#include <QObject>
#include <QString>
#include <exception>
#include <memory>

namespace karuvel {

class frmMain;
class DataFileWatch;
class HistoryCommands;
class MessageLog;
class OfficerClipboard;
class OfficerEditor;
class OfficerListMenu;
class TickSource;
class UserPrompts;

class MainController : public QObject {
  Q_OBJECT

 public:
  MainController(frmMain& form, ProgramState& state, UserPrompts& prompts, TickSource& ticks);
  ~MainController() override;

  struct StartupResult {
    bool ok = false;
    // The texts of the boxes the failed start-up showed and its log lines:
    // what the user must be told.
    QString message;
    // The part of `message` no box has shown.
    QString unseenMessage;
    // No box has shown the failure yet, and the user did not cancel.
    bool needsErrorBox = false;
  };

  // The load handler: FillCombo, GetDataFolder, LoadOfficerData(0), line 0.
  StartupResult Form_Load();

  void FillCombo();
  int16_t LoadOfficerData(int16_t mode, int16_t index);

  // Commands.
  void Command1_Click();  // save
  void Command4_Click();  // reload
  void Command2_Click();  // backup
  void Form_KeyUp(int keyCode);
  void ToggleTimeCountMode();

  MessageLog& log() { return *log_; }
  OfficerEditor& editor() { return *editor_; }
  OfficerListMenu& table() { return *table_; }
  OfficerClipboard& clipboard() { return *clipboard_; }

 private:
  void lstBusyo_Click(int row);
  void ReportUnexpected(const std::exception& e);

  frmMain& form_;
  ProgramState& state_;
  UserPrompts* prompts_;  // start-up watches what it shows through a wrapper
  TickSource& ticks_;
  std::unique_ptr<MessageLog> log_;
  std::unique_ptr<OfficerEditor> editor_;
  std::unique_ptr<OfficerListMenu> table_;
  std::unique_ptr<OfficerClipboard> clipboard_;
  std::unique_ptr<HistoryCommands> history_;
  std::unique_ptr<DataFileWatch> watch_;
  bool listsRebuilding_ = false;
};

}  // namespace karuvel
