// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OfficerListMenu.h"

#include "app/NameFileAdoption.h"
#include "app/OwnFiles.h"
#include "app/ProgramFiles.h"
#include "app/SaveLog.h"
#include "app/SlotWrites.h"
#include "app/frmMain.h"
#include "datafile/Backup.h"
#include "datafile/DataFile.h"
#include "datafile/RecordLayout.h"
#include "editor/MessageLog.h"
#include "editor/OfficerEditor.h"
#include "journal/SlotImages.h"
#include "platform/FileSystem.h"
#include "platform/UserPrompts.h"
#include "table/TableFiles.h"
#include "table/TableText.h"
#include "text/Numeric.h"
#include "widgets/ListBox.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <exception>

namespace karuvel {

namespace {

// Carries officers between the data file, CSV tables, the backup file and the editor form, with
// one method behind each menu action. An action runs through Guarded, and its command checks what
// it needs first, stopping with a logged message when something is absent. Reading one officer
// from a file and restoring from the backup change just the form, while the table import and the
// save into another slot write the data file. Those two writes keep one order: the user's consent,
// BackUpFirst, WriteAsking, then the log and the shared state. A failure's text goes into
// state_.Failures before log_.ShowLastError() is called. Slots count from 1, but list rows and the
// record vector count from 0.
const QString kTableFileName = QStringLiteral("MakeData.csv");

QString FileName(const QString& path) { return QFileInfo(path).fileName(); }

QString SlotText(int slot) { return FormatThreeDigits(slot); }

QString OfficerName(const RecordBytes& record) { return FamilyName(record) + GivenName(record); }

// "003 山田太郎", or "006 (空き)" for an empty slot.
QString SlotEntry(int slot, const RecordBytes& record) {
  return SlotText(slot) + u' ' +
         (IsUsedRecord(record) ? OfficerName(record) : QStringLiteral("(空き)"));
}

// The first empty slot after `shown`, going round to slot 1; `shown` when
// every slot is used.
int FirstEmptySlotAfter(const std::vector<RecordBytes>& records, int shown) {
  // The steps stop one short of a full round, so the shown slot itself is not tested.
  for (int step = 1; step < kSlotCount; ++step) {
    // With 150 slots and slot 149 shown, step 1 gives 148 + 1 = 149, so slot 150; step 2 gives 150
    // % 150 = 0, so slot 1.
    const int slot = (shown - 1 + step) % kSlotCount + 1;
    if (!IsUsedRecord(records[size_t(slot - 1)])) return slot;
  }
  // Reached as well when the shown slot is the one empty slot left.
  return shown;
}

}  // namespace

// The menu and its actions get the window as parent, so Qt deletes them with it. The order of the
// AddCommand calls is the order of the lines in the menu.
OfficerListMenu::OfficerListMenu(frmMain& form, ProgramState& state, UserPrompts* const& prompts,
                                 MessageLog& log, OfficerEditor& editor,
                                 std::function<void()> reload)
    : form_(form),
      state_(state),
      prompts_(prompts),
      log_(log),
      editor_(editor),
      reload_(std::move(reload)),
      menu_(new QMenu(&form)) {
  menu_->setObjectName(QStringLiteral("lstBusyoMenu"));
  AddCommand(QStringLiteral("全武将を表(CSV)に書き出す..."), QKeySequence(Qt::CTRL | Qt::Key_E),
             &OfficerListMenu::ExportAllOfficers);
  AddCommand(QStringLiteral("チェックした武将を表(CSV)に書き出す..."),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
             &OfficerListMenu::ExportTickedOfficers);
  AddCommand(QStringLiteral("表(CSV)から読み込む..."), QKeySequence(Qt::CTRL | Qt::Key_I),
             &OfficerListMenu::ImportTable);
  menu_->addSeparator();
  AddCommand(QStringLiteral("表示中の武将をファイルに書き出す..."),
             QKeySequence(Qt::CTRL | Qt::Key_D), &OfficerListMenu::ExportShownOfficer);
  AddCommand(QStringLiteral("ファイルから武将をフォームに読み込む..."),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), &OfficerListMenu::ImportOfficerFile);
  menu_->addSeparator();
  AddCommand(QStringLiteral("別の枠に保存..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
             &OfficerListMenu::SaveIntoAnotherSlot);
  AddCommand(QStringLiteral("バックアップからフォームに戻す"), QKeySequence(Qt::CTRL | Qt::Key_B),
             &OfficerListMenu::RestoreFromBackup);
  menu_->addSeparator();
  AddCommand(QStringLiteral("名前ファイルを選ぶ..."),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), &OfficerListMenu::ChooseNameFile);

