// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HistoryCommands.h"

#include "app/ProgramFiles.h"
#include "app/SlotWrites.h"
#include "app/frmMain.h"
#include "editor/MessageLog.h"
#include "platform/UserPrompts.h"
#include "table/FieldChanges.h"
#include "widgets/ListBox.h"

#include <QAction>
#include <QMenu>
#include <exception>

namespace karuvel {

// Adds undo, redo and the history to the given menu and carries them out on the data file. Undo
// and Redo go straight to Run; ShowHistory lets the user pick an entry and hands its sequence to
// Run. Run finds the file, plans the step, offers the backup, writes, and calls `reload` after a
// successful write. Failures are kept in state_.Failures and shown through the log.
HistoryCommands::HistoryCommands(frmMain& form, ProgramState& state, UserPrompts* const& prompts,
                                 MessageLog& log, QMenu& menu, std::function<void()> reload)
    : form_(form), state_(state), prompts_(prompts), log_(log), reload_(std::move(reload)) {
  menu.addSeparator();
  AddCommand(menu, QStringLiteral("元に戻す"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z),
             &HistoryCommands::Undo);
  AddCommand(menu, QStringLiteral("やり直す"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Y),
             &HistoryCommands::Redo);
  AddCommand(menu, QStringLiteral("変更履歴..."), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_H),
             &HistoryCommands::ShowHistory);
}

HistoryCommands::~HistoryCommands() = default;

QAction* HistoryCommands::AddCommand(QMenu& menu, const QString& text, const QKeySequence& keys,
                                     void (HistoryCommands::*command)()) {
  auto* action = new QAction(text, &form_);
  action->setShortcut(keys);
  action->setShortcutContext(Qt::WindowShortcut);
  action->setShortcutVisibleInContextMenu(true);
  // An exception must not travel from a slot into Qt's event loop, so it becomes a logged failure
  // here. With `this` as the context the connection ends with this object, although the action
  // belongs to the form.
  connect(action, &QAction::triggered, this, [this, command] {
    try {
      (this->*command)();
    } catch (const std::exception& e) {
      state_.Failures.Fail(QString::fromUtf8(e.what()));
      log_.ShowLastError();
    }
  });
  form_.addAction(action);
  menu.addAction(action);
  return action;
}

QString HistoryCommands::DataFilePath() {
  if (const std::optional<QString> path = FindDataFileOrSay(state_)) return *path;
  log_.ShowLastError();
  return {};
}

void HistoryCommands::Undo() { Run(StepKind::Undo, 0); }

void HistoryCommands::Redo() { Run(StepKind::Redo, 0); }

void HistoryCommands::ShowHistory() {
  const QString dataPath = DataFilePath();
  if (dataPath.isEmpty()) return;
  JournalContents journal;
  QStringList notices;
  const int16_t read =
      ReadJournal(JournalFolderOf(state_), dataPath, journal, notices, state_.Failures);
  if (!notices.isEmpty()) log_.Append(notices);
  if (read != 0) {
    log_.ShowLastError();
    return;
  }
  // currentRow is -1 without a selection, which gives 0 and an empty slot list; row 0 is slot 1.
  const int shownSlot = form_.lstBusyo->currentRow() + 1;
  const std::vector<HistoryRow> slotRows =
      shownSlot > 0 ? HistoryRows(journal.entries, shownSlot) : std::vector<HistoryRow>{};
  const std::vector<HistoryRow> allRows = HistoryRows(journal.entries, 0);
  QStringList slotTexts;
  QStringList allTexts;
  for (const HistoryRow& row : slotRows) slotTexts.append(row.text);
  for (const HistoryRow& row : allRows) allTexts.append(row.text);
  // prompts_ refers to the owner's pointer, so the object it points to at this moment is asked.
  const std::optional<HistoryChoice> choice =
      prompts_->ShowHistory(QStringLiteral("変更履歴"), slotTexts, allTexts);
  if (!choice) return;
  const std::vector<HistoryRow>& rows = choice->allSlots ? allRows : slotRows;
  // The index counts within the list the user picked from, so the bound is that list's size.
  if (choice->index < 0 || size_t(choice->index) >= rows.size()) return;
  // The sequence is passed and not the row, because Run reads the journal anew.
  Run(StepKind::Restore, rows[size_t(choice->index)].sequence);
}

void HistoryCommands::Run(StepKind kind, uint64_t restoreSequence) {
  const QString dataPath = DataFilePath();
  if (dataPath.isEmpty()) return;
  PreparedStep prepared;
  int16_t result = PrepareHistoryStep(JournalFolderOf(state_), dataPath, kind, restoreSequence,
                                      prepared, state_.Failures);
  if (result == 0) {
    QStringList backupLines;
    if (BackupDataFile(state_, *prompts_, form_.windowTitle(), backupLines) != 0) {
      // This way out skips the line further down that logs the notices.
      if (!prepared.notices.isEmpty()) log_.Append(prepared.notices);
      log_.ShowLastError();
      return;
    }
    if (!backupLines.isEmpty()) log_.Append(backupLines);
    result = WriteHistoryStep(dataPath, prepared, state_.Failures);
  }
  // Logged after the write, which can add notices of its own.
  if (!prepared.notices.isEmpty()) log_.Append(prepared.notices);
  if (result != 0) {
    log_.ShowLastError();
    if (!prepared.refusal.isEmpty()) log_.Append(prepared.refusal);
    return;
  }
  log_.Append(HistoryStepDoneLine(prepared));
  // A refused or failed step has returned above, so the lists are read again just when the file
  // was written.
  reload_();
}

}  // namespace karuvel
