#include "platform/widgets/QtUserPrompts.h"

#include "platform/widgets/FirstStartDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QUrl>

namespace karuvel {

namespace {

// A wildcard that matches `name` whatever the letter case of each letter,
// so the list stays right even where the file model compares exactly.
QString CaseBlindPattern(const QString& name) {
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
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails |
                    QFileDialog::ReadOnly);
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
  if (!places.startFolder.isEmpty()) dialog.setDirectory(places.startFolder);
  // Selected, so that Enter opens it.
  if (!places.selectedFile.isEmpty()) dialog.selectFile(places.selectedFile);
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
  if (dialog.exec() != QDialog::Accepted) return {};
  FirstStartChoice choice = dialog.choice();
  choice.nameFileShown = page.showsNameFile;
  QString refusal;
  const QString checked = CheckedOpenFilePath(choice.dataFile, page.fileName, &refusal);
  if (!refusal.isEmpty()) ShowErrorBox(kProgramBoxTitle, refusal);
  choice.dataFile = checked;
  return choice;
}

QString QtUserPrompts::ChooseNameFile(const QString& title, const QString& folder) {
  QFileDialog dialog(owner_, title);
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
  dialog.setNameFilters(
      {QStringLiteral("テキストファイル (*.") + CaseBlindPattern(QStringLiteral("txt")) + u')',
       QStringLiteral("すべてのファイル (*)")});
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.size() != 1) return {};
  return QDir::cleanPath(chosen.front());
}

QString QtUserPrompts::ChooseTableFile(const QString& title, const QString& folder,
                                       const QString& suggestedName, bool forSaving) {
  QFileDialog dialog(owner_, title);
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
  dialog.setNameFilter(QStringLiteral("CSVファイル (*.") + CaseBlindPattern(QStringLiteral("csv")) +
                       u')');
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  if (forSaving) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (!suggestedName.isEmpty()) dialog.selectFile(suggestedName);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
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
  report->setLineWrapMode(QPlainTextEdit::NoWrap);
  report->setPlainText(lines.join(u'\n'));
  layout->addWidget(report);
  auto* buttons = new QDialogButtonBox(
      canGoOn ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel : QDialogButtonBox::Close,
      &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(640, 420);
  return dialog.exec() == QDialog::Accepted && canGoOn;
}

int QtUserPrompts::PickFromList(const QString& title, const QString& label,
                                const QStringList& entries, int current) {
  QInputDialog dialog(owner_);
  dialog.setWindowTitle(title);
  dialog.setLabelText(label);
  dialog.setOption(QInputDialog::UseListViewForComboBoxItems);
  dialog.setComboBoxItems(entries);
  if (current >= 0 && current < entries.size()) dialog.setTextValue(entries[current]);
  if (dialog.exec() != QDialog::Accepted) return -1;
  return int(entries.indexOf(dialog.textValue()));
}

}  // namespace karuvel