  // With this policy the list emits customContextMenuRequested on a right click, instead of
  // handling the menu event itself.
  form_.lstBusyo->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(form_.lstBusyo, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { menu_->popup(form_.lstBusyo->viewport()->mapToGlobal(at)); });
  // Key presses go to the list, not to this object, so the Menu key and Shift+F10 have to be
  // caught by a filter.
  form_.lstBusyo->installEventFilter(this);
}

// There is no menu to delete here, as it belongs to the window. The connections name this object
// as their context, so Qt drops them when it goes, and an action that outlives it calls nothing.
OfficerListMenu::~OfficerListMenu() = default;

// Makes one action for both the menu line and the shortcut, so that the two take the same path
// through Guarded.
QAction* OfficerListMenu::AddCommand(const QString& text, const QKeySequence& keys,
                                     void (OfficerListMenu::*command)()) {
  auto* action = new QAction(text, &form_);
  action->setShortcut(keys);
  action->setShortcutContext(Qt::WindowShortcut);
  // Some platforms hide shortcuts in context menus unless an action asks for them to be shown.
  action->setShortcutVisibleInContextMenu(true);
  connect(action, &QAction::triggered, this, [this, command] { Guarded(command); });
  // On the window too, so that the shortcut works wherever the focus is.
  form_.addAction(action);
  menu_->addAction(action);
  return action;
}

