// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainController.h"

#include "app/OfficerClipboard.h"
#include "app/DataFileWatch.h"
#include "app/HistoryCommands.h"
#include "app/OfficerListMenu.h"
#include "app/ProgramFiles.h"
#include "app/SaveLog.h"
#include "app/SlotWrites.h"
#include "app/TimeCount.h"
#include "app/frmMain.h"
#include "datafile/RecordLayout.h"
#include "editor/MessageLog.h"
#include "editor/OfficerEditor.h"
#include "platform/TickSource.h"
#include "platform/UserPrompts.h"
#include "text/Numeric.h"
#include "widgets/ListBox.h"
#include "widgets/TextBox.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>

namespace karuvel {

namespace {

// Watches what the user was shown during start-up, so that a failure nobody
// has seen yet gets its box, and a cancelled dialog ends start-up quietly.
class WatchingPrompts final : public UserPrompts {
 public:
  // Keeps only a reference, so `inner` has to outlive this object.
  explicit WatchingPrompts(UserPrompts& inner) : inner_(inner) {}

  void ShowErrorBox(const QString& title, const QString& text) override {
    ++errorBoxes;
    // The text is kept so that Form_Load can leave out of the unseen lines what a box has already
    // said.
    boxTexts.append(text);
    inner_.ShowErrorBox(title, text);
  }
  bool AskYesNo(const QString& title, const QString& text) override {
    return inner_.AskYesNo(title, text);
  }
  QString ShowOpenFileDialog(const QString& title, const QString& filterDescription,
                             const QString& fileName, const OpenFilePlaces& places = {}) override {
    QString path = inner_.ShowOpenFileDialog(title, filterDescription, fileName, places);
    // An empty path stands for a cancelled dialog; Form_Load then asks for no further error box.
    if (path.isEmpty()) ++cancelledDialogs;
    return path;
  }

  FirstStartChoice ShowFirstStart(const FirstStartPage& page) override {
    FirstStartChoice choice = inner_.ShowFirstStart(page);
    if (choice.dataFile.isEmpty()) ++cancelledDialogs;
    return choice;
  }
  QString ChooseNameFile(const QString& title, const QString& folder) override {
    return inner_.ChooseNameFile(title, folder);
  }
  QString ChooseTableFile(const QString& title, const QString& folder,
                          const QString& suggestedName, bool forSaving) override {
    return inner_.ChooseTableFile(title, folder, suggestedName, forSaving);
  }
  bool ShowReport(const QString& title, const QString& question, const QStringList& lines,
                  bool canGoOn) override {
    return inner_.ShowReport(title, question, lines, canGoOn);
  }
  int PickFromList(const QString& title, const QString& label, const QStringList& entries,
                   int current) override {
    return inner_.PickFromList(title, label, entries, current);
  }
  ChangedSlotAnswer AskChangedSlot(const QString& title, const QString& text,
                                   const QStringList& lines) override {
    return inner_.AskChangedSlot(title, text, lines);
  }
  std::optional<HistoryChoice> ShowHistory(const QString& title, const QStringList& shownSlot,
                                           const QStringList& all) override {
    return inner_.ShowHistory(title, shownSlot, all);
  }

  // Form_Load asks for an error box of its own only when this and cancelledDialogs are both still
  // 0.
  int errorBoxes = 0;
  QStringList boxTexts;
  int cancelledDialogs = 0;

