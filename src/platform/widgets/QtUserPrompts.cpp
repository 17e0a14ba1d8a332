// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/QtUserPrompts.h"

#include "platform/widgets/FirstStartDialog.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace karuvel {

namespace {

// A wildcard that matches `name` whatever the letter case of each letter,
// so the list stays right even where the file model compares exactly.
QString CaseBlindPattern(const QString& name) {
  // Each letter becomes a class of its two cases and other characters stay as they are, so
  // "Data.s11" gives "[Dd][Aa][Tt][Aa].[Ss]11". Wildcard characters in the name are not escaped
  // and would keep their meaning.
  QString pattern;
  for (const QChar c : name) {
    const QChar lower = c.toLower();
    const QChar upper = c.toUpper();
    if (lower == upper) {
      pattern += c;
    } else {
      pattern += u'[' + QString(upper) + QString(lower) + u']';
    }
  }
  return pattern;
}

// The file dialog's details as Japanese as its captions: sizes in bytes or
// kilobytes ("640 バイト", "111 KB"), "フォルダ" for a folder's type, dates as
// the Japanese write them. Qt's file model writes sizes and dates by the
// system's locale, and its translation lacks the type of a folder.
class JapaneseFileDetails : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  // These follow the column order of QFileSystemModel, where column 0 is the name.
  static constexpr int kSizeColumn = 1;
  static constexpr int kTypeColumn = 2;
  static constexpr int kDateColumn = 3;

  static QString SizeText(qint64 bytes) {
    // The traditional format steps by 1024 yet labels the units KB and MB; with no decimals, 1700
    // bytes round to 2 KB.
    return JapaneseLocale().formattedDataSize(bytes, 0, QLocale::DataSizeTraditionalFormat);
  }
  static QString DateText(const QDateTime& time) {
    return JapaneseLocale().toString(time, QLocale::ShortFormat);
  }
  static QString FolderType() { return QStringLiteral("フォルダ"); }

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // Icons, alignment and the other roles pass through untouched, as does everything when the
    // source is not a file model.
    if (role != Qt::DisplayRole || files == nullptr || !index.isValid())
      return QIdentityProxyModel::data(index, role);
    // The file model's own methods accept only its own indexes, so the proxy's index has to be
    // mapped before isDir, size or lastModified is asked.
    const QModelIndex source = mapToSource(index);
    switch (index.column()) {
      case kSizeColumn:
        // A folder falls through to the file model's own text for this column, just as a file does
        // in the type column.
        if (!files->isDir(source)) return SizeText(files->size(source));
        break;
      case kTypeColumn:
        if (files->isDir(source)) return FolderType();
        break;
      case kDateColumn:
        return DateText(files->lastModified(source));
      default:
        break;
    }
    return QIdentityProxyModel::data(index, role);
  }

 private:
  static QLocale JapaneseLocale() { return QLocale(QLocale::Japanese, QLocale::Japan); }
};

// The widest of `texts` in `font`.
int WidestOf(const QFont& font, const QStringList& texts) {
  const QFontMetrics metrics(font);
  int widest = 0;
  for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
  return widest;
}

