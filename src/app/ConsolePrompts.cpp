// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ConsolePrompts.h"

#include "app/Captions.h"
#include "platform/StandardInput.h"

#include <cstdio>

namespace karuvel {

namespace {

// The text is passed through %s and not as the format, so a percent sign in a path is printed as
// it stands.
void WriteLine(const QString& line) {
  std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
  std::fflush(stderr);
}

const QString kCancelledForNoDisplay = QStringLiteral("→ キャンセル(画面がありません)");

}  // namespace

// The match is exact, so Qt's `minimalegl` platform does not count as headless.
bool ConsolePrompts::PlatformIsHeadless(const QString& platformName) {
  return platformName == QLatin1String("offscreen") || platformName == QLatin1String("minimal");
}

void ConsolePrompts::ShowErrorBox(const QString& title, const QString& text) {
  WriteLine(title + QStringLiteral(": ") + text);
}

// Answers without reading standard input, so a script's piped lines stay in place for the prompts
// that do read them.
bool ConsolePrompts::AskYesNo(const QString& title, const QString& text) {
  WriteLine(title + QStringLiteral(": ") + text + QStringLiteral(" → いいえ(画面がありません)"));
  return false;
}

// An empty line cancels here, just as no line does; in ShowFirstStart an empty line is an answer.
// The empty string returned stands for the cancel.
QString ConsolePrompts::ShowOpenFileDialog(const QString& title, const QString&,
                                           const QString& fileName, const OpenFilePlaces&) {
  const std::optional<QByteArray> line = ReadPipedInputLine();
  if (!line || line->isEmpty()) {
    WriteLine(title + QStringLiteral(": 画面がないため、%1を選べません").arg(fileName));
    return {};
  }
  const QString typed = QString::fromLocal8Bit(*line);
  QString refusal;
  const QString path = CheckedOpenFilePath(typed, fileName, &refusal);
  // The check can fail with or without a reason in `refusal`. A reason is shown as it is; without
  // one, the general message quotes the typed path.
  if (path.isEmpty()) {
    WriteLine(title + QStringLiteral(": ") +
              (refusal.isEmpty()
                   ? QStringLiteral("標準入力のパスに%1がありません : ").arg(fileName) + typed
                   : refusal));
    return {};
  }
  WriteLine(title + QStringLiteral(": ") + path);
  return path;
}

// Reads up to two lines in a fixed order, the data file's and then the name file's, so a script
// has to send them in that order. Where the data file cannot be settled, an empty choice is
// returned as the cancel.
FirstStartChoice ConsolePrompts::ShowFirstStart(const FirstStartPage& page) {
  WriteLine(page.title + QStringLiteral(": ") + page.heading);
  for (qsizetype i = 0; i < page.findLines.size(); ++i) {
    WriteLine(QStringLiteral("  %1: %2").arg(i + 1).arg(page.findLines[i]));
  }
  if (page.findLines.isEmpty()) {
    WriteLine(QStringLiteral("  %1は見つかりませんでした").arg(page.fileName));
  }
  if (page.showsNameFile) WriteLine(QStringLiteral("  名前ファイル : ") + page.nameFileText);
  WriteLine(QStringLiteral("標準入力の1行で選びます : 空の行は1番、番号はその%1、"
                           "パスはその%1 (他の場所から選ぶ)")
                .arg(page.fileName));
  const std::optional<QByteArray> line = ReadPipedInputLine();
  // Tested before the text is looked at, because no line cancels while an empty line picks the
  // first find.
  if (!line) {
    WriteLine(page.title + QStringLiteral(": 画面がないため、%1を選べません").arg(page.fileName));
    return {};
  }
  const QString typed = QString::fromLocal8Bit(*line).trimmed();
  FirstStartChoice choice;
  choice.nameFileShown = page.showsNameFile;
  bool isNumber = false;
  // An empty line counts as 1, and 1 is still refused below when there are no finds. Text that is
  // wholly a number is never taken as a path, so a file named `12` has to be given as `./12`.
  const int number = typed.isEmpty() ? 1 : typed.toInt(&isNumber);
  if (typed.isEmpty() || isNumber) {
    if (number < 1 || number > page.findLines.size()) {
      WriteLine(page.title +
                QStringLiteral(": %1番の%2はありません").arg(number).arg(page.fileName));
      return {};
    }
    // The page numbers its finds from 1, so `2` takes findPaths[1]. The range was checked against
    // findLines, so findPaths must have the same order and at least as many entries.
    choice.dataFile = page.findPaths[number - 1];
  } else {
    choice.dataFile = typed;
  }
  QString refusal;
  // A listed find passes the same check as a typed path, and the checked path replaces the choice.
  choice.dataFile = CheckedOpenFilePath(choice.dataFile, page.fileName, &refusal);
  if (choice.dataFile.isEmpty()) {
    WriteLine(page.title + QStringLiteral(": ") +
              (refusal.isEmpty()
                   ? QStringLiteral("標準入力のパスに%1がありません : ").arg(page.fileName) + typed
                   : refusal));
    return {};
  }
  WriteLine(page.title + QStringLiteral(": ") + choice.dataFile);
  // The second line is read only when the page shows the name file and it is missing; otherwise it
  // stays unread. The end of input counts as an empty line here, because the program can go on
  // without names.
  if (page.showsNameFile && page.nameFileMissing) {
    WriteLine(
        QStringLiteral("名前ファイル : 次の1行にそのパス (選ぶ)、空の行か入力の終わりで"
                       "名前なしで続けます"));
    const std::optional<QByteArray> nameLine = ReadPipedInputLine();
    choice.nameFile = nameLine ? QString::fromLocal8Bit(*nameLine).trimmed() : QString();
    WriteLine(choice.nameFile.isEmpty() ? QStringLiteral("→ 名前なしで続ける")
                                        : QStringLiteral("→ 名前ファイル : ") + choice.nameFile);
  }
  return choice;
}

// The path is returned trimmed but otherwise as typed, with no check that the file exists, unlike
// the path from ShowOpenFileDialog.
QString ConsolePrompts::ChooseNameFile(const QString& title, const QString&) {
  const std::optional<QByteArray> line = ReadPipedInputLine();
  if (!line || line->trimmed().isEmpty()) {
    WriteLine(title + QStringLiteral(": 画面がないため、名前ファイルを選べません"));
    return {};
  }
  return QString::fromLocal8Bit(*line).trimmed();
}

void ConsolePrompts::ShowStarted(const QString& dataFolder) {
  WriteLine(kWindowCaption + QStringLiteral(": 起動しました(画面なし) データフォルダ : ") +
            dataFolder);
}

// Cancels without reading standard input, even when a line is waiting there.
QString ConsolePrompts::ChooseTableFile(const QString& title, const QString&, const QString&,
                                        bool) {
  WriteLine(title + QStringLiteral(": 画面がないため、ファイルを選べません"));
  return {};
}

bool ConsolePrompts::ShowReport(const QString& title, const QString& question,
                                const QStringList& lines, bool canGoOn) {
  WriteLine(title + QStringLiteral(": ") + question);
  for (const QString& line : lines) WriteLine(line);
  // A report that cannot go on offers no choice, so it gets no cancel line. The result is false
  // either way.
  if (canGoOn) WriteLine(kCancelledForNoDisplay);
  return false;
}

int ConsolePrompts::PickFromList(const QString& title, const QString& label, const QStringList&,
                                 int) {
  WriteLine(title + QStringLiteral(": ") + label + u' ' + kCancelledForNoDisplay);
  // No list index is negative, so the caller can tell this cancel from a choice of the first
  // entry, 0.
  return -1;
}

ChangedSlotAnswer ConsolePrompts::AskChangedSlot(const QString& title, const QString& text,
                                                 const QStringList& lines) {
  WriteLine(title + QStringLiteral(": ") + text);
  for (const QString& line : lines) WriteLine(line);
  WriteLine(kCancelledForNoDisplay);
  return ChangedSlotAnswer::Cancel;
}

}  // namespace karuvel
