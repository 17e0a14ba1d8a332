// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OfficerClipboard.h"

#include "app/OfficerListMenu.h"
#include "app/frmMain.h"
#include "datafile/DataFile.h"
#include "datafile/RecordLayout.h"
#include "editor/MessageLog.h"
#include "table/OfficerTable.h"
#include "table/TableFiles.h"
#include "table/TableText.h"
#include "widgets/ListBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <exception>

namespace karuvel {

namespace {

// Moves officers between the list and the clipboard, drags and table files. Copying and dragging
// both read the records from the data file, not from the form, and offer them as text and CSV.
// Pasted and dropped text meets in ReadPastedTable and a dropped file goes to OpenTableFile; both
// hand over to the list menu, which reads one officer into the form or imports a table. The
// constructor puts an event filter on the window and the list's viewport, which starts drags and
// queues drops. Commands, drags and drops run through Guarded.
const QString kCsvFormat = QStringLiteral("text/csv");
const QString kClipboardText = QStringLiteral("クリップボードの文字");
const QString kDroppedText = QStringLiteral("ドロップした文字");

QString OfficerName(const RecordBytes& record) { return FamilyName(record) + GivenName(record); }

// The table's rows as a spreadsheet's clipboard holds cells, and as CSV.
std::unique_ptr<QMimeData> TableMimeData(const QList<QStringList>& rows) {
  auto data = std::make_unique<QMimeData>();
  data->setText(WriteDelimitedText(rows, u'\t'));
  data->setData(kCsvFormat, WriteDelimitedText(rows, u',').toUtf8());
  return data;
}

// The process id ties the tag to this running program: process 4120 dragging slot 7 writes
// "4120/7", which a second running copy does not take as its own.
QByteArray DraggedOfficerTag(int slot) {
  return QByteArray::number(QCoreApplication::applicationPid()) + '/' + QByteArray::number(slot);
}

// The slot of an officer dragged from this program's list, or 0.
int DraggedSlot(const QMimeData& data) {
  const QList<QByteArray> parts = data.data(kDraggedOfficerFormat).split('/');
  // Data without the format is empty and splits into one part, so it ends here too. With 0, Drop
  // goes on to look for files and text.
  if (parts.size() != 2 || parts[0] != QByteArray::number(QCoreApplication::applicationPid()))
    return 0;
  const int slot = parts[1].toInt();
  return IsSlotNumber(slot) ? slot : 0;
}

// The text a paste reads: the plain text, or the CSV where there is none.
QString PastedText(const QMimeData& data) {
  if (data.hasText()) return data.text();
  if (data.hasFormat(kCsvFormat))
    return DecodeTableBytes(data.data(kCsvFormat)).text.value_or(QString());
  return {};
}

// Both types may be cast to QDragMoveEvent in eventFilter, because Qt derives QDragEnterEvent from
// it.
bool IsDragEvent(const QEvent* event) {
  return event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove;
}

}  // namespace

OfficerClipboard::OfficerClipboard(frmMain& form, ProgramState& state, MessageLog& log,
                                   OfficerListMenu& menu)
    : form_(form), state_(state), log_(log), menu_(menu) {
  QAction* copy = AddListCommand(QStringLiteral("武将をコピー"), QKeySequence(Qt::CTRL | Qt::Key_C),
                                 &OfficerClipboard::CopyOfficers);
  QAction* paste =
      AddListCommand(QStringLiteral("武将を貼り付け"), QKeySequence(Qt::CTRL | Qt::Key_V),
                     &OfficerClipboard::PasteOfficers);
  QMenu* entries = menu_.menu();
  // In an empty menu this is null, and Qt then appends the entries instead of inserting them
  // before one.
  QAction* first = entries->actions().value(0);
  entries->insertActions(first, {copy, paste});
  entries->insertSeparator(first);

  // The boxes take no drops: what is dropped on them reaches the window.
  form_.setAcceptDrops(true);
  form_.installEventFilter(this);
  form_.lstBusyo->viewport()->setAcceptDrops(true);
  form_.lstBusyo->viewport()->installEventFilter(this);
}

OfficerClipboard::~OfficerClipboard() = default;

QAction* OfficerClipboard::AddListCommand(const QString& text, const QKeySequence& keys,
                                          void (OfficerClipboard::*command)()) {
  auto* action = new QAction(text, form_.lstBusyo);
  action->setShortcut(keys);
  // The keys work only while the list has the focus, so Ctrl+C and Ctrl+V in a text box keep their
  // usual meaning.
  action->setShortcutContext(Qt::WidgetShortcut);
  action->setShortcutVisibleInContextMenu(true);
  connect(action, &QAction::triggered, this,
          [this, command] { Guarded([=, this] { (this->*command)(); }); });
  form_.lstBusyo->addAction(action);
  return action;
}

// Qt does not support exceptions passing through its event loop, so they are caught here and shown
// as an ordinary failure.
void OfficerClipboard::Guarded(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    state_.Failures.Fail(QString::fromUtf8(e.what()));
    log_.ShowLastError();
  }
}

