// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The officer list's context menu: the officers as a table (CSV) and back,
// one officer to a file and back, saving the shown officer into another
// slot, and filling the form from the backup. Every write asks the backup
// question first and goes through the slot write of a save; nothing is
// written without the user's say. The menu adds no control to the window:
// it opens on the officer list with a right click, the Menu key or
// Shift+F10, and its shortcuts work anywhere in the window.

#include "app/ProgramState.h"
#include "table/TableFiles.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QAction;
class QMenu;

namespace karuvel {

struct TableText;

class frmMain;
class MessageLog;
class OfficerEditor;
class UserPrompts;

class OfficerListMenu : public QObject {
  Q_OBJECT

 public:
  // `prompts` is read at each command (start-up watches it for a while);
  // `reload` is the reload command, run after a table was written.
  OfficerListMenu(frmMain& form, ProgramState& state, UserPrompts* const& prompts, MessageLog& log,
                  OfficerEditor& editor, std::function<void()> reload);
  ~OfficerListMenu() override;

  QMenu* menu() const { return menu_; }

  void ExportAllOfficers();
  void ExportTickedOfficers();
  void ImportTable();
  void ExportShownOfficer();
  void ImportOfficerFile();
  void SaveIntoAnotherSlot();
  void RestoreFromBackup();
  // A name file adopted (NameFileAdoption), then the lists read again.
  void ChooseNameFile();

  // The data file's path, or an empty text with the message logged.
  QString DataFilePath();
  // The slots of the new officers ticked in the reference list, in its order.
  std::vector<int> TickedSlots() const;
  // The import of a table already read, from its report on; `source` names
  // it in the report and the log.
  void ImportTableText(const TableText& text, const QString& source);
  // One officer of a table into the form, as from a one-officer file;
  // `sourceFile` is that file's path, empty for text from elsewhere.
  void ReadOfficerIntoForm(const TableText& text, const QString& source,
                           const QString& sourceFile = {});
  // 別の枠に保存 into `target` (1-150), without the list to pick from.
  void SaveIntoSlot(int target);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction* AddCommand(const QString& text, const QKeySequence& keys,
                      void (OfficerListMenu::*command)());
  void ShowMenuAtCurrentLine();
  // Runs a command, turning an unexpected failure into a log line.
  void Guarded(void (OfficerListMenu::*command)());
  // The selected slot (1-150), or 0 with the message logged.
  int SelectedSlot();
  // The backup question and copy, as F9 does; false when it failed (logged).
  bool BackUpFirst();
  void ExportSlots(const std::vector<int>& slotNumbers, const QString& suggestedName);
  // A table file chosen in the dialog titled `title` and read into `bytes`;
  // its path, or an empty text when cancelled or unreadable (logged).
  QString ChooseAndReadTable(const QString& title, QByteArray& bytes);
  // A slot selected and a form whose record was read; false when not (logged).
  bool FormTakesAnOfficer();
  // What saving the form into another slot starts from; false when it failed (logged).
  bool ReadBeforeSavingElsewhere(int& shown, QString& dataPath, std::vector<RecordBytes>& records);
  void SaveFormIntoSlot(int shown, const QString& dataPath, const std::vector<RecordBytes>& records,
                        int target);
  // The program's files beside the data file at `dataPath` (none when it
  // is empty) and in the configuration's folder.
  std::vector<OwnFile> OwnFiles(const QString& dataPath) const;
  // Whether a table may be written at `tablePath`: none of `ownFiles`, and
  // a file the user may not write only when the user agrees to replace it
  // (`readOnly`). False with the reason logged, or when the user said no.
  bool MayExportTo(const QString& tablePath, const std::vector<OwnFile>& ownFiles,
                   ReadOnlyTarget& readOnly);

  frmMain& form_;
  ProgramState& state_;
  UserPrompts* const& prompts_;
  MessageLog& log_;
  OfficerEditor& editor_;
  std::function<void()> reload_;
  QMenu* menu_ = nullptr;
};

}  // namespace karuvel