 private:
  UserPrompts& inner_;
};

// Used only when a failed start put nothing in a box and left no line in the log.
const QString kStartupFailedMessage = QStringLiteral("起動できませんでした(x_x)");
const QString kNoLineSelectedMessage = QStringLiteral("保存先の武将が選択されていません(x_x)");

}  // namespace

// editor_ is given *log_, so log_ has to be declared before editor_ in the class: members are
// initialised in declaration order, whatever the order written here. prompts_ is a pointer because
// Form_Load swaps it for a while.
MainController::MainController(frmMain& form, ProgramState& state, UserPrompts& prompts,
                               TickSource& ticks)
    : form_(form),
      state_(state),
      prompts_(&prompts),
      ticks_(ticks),
      log_(std::make_unique<MessageLog>(*form.lstMsg, state.Failures, state.PendingNotices)),
      editor_(std::make_unique<OfficerEditor>(form, state.RecordBuffer, state.Failures, *log_)) {
  connect(form_.lstBusyo, &ListBox::selectionChanged, this, &MainController::lstBusyo_Click);
  connect(form_.Command1, &QPushButton::clicked, this, &MainController::Command1_Click);
  connect(form_.Command4, &QPushButton::clicked, this, &MainController::Command4_Click);
  connect(form_.Command2, &QPushButton::clicked, this, &MainController::Command2_Click);
  connect(&form_, &frmMain::functionKeyReleased, this, &MainController::Form_KeyUp);
  // table_ comes before clipboard_ and history_, which are both built from it. The callback lets
  // the menu ask for the same full reload as the button.
  table_ = std::make_unique<OfficerListMenu>(form_, state_, prompts_, *log_, *editor_,
                                             [this] { Command4_Click(); });
  clipboard_ = std::make_unique<OfficerClipboard>(form_, state_, *log_, *table_);
  history_ = std::make_unique<HistoryCommands>(form_, state_, prompts_, *log_, *table_->menu(),
                                               [this] { Command4_Click(); });
  // Both lambdas read state_ when they are called, so they follow the data folder held at that
  // moment. With no data file found, the first gives an empty string.
  watch_ = std::make_unique<DataFileWatch>(
      [this] { return FindDataFile(state_.DataFolder).value_or(QString()); },
      [this] { return JournalFolderOf(state_); }, *log_);
}

MainController::~MainController() = default;

// Only records the failure. The caller has to call ShowLastError afterwards to bring it into the
// log.
void MainController::ReportUnexpected(const std::exception& e) {
  state_.Failures.Fail(QString::fromUtf8(e.what()));
}

// Fills the lists and selects the first line, or gathers everything a failed start has to say into
// the result. A standard exception counts as a failure and does not leave this method.
MainController::StartupResult MainController::Form_Load() {
  WatchingPrompts watching(*prompts_);
  // Declared after `watching`, so it is destroyed first: prompts_ points at the real prompts again
  // before the wrapper goes, on every way out.
  QScopedValueRollback<UserPrompts*> watchStartup(prompts_, &watching);

  StartupResult result;
  bool failed = false;
  try {
    FillCombo();
    // The order matters: the lists are read only once GetDataFolder has succeeded, since || stops
    // at the first failure.
    failed = GetDataFolder(state_, *prompts_) != 0 || LoadOfficerData(0, 0) != 0;
    // The selection signal leads to lstBusyo_Click, which loads slot 1. A failure there is logged
    // by that handler and does not make start-up fail.
    if (!failed) form_.lstBusyo->setCurrentRow(0);
  } catch (const std::exception& e) {
    ReportUnexpected(e);
    failed = true;
  }
  if (!failed) {
    log_->FlushNotices();
    watch_->Settle();
    result.ok = true;
    return result;
  }

  // The window is never shown, so its log reaches nobody: hand its lines on,
  // with what the boxes said that the log does not.
  QStringList unseen = log_->ShowLastError();
  // For example, with log lines A and B and a box that said A, only B stays unseen: message
  // becomes A and B, unseenMessage just B.
  unseen.removeAll(QString());
  for (const QString& text : watching.boxTexts) unseen.removeAll(text);
  if (unseen.isEmpty() && watching.boxTexts.isEmpty()) unseen.append(kStartupFailedMessage);
  result.message = (watching.boxTexts + unseen).join(QLatin1Char('\n'));
  result.unseenMessage = unseen.join(QLatin1Char('\n'));
  // A box already shown, or a dialog the user cancelled, is enough to end without another box,
  // even if unseen lines remain.
  result.needsErrorBox = watching.errorBoxes == 0 && watching.cancelledDialogs == 0;
  return result;
}

void MainController::FillCombo() {
  // The list is never shown: its entries go in when it is first built.
  form_.Combo1[0].whenMade([](QComboBox& combo) {
    for (const char* entry : {"平凡", "猛将", "識者", "策士", "将軍", "万能"}) {
      combo.insertItem(combo.count(), QString::fromUtf8(entry));
    }
  });
}

// Mode 1 loads slot `index`, counted from 1, into the editor; mode 0 refreshes both lists and
// ignores `index`; other modes do nothing and return 0. Returns -1 on failure and leaves it to the
// caller to show the error.
int16_t MainController::LoadOfficerData(int16_t mode, int16_t index) {
  if (mode == 1) {
    if (ReadOfficerRecord(state_, *prompts_, index) != 0) return -1;
    if (IsUsedRecord(state_.RecordBuffer)) {
      editor_->ShowRecord(state_.RecordBuffer);
    } else {
      editor_->ResetForEmptySlot();
    }
    return 0;
  }
  if (mode != 0) return 0;

  std::vector<SlotListing> listing;
  // Read before either list is touched, so a failed read leaves what is on screen as it was.
  if (ReadSlotListing(state_, *prompts_, listing) != 0) return -1;
  QStringList entries;
  const int16_t filled = FillNameList(state_, *prompts_, entries);
  QStringList lines;
  QStringList slotEntries;
  for (const SlotListing& slot : listing) {
    lines.append(slot.line);
    slotEntries.append(slot.entry);
  }

  // Lists that would be filled with what they hold keep their entries, their
  // scroll position and their selection; only the ticks go, as with new
  // entries.
  if (filled == 0 && form_.lstBusyo->holds(lines) && form_.lstB_No->holds(entries + slotEntries)) {
    form_.lstB_No->untickAll();
    // The selection has not moved, so no signal reloads the record; Command4_Click calls the
    // handler itself in this case.
    return 0;
  }

  // Clearing reports row -1 to the selection handler: not a line to load.
  QScopedValueRollback<bool> rebuilding(listsRebuilding_, true);
  // The flag goes back on every way out, the failure below and exceptions included, so later
  // selections load again.
  form_.lstBusyo->clear();
  form_.lstB_No->clear();
  // These entries come before the slot entries, the same order the comparison above relies on.
  form_.lstB_No->addEntries(entries);
  // A failed FillNameList is reported only here, after its entries have gone in; lstBusyo then
  // stays empty.
  if (filled != 0) return -1;
  form_.lstBusyo->addEntries(lines);
  form_.lstB_No->addEntries(slotEntries);
  return 0;
}

// Runs on the selection signal, and is also called directly to reload a line that is already
// current.
void MainController::lstBusyo_Click(int row) {
  if (listsRebuilding_ || row < 0) return;
  try {
    // Rows count from 0 and slots from 1: row 4 loads slot 5. A failed load leaves the counter
    // label and the time count as they were.
    const int n = row + 1;
    if (LoadOfficerData(1, int16_t(n)) != 0) {
      log_->ShowLastError();
      return;
    }
    form_.lblBusyoCnt->setText(FormatThreeDigits(n) + QStringLiteral("/") +
                               QString::number(kSlotCount));
    // Each loaded line restarts the clock, so the time reported on saving runs from the load.
    if (state_.TimeCountMode) state_.TimeCountStart = ticks_.Now();
  } catch (const std::exception& e) {
    ReportUnexpected(e);
    log_->ShowLastError();
  }
}

// Takes the record from the editor, writes it to the slot of the selected line and logs the
// result, with the time taken if time counting is on.
void MainController::Command1_Click() {
  try {
    const std::optional<RecordBytes> record = editor_->RecordToSave(state_.RecordBuffer);
    if (!record) {
      log_->ShowLastError();
      return;
    }
    // The write below is handed state_ rather than the record, so the buffer has to be updated
    // first. It holds the edited record even when no line turns out to be selected.
    state_.RecordBuffer = *record;
    const int row = form_.lstBusyo->currentRow();
    if (row < 0) {
      state_.Failures.LastErrorMessage = kNoLineSelectedMessage;
      log_->ShowLastError();
      return;
    }
    QStringList notices;
    const AskedWrite asked = WriteAsking(
        *prompts_, form_.windowTitle(),
        [&](bool overwrite, WriteOutcome& outcome) {
          return WriteOfficerRecord(state_, int16_t(row + 1), overwrite, &outcome);
        },
        notices);
    // Logged before the answer is looked at, so the notices appear whether the write went through,
    // failed or was given up.
    if (!notices.isEmpty()) log_->Append(notices);
    if (asked == AskedWrite::Reload) {
      // Called directly because the row is already current. It replaces the edits with the slot's
      // content and, in time counting, restarts the clock.
      lstBusyo_Click(row);
      log_->Append(QStringLiteral("%1番目の枠を読み込み直しました。保存はしていません").arg(row + 1));
      return;
    }
    if (asked == AskedWrite::Cancelled) {
      log_->Append(QStringLiteral("保存をやめました。データファイルは変わっていません"));
      return;
    }
    if (asked != AskedWrite::Written) {
      log_->ShowLastError();
      return;
    }
    // The names as they were saved.
    const QString familyName = FamilyName(state_.RecordBuffer);
    const QString givenName = GivenName(state_.RecordBuffer);
    if (!state_.TimeCountMode) {
      log_->Append(SaveLogLine(familyName, givenName));
      return;
    }
    // One reading ends this interval and starts the next, so no time falls between them: with a
    // start of 1000 and a save at 61000, 60000 ticks are reported and the next count starts at
    // 61000.
    const uint32_t now = ticks_.Now();
    const QString timeText = TimeTextBetween(state_.TimeCountStart, now);
    QString comment;
    TimeCountComment(timeText, comment);
    log_->Append(SaveLogLine(familyName, givenName, timeText, comment));
    // Reached only after a successful write; a cancelled or failed save leaves the clock running
    // from the earlier start.
    state_.TimeCountStart = now;
  } catch (const std::exception& e) {
    ReportUnexpected(e);
    log_->ShowLastError();
  }
}

// Rereads the lists and then the record of the selected line. The menu and history callbacks end
// up here too.
void MainController::Command4_Click() {
  try {
    // Taken before the reload, because rebuilding the lists clears the selection.
    int row = form_.lstBusyo->currentRow();
    if (LoadOfficerData(0, 0) != 0) {
      log_->ShowLastError();
      return;
    }
    log_->FlushNotices();
    watch_->Settle();
    // With no line selected, line 0 is read so that the record buffer and the
    // selection agree again.
    if (row < 0 || row >= form_.lstBusyo->count()) row = 0;
    // If the lists were left alone, the row is still current and setting it again would be no
    // change to signal, so the handler is called directly. After a rebuild nothing is selected,
    // and setting the row brings the handler in through the signal.
    if (form_.lstBusyo->currentRow() == row) {
      lstBusyo_Click(row);
    } else {
      form_.lstBusyo->setCurrentRow(row);
    }
  } catch (const std::exception& e) {
    ReportUnexpected(e);
    log_->ShowLastError();
  }
}

void MainController::Command2_Click() {
  try {
    QStringList lines;
    if (BackupDataFile(state_, *prompts_, form_.windowTitle(), lines) != 0) {
      log_->ShowLastError();
      return;
    }
    // The lines from the backup are logged only on success; a failure shows the last error
    // instead.
    log_->Append(lines);
  } catch (const std::exception& e) {
    ReportUnexpected(e);
    log_->ShowLastError();
  }
}

// The keys run the same handlers as the buttons, so both ways share their error handling. Other
// keys are ignored.
void MainController::Form_KeyUp(int keyCode) {
  switch (keyCode) {
    case kKeyCodeF1:
      Command1_Click();
      break;
    case kKeyCodeF5:
      Command4_Click();
      break;
    case kKeyCodeF9:
      Command2_Click();
      break;
    case kKeyCodeF12:
      ToggleTimeCountMode();
      break;
    default:
      break;
  }
}

void MainController::ToggleTimeCountMode() {
  if (!state_.TimeCountMode) {
    state_.TimeCountMode = true;
    log_->Append(kTimeCountOnMessage);
    // Gives a save made before any other line is loaded a start to measure from. Switching off
    // leaves the old value, which is overwritten here next time.
    state_.TimeCountStart = ticks_.Now();
  } else {
    state_.TimeCountMode = false;
    log_->Append(kTimeCountOffMessage);
  }
}

}  // namespace karuvel