void OfficerClipboard::Refuse(const QString& message) {
  state_.Failures.LastErrorMessage = message;
  log_.ShowLastError();
}

void OfficerClipboard::CopyOfficers() {
  // Ticked slots win over the current row, which counts only when nothing is ticked.
  std::vector<int> slotNumbers = menu_.TickedSlots();
  if (slotNumbers.empty()) {
    const int row = form_.lstBusyo->currentRow();
    if (row < 0) return Refuse(QStringLiteral("武将が選択されていません(x_x)"));
    slotNumbers.push_back(row + 1);
  }
  const QString dataPath = menu_.DataFilePath();
  if (dataPath.isEmpty()) return;
  std::vector<RecordBytes> records;
  if (ReadAllSlots(dataPath, records, state_.Failures) != 0) {
    log_.ShowLastError();
    return;
  }
  std::vector<SlotRecord> chosen;
  // Slots count from 1 and records from 0: slot 7 is records[6].
  for (const int slot : slotNumbers) chosen.push_back({slot, records[size_t(slot - 1)]});
  const RecordBytes& first = chosen.front().record;
  // Only a lone empty slot is refused. Among several chosen slots the empty ones are copied along.
  if (chosen.size() == 1 && !IsUsedRecord(first)) {
    return Refuse(QStringLiteral("%1番目の枠は空きです。コピーする武将がいません(x_x)")
                      .arg(chosen.front().slot));
  }
  // The clipboard takes ownership of the data, hence the release().
  QApplication::clipboard()->setMimeData(TableMimeData(OfficerTableRows(chosen)).release());
  const QString who = IsUsedRecord(first)
                          ? OfficerName(first)
                          : QStringLiteral("%1番目の枠(空き)").arg(chosen.front().slot);
  // With three slots chosen, the message names the first and counts the other 2.
  log_.Append(
      chosen.size() == 1
          ? QStringLiteral("武将をコピーしました : %1").arg(who)
          : QStringLiteral("武将をコピーしました : %1 ほか%2枠").arg(who).arg(chosen.size() - 1));
}

void OfficerClipboard::PasteOfficers() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  const QString text = data != nullptr ? PastedText(*data) : QString();
  if (text.trimmed().isEmpty()) {
    return Refuse(QStringLiteral(
        "クリップボードに文字がありません。武将の表の行をコピーしてから貼り付けてください(x_x)"));
  }
  ReadPastedTable(text, kClipboardText);
}