// Opens the dialog wide enough for its sidebar's places and for the widest
// size, type and date its list shows, the name column keeping its room.
void FitFileDialog(QFileDialog& dialog) {
  auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
  auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
  // The three widgets are found by the object names inside Qt's own dialog, which are not part of
  // its public interface. If one is missing, the dialog keeps the size Qt gives it.
  if (sidebar == nullptr || tree == nullptr || splitter == nullptr) return;
  QStyle* style = dialog.style();
  const int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &dialog);

  // The sidebar: its widest place, beside its scroll bar.
  sidebar->doItemsLayout();
  // The column hint covers the contents alone, so both frame edges and a scroll bar are added to
  // keep the longest place from being cut off.
  const int sidebarWidth = sidebar->sizeHintForColumn(0) + 2 * sidebar->frameWidth() + scrollBar;

  // The detail columns: each as wide as its caption or its widest text.
  QHeaderView* header = tree->header();
  const int margin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  const int mark = style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
  // Room around the text: the margins, the sort mark with its own gap, and 4 pixels to spare. With
  // a margin of 4 and a mark of 10 this is 8 + 10 + 4 + 4 = 26.
  const int room = 2 * margin + mark + margin + 4;
  const QMimeDatabase types;
  // Indexed by column number, so the entry for the name column is there but empty. The sizes use
  // 1023 because it is the largest count before the next unit takes over, which makes the number
  // long.
  const QStringList samples[] = {
      {},
      {JapaneseFileDetails::SizeText(1023), JapaneseFileDetails::SizeText(1023 * 1024),
       JapaneseFileDetails::SizeText(qint64(1023) * 1024 * 1024)},
      {JapaneseFileDetails::FolderType(),
       types.mimeTypeForName(QStringLiteral("text/csv")).comment(),
       types.mimeTypeForName(QStringLiteral("application/octet-stream")).comment()},
      {JapaneseFileDetails::DateText(QDateTime(QDate(2026, 12, 28), QTime(23, 59)))},
  };
  int detailsWidth = 0;
  // Starts after the name column, which is sized separately, and stops at 4 so that the index
  // stays inside the samples even if the header has more columns.
  for (int column = 1; column < header->count() && column < 4; ++column) {
    QStringList texts = samples[column];
    // Captions come through the dialog's proxy model, so a caller must install one before fitting
    // the dialog.
    texts << dialog.proxyModel()->headerData(column, Qt::Horizontal).toString();
    // Taking the larger of the two means a column can grow here but not shrink.
    const int width = std::max(header->sectionSize(column), WidestOf(header->font(), texts) + room);
    header->resizeSection(column, width);
    detailsWidth += width;
  }
  const int nameWidth = std::max(header->sectionSize(0), 200);
  header->resizeSection(0, nameWidth);
  const int listWidth = nameWidth + detailsWidth + 2 * tree->frameWidth() + scrollBar;

  // What the dialog needs beside the splitter, such as its margins. If the dialog hints 700 and
  // the splitter 660, the rest is 40; a sidebar of 150, a handle of 5 and a list of 600 then ask
  // for 795.
  const int rest = dialog.sizeHint().width() - splitter->sizeHint().width();
  splitter->setSizes({sidebarWidth, listWidth});
  dialog.resize(std::max(dialog.sizeHint().width(),
                         rest + sidebarWidth + splitter->handleWidth() + listWidth),
                dialog.sizeHint().height());
}

}  // namespace

void QtUserPrompts::ShowErrorBox(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, owner_);
  box.exec();
}

bool QtUserPrompts::AskYesNo(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No, owner_);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

QString QtUserPrompts::ShowOpenFileDialog(const QString& title, const QString& filterDescription,
                                          const QString& fileName, const OpenFilePlaces& places) {
  QFileDialog dialog(owner_, title);
  // The proxy model and the widget lookup in FitFileDialog work only with Qt's own dialog, so this
  // option is set before anything else. Hiding the filter details keeps the bracketed pattern out
  // of sight, and ReadOnly turns off renaming, deleting and creating folders.
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails |
                    QFileDialog::ReadOnly);
  // The dialog is the parent and deletes the proxy when it goes out of scope.
  dialog.setProxyModel(new JapaneseFileDetails(&dialog));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
  // Qt lists by the pattern in the last parentheses and, with the details
  // hidden, shows the description before them.
  dialog.setNameFilter(filterDescription + QStringLiteral(" (") + CaseBlindPattern(fileName) +
                       u')');
  if (!places.sideBar.isEmpty()) {
    QList<QUrl> urls;
    for (const QString& folder : places.sideBar) urls << QUrl::fromLocalFile(folder);
    dialog.setSidebarUrls(urls);
  }
  // Set before the file is selected, because selectFile looks up a bare name in the current
  // directory.
  if (!places.startFolder.isEmpty()) dialog.setDirectory(places.startFolder);
  // Selected, so that Enter opens it.
  if (!places.selectedFile.isEmpty()) dialog.selectFile(places.selectedFile);
  // Fitting comes after the proxy and the sidebar places are set, since it measures both.
  FitFileDialog(dialog);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.size() != 1) return {};
  QString refusal;
  const QString path = CheckedOpenFilePath(chosen.front(), fileName, &refusal);
  // Said here, since to the caller a path refused is a dialog that failed.
  if (!refusal.isEmpty()) ShowErrorBox(kProgramBoxTitle, refusal);
  return path;
}

