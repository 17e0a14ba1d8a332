#include "platform/widgets/QtUserPrompts.h"

#include "text/Cp932.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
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

// The path's length in Shift-JIS; a character without a Shift-JIS form
// counts as two bytes, the width of a double-byte character.
qsizetype ShiftJisLength(const QString& path) {
  qsizetype length = 0;
  for (const char32_t c : path.toUcs4()) {
    const EncodedChar encoded = EncodeCp932Char(c);
    length += encoded.kind == CharEncoding::Unmappable ? 2 : encoded.bytes.size();
  }
  return length;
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
  const QString path = QDir::cleanPath(chosen.front());
  const QFileInfo info(path);
  if (info.fileName().compare(fileName, Qt::CaseInsensitive) != 0 || !info.isFile()) return {};
  if (ShiftJisLength(path) >= kPathBufferSize) {
    // Said here, since to the caller a path refused is a dialog that failed.
    ShowErrorBox(title,
                 QStringLiteral("選ばれたファイルのパスが長すぎます(Shift-JISで%1バイトまで)。"
                                "短いパスのフォルダに置いてください :\n%2")
                     .arg(kPathBufferSize - 1)
                     .arg(path));
    return {};
  }
  return path;
}

}  // namespace karuvel