void OfficerClipboard::ReadPastedTable(const QString& text, const QString& source) {
  const TableText table = ReadPastedText(text);
  const OfficerRowCount count = CountOfficerRows(table);
  QString refusal = count.fileError;
  if (refusal.isEmpty() && count.officerRows == 0) refusal = QStringLiteral("武将の行がありません");
  // One row without a slot number can go into the form, but several have no place to go. A table
  // where just some rows have a number passes here and goes to ImportTableText.
  if (refusal.isEmpty() && count.rowsWithSlot == 0 && count.officerRows > 1) {
    refusal = QStringLiteral(
                  "枠の番号がない行が%1行あります。2人以上を貼り付けるときは、"
                  "どの行にも枠の番号を入れてください")
                  .arg(count.officerRows);
  }
  if (!refusal.isEmpty()) {
    return Refuse(source + QStringLiteral("を貼り付けられませんでした : ") + refusal +
                  QStringLiteral("(x_x)"));
  }
  // A single row with a slot number is imported too, unlike in OpenTableFile, where one officer
  // goes into the form with or without a number.
  if (count.rowsWithSlot > 0) {
    menu_.ImportTableText(table, source);
  } else {
    menu_.ReadOfficerIntoForm(table, source);
  }
}

void OfficerClipboard::OpenTableFile(const QString& path) {
  QByteArray bytes;
  if (ReadTableFile(path, bytes, state_.Failures) != 0) {
    log_.ShowLastError();
    return;
  }
  // One officer goes into the form, as a one-officer file; more rows are a
  // table to import.
  const TableText table = ReadTableText(bytes);
  const QString name = QFileInfo(path).fileName();
  const OfficerRowCount count = CountOfficerRows(table);
  // A table with a file error also goes to ImportTableText, even with one row.
  if (count.fileError.isEmpty() && count.officerRows == 1) {
    menu_.ReadOfficerIntoForm(table, name, path);
  } else {
    menu_.ImportTableText(table, name);
  }
}

void OfficerClipboard::Drop(const QMimeData& data, int listRow) {
  // Must be tested first: DragData also attaches text and usually a file, so a later test would
  // take the program's own officer for a table to read.
  if (const int slot = DraggedSlot(data)) {
    if (listRow < 0) {
      return Refuse(QStringLiteral("武将は一覧の枠の行の上にドロップしてください(x_x)"));
    }
    if (listRow + 1 == slot) return;
    // The drop runs after the drag has ended, so the dragged officer must still be the current row
    // before anything is saved.
    if (form_.lstBusyo->currentRow() + 1 != slot) {
      return Refuse(
          QStringLiteral("ドラッグした武将がフォームに表示されていないため、保存しません(x_x)"));
    }
    menu_.SaveIntoSlot(listRow + 1);
    return;
  }
  // Files go before text, because a drag can carry both, as those from DragData do.
  if (data.hasUrls()) {
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1) {
      return Refuse(
          QStringLiteral(
              "ファイルは1つずつドロップしてください(%1個ありました)。何も変えていません(x_x)")
              .arg(urls.size()));
    }
    if (!urls.front().isLocalFile()) {
      return Refuse(
          QStringLiteral("%1はこのコンピューターのファイルではないため読み込めません(x_x)")
              .arg(urls.front().toDisplayString()));
    }
    OpenTableFile(urls.front().toLocalFile());
    return;
  }
  const QString text = PastedText(data);
  if (!text.trimmed().isEmpty()) {
    ReadPastedTable(text, kDroppedText);
    return;
  }
  Refuse(QStringLiteral(
      "ドロップできるのは武将の表(CSV)のファイル1つか、表の行の文字です。何も変えていません(x_x)"));
}

std::unique_ptr<QMimeData> OfficerClipboard::DragData(int slot) {
  const QString dataPath = menu_.DataFilePath();
  if (dataPath.isEmpty() || !IsSlotNumber(slot)) return nullptr;
  std::vector<RecordBytes> records;
  if (ReadAllSlots(dataPath, records, state_.Failures) != 0) {
    log_.ShowLastError();
    return nullptr;
  }
  const RecordBytes& record = records[size_t(slot - 1)];
  // An empty slot gives no data, and StartDrag then starts nothing.
  if (!IsUsedRecord(record)) return nullptr;
  const std::vector<SlotRecord> officer{{slot, record}};
  std::unique_ptr<QMimeData> data = TableMimeData(OfficerTableRows(officer));
  data->setData(kDraggedOfficerFormat, DraggedOfficerTag(slot));
  // The one-officer file, for a file manager or a chat; it lives until the
  // program ends.
  if (!dragFolder_) dragFolder_ = std::make_unique<QTemporaryDir>();
  if (dragFolder_->isValid()) {
    QString name = OfficerName(record);
    // A slash in the name would otherwise be read as a folder in the path.
    name.replace(u'/', u'_');
    // The slot is padded to three digits: slot 7 gives a name starting with "007_".
    const QString path =
        QDir(dragFolder_->path())
            .filePath(QStringLiteral("%1_%2.csv").arg(slot, 3, 10, QChar(u'0')).arg(name));
    // The file is an extra: if writing it fails, this separate state keeps the failure out of the
    // program's own and the drag goes on without a file.
    FailureState quiet;
    if (WriteTableFile(path, ExportOfficerTable(officer), quiet) == 0)
      data->setUrls({QUrl::fromLocalFile(path)});
  }
  return data;
}