bool OfficerListMenu::eventFilter(QObject* watched, QEvent* event) {
  // The event type is tested before the cast below, which is valid for key events alone.
  if (watched == form_.lstBusyo && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The modifiers must be Shift and nothing else, so Ctrl+Shift+F10 is left to the list.
    const bool shiftF10 = key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier;
    if (shiftF10 || key->key() == Qt::Key_Menu) {
      ShowMenuAtCurrentLine();
      // True ends the event here, so the list does not act on the same key press.
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void OfficerListMenu::ShowMenuAtCurrentLine() {
  ListBox* list = form_.lstBusyo;
  QRect line = list->entryRect(list->currentRow());
  // Without a valid line rectangle, as when no line is current, the menu opens at the list's top
  // left corner: the bottom left of a 1 by 1 rectangle at (0, 0) is (0, 0) again.
  if (!line.isValid()) line = QRect(QPoint(0, 0), QSize(1, 1));
  menu_->popup(list->viewport()->mapToGlobal(line.bottomLeft()));
}

// Qt does not support exceptions leaving a slot, so a standard exception ends here as a failure in
// the log. What a command had done before the throw is not undone.
void OfficerListMenu::Guarded(void (OfficerListMenu::*command)()) {
  try {
    (this->*command)();
  } catch (const std::exception& e) {
    state_.Failures.Fail(QString::fromUtf8(e.what()));
    log_.ShowLastError();
  }
}

QString OfficerListMenu::DataFilePath() {
  // FindDataFileOrSay has already put the message in state_.Failures, so it is just shown here.
  if (const std::optional<QString> path = FindDataFileOrSay(state_)) return *path;
  log_.ShowLastError();
  return {};
}

int OfficerListMenu::SelectedSlot() {
  const int row = form_.lstBusyo->currentRow();
  // Row 0 is slot 1 and row 149 is slot 150. A negative row means that no line is current, and 0
  // is free to say so because no slot has that number.
  if (row >= 0) return row + 1;
  state_.Failures.LastErrorMessage = QStringLiteral("武将が選択されていません(x_x)");
  log_.ShowLastError();
  return 0;
}

bool OfficerListMenu::BackUpFirst() {
  QStringList lines;
  // A user who declines to overwrite an existing backup also gives 0 here: the old backup stays
  // and the caller goes on to write. A failed copy, or a data file that is not found, gives
  // another value and stops the caller.
  if (BackupDataFile(state_, *prompts_, form_.windowTitle(), lines) != 0) {
    log_.ShowLastError();
    return false;
  }
  log_.Append(lines);
  return true;
}

// ---------------------------------------------------------------------------
// The table

void OfficerListMenu::ExportSlots(const std::vector<int>& slotNumbers,
                                  const QString& suggestedName) {
  const QString dataPath = DataFilePath();
  if (dataPath.isEmpty()) return;
  const QString tablePath = prompts_->ChooseTableFile(QStringLiteral("表(CSV)に書き出す"),
                                                      state_.DataFolder, suggestedName, true);
  if (tablePath.isEmpty()) return;
  // The same list serves the check in MayExportTo and the export itself, so both refuse the same
  // files.
  const std::vector<OwnFile> ownFiles = OwnFiles(dataPath);
  ReadOnlyTarget readOnly = ReadOnlyTarget::Refuse;
  if (!MayExportTo(tablePath, ownFiles, readOnly)) return;
  if (ExportTable(dataPath, slotNumbers, tablePath, state_.Failures, ownFiles, readOnly) != 0) {
    log_.ShowLastError();
    return;
  }
  // An empty list stands for every slot, so the log gives the full slot count then, not 0.
  const size_t count = slotNumbers.empty() ? size_t(kSlotCount) : slotNumbers.size();
  log_.Append(QStringLiteral("表に書き出しました : %1 (%2枠)").arg(FileName(tablePath)).arg(count));
}

std::vector<OwnFile> OfficerListMenu::OwnFiles(const QString& dataPath) const {
  std::vector<OwnFile> files = ConfigOwnFiles(state_.ProgramFolder);
  if (!dataPath.isEmpty()) {
    const std::vector<OwnFile> data = DataFileAndBackup(dataPath);
    // The data file and its backup go in front of the configuration's files.
    files.insert(files.begin(), data.begin(), data.end());
  }
  return files;
}

bool OfficerListMenu::MayExportTo(const QString& tablePath, const std::vector<OwnFile>& ownFiles,
                                  ReadOnlyTarget& readOnly) {
  // This comes before the read-only question, so that the user is not asked about a file that
  // would be refused anyway.
  if (RefuseTableOverOwnFiles(tablePath, ownFiles, state_.Failures) != 0) {
    log_.ShowLastError();
    return false;
  }
  // Set before the early return, so a writable file leaves here with Refuse, whatever the caller
  // passed in. Replace is given just after the user's yes.
  readOnly = ReadOnlyTarget::Refuse;
  if (!IsReadOnlyFile(tablePath)) return true;
  if (!prompts_->AskYesNo(form_.windowTitle(),
                          QStringLiteral("%1は書き込みが許可されていないファイルです。"
                                         "表で置き換えますが、よろしいですか")
                              .arg(FileName(tablePath)))) {
    log_.Append(QStringLiteral("書き出しをやめました : ") + FileName(tablePath));
    return false;
  }
  readOnly = ReadOnlyTarget::Replace;
  return true;
}

// The empty list is what ExportSlots takes as all slots.
void OfficerListMenu::ExportAllOfficers() { ExportSlots({}, kTableFileName); }

std::vector<int> OfficerListMenu::TickedSlots() const {
  // The new officers of the file are the entries 850-999 of the reference list.
  std::vector<int> slotNumbers;
  CheckListBox* list = form_.lstB_No;
  for (int row = 0; row < list->count(); ++row) {
    if (!list->isTicked(row)) continue;
    // An entry's text begins with the three-digit officer number. Text that is not a number
    // becomes slot 0, which the check below drops, as it drops a ticked officer who has no slot in
    // the file.
    const std::optional<int32_t> number = TextToInt32(list->entryText(row).left(3));
    const int slot = number ? SlotOfOfficerNumber(*number) : 0;
    if (IsSlotNumber(slot)) slotNumbers.push_back(slot);
  }
  return slotNumbers;
}

void OfficerListMenu::ExportTickedOfficers() {
  const std::vector<int> slotNumbers = TickedSlots();
  // This must stop here: handed on to ExportSlots, an empty list would export every slot.
  if (slotNumbers.empty()) {
    state_.Failures.LastErrorMessage =
        QStringLiteral("書き出す新武将(%1～%2)にチェックが付いていません(x_x)")
            .arg(kFirstNewOfficer)
            .arg(kLastNewOfficer);
    log_.ShowLastError();
    return;
  }
  ExportSlots(slotNumbers, kTableFileName);
}

void OfficerListMenu::ImportTable() {
  // Looked for before the dialog opens, so that the user does not choose a table for nothing.
  // ImportTableText finds the path again for itself, as it is also called with text that came from
  // no file.
  const QString dataPath = DataFilePath();
  if (dataPath.isEmpty()) return;
  QByteArray bytes;
  const QString tablePath = ChooseAndReadTable(QStringLiteral("表(CSV)から読み込む"), bytes);
  if (!tablePath.isEmpty()) ImportTableText(ReadTableText(bytes), FileName(tablePath));
}

QString OfficerListMenu::ChooseAndReadTable(const QString& title, QByteArray& bytes) {
  const QString tablePath =
      prompts_->ChooseTableFile(title, state_.DataFolder, QString(), false);
  // Cancelling is not a failure and logs nothing. An unreadable file gives the same empty path
  // after its message, so a caller needs one test for both.
  if (tablePath.isEmpty()) return {};
  if (ReadTableFile(tablePath, bytes, state_.Failures) != 0) {
    log_.ShowLastError();
    return {};
  }
  return tablePath;
}

// Works in stages: plan the changes, show the report, get the user's consent, back up, write,
// reload. Every return before the write leaves the data file as it was.
void OfficerListMenu::ImportTableText(const TableText& text, const QString& source) {
  const QString dataPath = DataFilePath();
  if (dataPath.isEmpty()) return;
  TableImport plan;
  if (PlanTextImport(dataPath, text, plan, state_.Failures) != 0) {
    log_.ShowLastError();
    return;
  }
  const QString title = QStringLiteral("表(CSV)から読み込む : ") + source;
  // Planning can succeed as a call and still find that the text is no officer table. That case
  // arrives in plan.fileError and gets a report box as well as the log line.
  if (!plan.fileError.isEmpty()) {
    prompts_->ShowReport(title, QStringLiteral("武将の表として読めません。何も書き込みません。"),
                         {plan.fileError}, false);
    state_.Failures.LastErrorMessage = source + QStringLiteral("を読み込めませんでした : ") +
                                       plan.fileError + QStringLiteral("(x_x)");
    log_.ShowLastError();
    return;
  }
  const QStringList report = TableImportReport(plan);
  // The report is shown even when there is nothing to write, since it can tell the user why. The
  // last argument false makes it a notice; with true, below, the answer decides.
  if (plan.changes.empty()) {
    prompts_->ShowReport(title, QStringLiteral("書き込む武将はいません。何も書き込みません。"),
                         report, false);
    log_.Append(QStringLiteral("表から書き込む武将はいませんでした : ") + source);
    return;
  }
  const QString question = QStringLiteral(
                               "次のとおり%1人をデータファイルに書き込みます。よろしいですか。"
                               "書き込んだ後、一覧と表示中の武将を読み込み直します。")
                               .arg(plan.changes.size());
  if (!prompts_->ShowReport(title, question, report, true)) {
    log_.Append(QStringLiteral("表の読み込みをやめました : ") + source);
    return;
  }
  // The backup comes after the user's consent and before the first write, so a declined import
  // leaves the old backup alone and a failed copy stops the import.
  if (!BackUpFirst()) return;

  // Kept outside the lambda, which fills it by reference, because the log lines and the reload
  // below depend on it.
  std::vector<int> written;
  QStringList notices;
  const AskedWrite asked = WriteAsking(
      *prompts_, title,
      [&](bool overwrite, WriteOutcome& outcome) {
        // A new request is built on each call, so that overwriteChanged follows what WriteAsking
        // passes in for that attempt.
        WriteRequest request = JournalledRequest(state_, QStringLiteral("表の読み込み"));
        request.overwriteChanged = overwrite;
        return WriteTableChanges(dataPath, plan.changes, request, state_.Failures, written,
                                 outcome);
      },
      notices);
  if (!notices.isEmpty()) log_.Append(notices);
  log_.Append(WrittenChangeLines(plan.changes, written));
  // Both answers leave the data file alone, but Reload also reads the file again, which replaces
  // what the list shows.
  if (asked == AskedWrite::Reload || asked == AskedWrite::Cancelled) {
    log_.Append(QStringLiteral("表の武将は書き込んでいません。データファイルは元のままです"));
    if (asked == AskedWrite::Reload) reload_();
    return;
  }
  if (asked != AskedWrite::Written) {
    log_.ShowLastError();
    log_.Append(QStringLiteral("表の武将は書き込んでいません。データファイルは元のままです"));
  } else {
    log_.Append(
        QStringLiteral("表から読み込みました : %1 (%2人を保存)").arg(source).arg(written.size()));
  }
  // The reload depends on the slots reported as written, not on the result, so an import that
  // stored nothing does not disturb the form.
  if (!written.empty()) reload_();
}

// ---------------------------------------------------------------------------
// One officer

void OfficerListMenu::ExportShownOfficer() {
  const int slot = SelectedSlot();
  if (slot == 0) return;
  // What a save would write: the same checks, the same fields.
  const std::optional<RecordBytes> saved = editor_.RecordToSave(state_.RecordBuffer);
  if (!saved) {
    log_.ShowLastError();
    return;
  }
  const RecordBytes& record = *saved;
  const QString tablePath =
      prompts_->ChooseTableFile(QStringLiteral("武将をファイルに書き出す"), state_.DataFolder,
                                OfficerName(record) + QStringLiteral(".csv"), true);
  if (tablePath.isEmpty()) return;
  // The data file's name is the program's also while no file is there.
  const QString dataPath =
      state_.DataFolder.isEmpty()
          ? QString()
          : FindDataFile(state_.DataFolder).value_or(JoinPath(state_.DataFolder, kDataFileName));
  ReadOnlyTarget readOnly = ReadOnlyTarget::Refuse;
  // Without a data folder the path is empty, and the check then covers the configuration's files
  // alone.
  if (!MayExportTo(tablePath, OwnFiles(dataPath), readOnly)) return;
  // The officer is written from memory under the selected slot's number, so this works even when
  // the data file cannot be found.
  if (WriteTableFile(tablePath, ExportOfficerTable({{slot, record}}), state_.Failures, readOnly) !=
      0) {
    log_.ShowLastError();
    return;
  }
  log_.Append(QStringLiteral("武将を書き出しました : %1 (%2)")
                  .arg(OfficerName(record), FileName(tablePath)));
}

void OfficerListMenu::ImportOfficerFile() {
  // Asked before the dialog, so that no file is chosen in vain. ReadOfficerIntoForm asks again
  // because it can be called without passing through here.
  if (!FormTakesAnOfficer()) return;
  QByteArray bytes;
  const QString tablePath = ChooseAndReadTable(QStringLiteral("ファイルから武将を読み込む"), bytes);
  if (!tablePath.isEmpty()) {
    ReadOfficerIntoForm(ReadTableText(bytes), FileName(tablePath), tablePath);
  }
}

bool OfficerListMenu::FormTakesAnOfficer() {
  if (SelectedSlot() == 0) return false;
  // The officer's fields are read against state_.RecordBuffer, so a buffer left invalid by a
  // failed read cannot serve as their base.
  if (state_.RecordBufferValid) return true;
  state_.Failures.LastErrorMessage =
      QStringLiteral("読み込んだ武将データがないため、フォームに読み込めません(x_x)");
  log_.ShowLastError();
  return false;
}

void OfficerListMenu::ReadOfficerIntoForm(const TableText& text, const QString& source,
                                          const QString& sourceFile) {
  if (!FormTakesAnOfficer()) return;
  const OfficerFileRead read = ReadOfficerFile(text, state_.RecordBuffer);
  const QStringList report = OfficerFileReport(read);
  // One refused field refuses the whole officer, so the form is not left with a mixture of two.
  if (!read.fileError.isEmpty() || !read.officer.refused.empty()) {
    prompts_->ShowReport(QStringLiteral("ファイルから武将を読み込む : ") + source,
                         QStringLiteral("この武将はフォームの決まりに合わないため読み込みません。"),
                         report, false);
    state_.Failures.LastErrorMessage = source + QStringLiteral("の武将を読み込みませんでした(x_x)");
    log_.ShowLastError();
    return;
  }
  // The form shows the officer; the slot changes only when the user saves.
  editor_.ShowRecord(read.officer.record);
  QStringList lines{
      QStringLiteral(
          "ファイルから読み込みました : %1 (%2)。保存するまでデータファイルは変わりません")
          .arg(OfficerName(read.officer.record), source)};
  lines.append(report);
  // Back into its own slot from beside its own data file, the numbers name
  // whom they named.
  const bool ownSlot =
      !sourceFile.isEmpty() && read.sourceSlot == SelectedSlot() &&
      QFileInfo(sourceFile).absolutePath() == QFileInfo(state_.DataFolder).absoluteFilePath();
  // If slot 12's own file lies beside the data file and slot 12 is selected, the line is left out.
  // With slot 13 selected, the same file gets the line if the officer has such relations.
  const QString relations =
      ownSlot ? QString()
              : NewOfficerRelationsLine(OfficerName(read.officer.record), read.newOfficerRelations);
  if (!relations.isEmpty()) lines.append(relations);
  log_.Append(lines);
}

// Checks the form before touching the disk, then reads every slot. The three outputs are for use
// after true alone; records[0] is slot 1.
bool OfficerListMenu::ReadBeforeSavingElsewhere(int& shown, QString& dataPath,
                                                std::vector<RecordBytes>& records) {
  shown = SelectedSlot();
  if (shown == 0) return false;
  if (editor_.ValidateInput() != 0) {
    log_.ShowLastError();
    return false;
  }
  dataPath = DataFilePath();
  if (dataPath.isEmpty()) return false;
  if (ReadAllSlots(dataPath, records, state_.Failures) != 0) {
    log_.ShowLastError();
    return false;
  }
  return true;
}

void OfficerListMenu::SaveIntoAnotherSlot() {
  int shown = 0;
  QString dataPath;
  std::vector<RecordBytes> records;
  if (!ReadBeforeSavingElsewhere(shown, dataPath, records)) return;
  QStringList entries;
  // The entries come from the file as it is now, so they can differ from names typed into the form
  // but not yet saved.
  for (int n = 1; n <= kSlotCount; ++n) entries.append(SlotEntry(n, records[size_t(n - 1)]));
  // The dialog counts rows from 0, so the proposed slot goes in less one and the picked row comes
  // back plus one: slot 7 is row 6.
  const int picked = prompts_->PickFromList(QStringLiteral("別の枠に保存"),
                                            QStringLiteral("保存先の枠を選んでください"), entries,
                                            FirstEmptySlotAfter(records, shown) - 1);
  // A negative row means that the user cancelled, which needs no message.
  if (picked < 0 || picked >= kSlotCount) return;
  SaveFormIntoSlot(shown, dataPath, records, picked + 1);
}

void OfficerListMenu::SaveIntoSlot(int target) {
  int shown = 0;
  QString dataPath;
  std::vector<RecordBytes> records;
  // The target is tested first, because SaveFormIntoSlot uses target - 1 as an index. A number
  // outside the slots returns at once, with no message.
  if (!IsSlotNumber(target) || !ReadBeforeSavingElsewhere(shown, dataPath, records)) return;
  SaveFormIntoSlot(shown, dataPath, records, target);
}

void OfficerListMenu::SaveFormIntoSlot(int shown, const QString& dataPath,
                                       const std::vector<RecordBytes>& records, int target) {
  const OfficerFields fields = editor_.ControlFields();
  // This image, read before any question was put, has three uses: it decides whether to ask about
  // overwriting, it is the base the form's fields are laid over, and it tells the write what the
  // slot is expected to hold.
  const RecordBytes& readAs = records[size_t(target - 1)];
  if (IsUsedRecord(readAs) &&
      !prompts_->AskYesNo(form_.windowTitle(),
                          QStringLiteral("%1番目の枠の「%2」に上書きしますが、よろしいですか")
                              .arg(target)
                              .arg(OfficerName(readAs)))) {
    return;
  }
  // The slot's own bytes stay; the form's fields go over them.
  const std::optional<RecordBytes> saved = editor_.RecordToSave(readAs);
  if (!saved) {
    log_.ShowLastError();
    return;
  }
  const RecordBytes& record = *saved;
  if (!BackUpFirst()) return;
  QStringList notices;
  const AskedWrite asked = WriteAsking(
      *prompts_, form_.windowTitle(),
      [&](bool overwrite, WriteOutcome& outcome) {
        WriteRequest request = JournalledRequest(state_, QStringLiteral("別の枠に保存"));
        request.overwriteChanged = overwrite;
        // Passing the slot as read next to the new record lets the write notice that another
        // program changed the slot in the meantime.
        return WriteSlotImages(dataPath, {{target, readAs, record}}, request, state_.Failures,
                               outcome);
      },
      notices);
  if (!notices.isEmpty()) log_.Append(notices);
  if (asked == AskedWrite::Reload) {
    // The user chose the file's present contents over this save, so the reload ends the command
    // without a saved line in the log.
    reload_();
    return;
  }
  if (asked == AskedWrite::Cancelled) return;
  if (asked != AskedWrite::Written) {
    log_.ShowLastError();
    return;
  }
  // After a save into the shown slot, both copies must match the file. With the old RecordAsRead,
  // the next save would take this one for another program's change. For any other target they
  // still describe the shown slot and stay.
  if (target == shown) {
    state_.RecordBuffer = record;
    state_.RecordAsRead = record;
  }
  QStringList lines{SaveLogLine(FamilyName(record), GivenName(record)) +
                    QStringLiteral(" (%1番目の枠)").arg(target)};
  if (target != shown) {
    const QString relations = NewOfficerRelationsLine(
        QStringLiteral("%1番目の枠の%2").arg(target).arg(OfficerName(record)),
        NewOfficerRelations(fields));
    if (!relations.isEmpty()) lines.append(relations);
  }
  log_.Append(lines);
}

void OfficerListMenu::RestoreFromBackup() {
  const int slot = SelectedSlot();
  if (slot == 0) return;
  const BackupTarget backup = FindBackupTarget(state_.DataFolder);
  if (!backup.exists) {
    state_.Failures.LastErrorMessage = QStringLiteral("バックアップファイル(%1)がありません(x_x)")
                                           .arg(kBackupPrefix + kDataFileName);
    log_.ShowLastError();
    return;
  }
  QString error;
  const std::optional<int64_t> length = FileLength(backup.path, &error);
  if (!length) {
    state_.Failures.Fail(QStringLiteral("バックアップファイルを読み込めませんでした : ") + error);
    log_.ShowLastError();
    return;
  }
  // Slot n ends after the header and n records. For slot 3 the file must hold the header and three
  // records; with just two, this message names the length instead of a failed read.
  if (*length < qint64(kHeaderSize) + qint64(slot) * kRecordSize) {
    state_.Failures.LastErrorMessage =
        QStringLiteral("%1が短いため(%2 バイト)、%3番目の枠がありません(x_x)")
            .arg(FileName(backup.path))
            .arg(*length)
            .arg(slot);
    log_.ShowLastError();
    return;
  }
  // Read into a local record, so that a failure or an empty slot leaves state_.RecordBuffer and
  // the form as they were.
  RecordBytes record{};
  if (ReadSlot(backup.path, int16_t(slot), record, state_.Failures) != 0) {
    log_.ShowLastError();
    return;
  }
  // Showing an empty slot would blank the form, so it is refused instead.
  if (!IsUsedRecord(record)) {
    state_.Failures.LastErrorMessage =
        QStringLiteral("バックアップの%1番目の枠は空きです。フォームはそのままです(x_x)").arg(slot);
    log_.ShowLastError();
    return;
  }
  // RecordAsRead is not set from the backup, because a later save must still be compared with what
  // the data file held.
  editor_.ShowRecord(record);
  log_.Append(
      QStringLiteral(
          "バックアップから戻しました : %1 (%2番目の枠)。保存するまでデータファイルは変わりません")
          .arg(OfficerName(record))
          .arg(slot));
}

void OfficerListMenu::ChooseNameFile() {
  QStringList lines;
  const bool installed = ChooseAndAdoptNameFile(state_, *prompts_, lines);
  if (!lines.isEmpty()) log_.Append(lines);
  // Tested apart from `installed`, so that a failure is told whatever the adoption returned.
  if (!state_.Failures.LastErrorMessage.isEmpty() ||
      !state_.Failures.LastFailureDescription.isEmpty()) {
    log_.ShowLastError();
  }
  // Last, so that the adoption's own lines stand in the log ahead of what the reload adds.
  if (installed) reload_();
}

}  // namespace karuvel