FirstStartChoice QtUserPrompts::ShowFirstStart(const FirstStartPage& page) {
  // The dialog gets its two file pickers as callbacks, so it can open them while it is itself on
  // screen. They hold the page by reference, which outlives them because the dialog ends within
  // this call.
  FirstStartDialog dialog(
      page,
      [this, &page] {
        return ShowOpenFileDialog(page.openTitle, page.filterDescription, page.fileName,
                                  page.places);
      },
      [this, &page] {
        return ChooseNameFile(QStringLiteral("名前ファイルを選ぶ"), page.nameFileFolder);
      },
      owner_);
  // Leaving the dialog gives a default-constructed choice, with nothing taken from what was
  // entered.
  if (dialog.exec() != QDialog::Accepted) return {};
  FirstStartChoice choice = dialog.choice();
  choice.nameFileShown = page.showsNameFile;
  QString refusal;
  // Checked here for whatever path the dialog returns, including one that did not come through
  // ShowOpenFileDialog and its own check.
  const QString checked = CheckedOpenFilePath(choice.dataFile, page.fileName, &refusal);
  if (!refusal.isEmpty()) ShowErrorBox(kProgramBoxTitle, refusal);
  // The result of the check replaces the path even after a refusal, so the caller does not get the
  // unchecked one.
  choice.dataFile = checked;
  return choice;
}

QString QtUserPrompts::ChooseNameFile(const QString& title, const QString& folder) {
  QFileDialog dialog(owner_, title);
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
  // The first filter is the active one when the dialog opens; the second lets the user reach a
  // file with another suffix.
  dialog.setNameFilters(
      {QStringLiteral("テキストファイル (*.") + CaseBlindPattern(QStringLiteral("txt")) + u')',
       QStringLiteral("すべてのファイル (*)")});
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.size() != 1) return {};
  // Cleaning is textual: it resolves "." and ".." and doubled separators but does not look at the
  // disk.
  return QDir::cleanPath(chosen.front());
}

QString QtUserPrompts::ChooseTableFile(const QString& title, const QString& folder,
                                       const QString& suggestedName, bool forSaving) {
  QFileDialog dialog(owner_, title);
  // Without ReadOnly, unlike the other file dialogs here, so the user can create a folder to save
  // in.
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
  dialog.setProxyModel(new JapaneseFileDetails(&dialog));
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
  dialog.setNameFilter(QStringLiteral("CSVファイル (*.") + CaseBlindPattern(QStringLiteral("csv")) +
                       u')');
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  if (forSaving) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile permits a name that does not exist yet, whereas ExistingFile in the other branch
    // insists on one that does.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Applies to names without a suffix: "table" becomes "table.csv", while "table.txt" stays as
    // typed.
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (!suggestedName.isEmpty()) dialog.selectFile(suggestedName);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  FitFileDialog(dialog);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.size() != 1) return {};
  return QDir::cleanPath(chosen.front());
}

bool QtUserPrompts::ShowReport(const QString& title, const QString& question,
                               const QStringList& lines, bool canGoOn) {
  QDialog dialog(owner_);
  dialog.setWindowTitle(title);
  auto* layout = new QVBoxLayout(&dialog);
  auto* text = new QLabel(question, &dialog);
  text->setWordWrap(true);
  layout->addWidget(text);
  auto* report = new QPlainTextEdit(&dialog);
  report->setObjectName(QStringLiteral("report"));
  report->setReadOnly(true);
  // Keeps each report line on one row, with a horizontal scroll bar for long ones.
  report->setLineWrapMode(QPlainTextEdit::NoWrap);
  report->setPlainText(lines.join(u'\n'));
  layout->addWidget(report);
  // Close has the reject role, so with that button alone the dialog ends through rejected.
  auto* buttons = new QDialogButtonBox(
      canGoOn ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel : QDialogButtonBox::Close, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(640, 420);
  // True means the user pressed OK to go on; a report that offers no going on answers false
  // however it is closed.
  return dialog.exec() == QDialog::Accepted && canGoOn;
}

int QtUserPrompts::PickFromList(const QString& title, const QString& label,
                                const QStringList& entries, int current) {
  QInputDialog dialog(owner_);
  dialog.setWindowTitle(title);
  dialog.setLabelText(label);
  dialog.setOption(QInputDialog::UseListViewForComboBoxItems);
  dialog.setComboBoxItems(entries);
  // An index out of range, such as -1 for no current entry, leaves Qt's own first choice in place.
  if (current >= 0 && current < entries.size()) dialog.setTextValue(entries[current]);
  if (dialog.exec() != QDialog::Accepted) return -1;
  // The dialog hands back text, not a row, so the index is searched for. Of equal entries the
  // first is found: choosing the last of "A", "B", "B" returns 1. A text not in the list gives -1,
  // the same as cancelling.
  return int(entries.indexOf(dialog.textValue()));
}

}  // namespace karuvel