void OfficerClipboard::StartDrag(int slot) {
  std::unique_ptr<QMimeData> data = DragData(slot);
  if (!data) return;
  auto* drag = new QDrag(form_.lstBusyo);
  drag->setMimeData(data.release());
  // Does not return until the drag is over, while events go on being handled.
  drag->exec(Qt::CopyAction);
}

bool OfficerClipboard::TakesDrags(QObject* watched) const {
  return watched == &form_ || watched == form_.lstBusyo->viewport();
}

bool OfficerClipboard::eventFilter(QObject* watched, QEvent* event) {
  QWidget* viewport = form_.lstBusyo->viewport();
  if (watched == viewport) {
    if (event->type() == QEvent::MouseButtonPress) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // Another button, or a press below the last row, gives -1, and then no drag can start.
      pressedRow_ = mouse->button() == Qt::LeftButton
                        ? form_.lstBusyo->indexAt(mouse->position().toPoint()).row()
                        : -1;
      pressedAt_ = mouse->position().toPoint();
    } else if (event->type() == QEvent::MouseButtonRelease) {
      pressedRow_ = -1;
    } else if (event->type() == QEvent::MouseMove && pressedRow_ >= 0) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // The button may have been let go where the list did not see it; the remembered press is
      // then dropped.
      if (!(mouse->buttons() & Qt::LeftButton)) {
        pressedRow_ = -1;
        return false;
      }
      // The press chose the officer; moving on drags it, not the selection.
      if ((mouse->position().toPoint() - pressedAt_).manhattanLength() >=
          QApplication::startDragDistance()) {
        // Cleared before StartDrag, which blocks, so that moves after it do not start a second
        // drag. With a start distance of 10, moving 6 across and 5 down makes 11 and gets here.
        const int slot = pressedRow_ + 1;
        pressedRow_ = -1;
        Guarded([this, slot] { StartDrag(slot); });
      }
      // Moves below the start distance are swallowed too, so the selection stays on the pressed
      // row.
      return true;
    }
  }
  if (!TakesDrags(watched)) return QObject::eventFilter(watched, event);
  if (IsDragEvent(event)) {
    // Accepts whatever is dragged; Drop sorts it out later and explains a refusal in a message.
    static_cast<QDragMoveEvent*>(event)->acceptProposedAction();
    return true;
  }
  if (event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    // The window itself, and the space below the rows, give -1, for which Drop refuses a dragged
    // officer but still takes files and text.
    const int row =
        watched == viewport ? form_.lstBusyo->indexAt(drop->position().toPoint()).row() : -1;
    drop->acceptProposedAction();
    // The drag's source waits for the drop to end: the questions and the
    // write come after it.
    const std::shared_ptr<QMimeData> data = std::make_shared<QMimeData>();
    // The event's data belongs to the drag and may be gone when the queued call runs, so each
    // format is copied.
    for (const QString& format : drop->mimeData()->formats())
      data->setData(format, drop->mimeData()->data(format));
    // With this object as the context, Qt discards the queued call if the object is destroyed
    // first.
    QMetaObject::invokeMethod(
        this, [this, data, row] { Guarded([&] { Drop(*data, row); }); }, Qt::QueuedConnection);
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace karuvel
