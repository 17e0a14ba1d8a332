#include "app/ConsolePrompts.h"

#include "app/Captions.h"
#include "platform/StandardInput.h"

#include <cstdio>

namespace karuvel {

namespace {

void WriteLine(const QString& line) {
  std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
  std::fflush(stderr);
}

const QString kCancelledForNoDisplay = QStringLiteral("→ キャンセル(画面がありません)");

}  // namespace

bool ConsolePrompts::PlatformIsHeadless(const QString& platformName) {
  return platformName == QLatin1String("offscreen") || platformName == QLatin1String("minimal");
}

void ConsolePrompts::ShowErrorBox(const QString& title, const QString& text) {
  WriteLine(title + QStringLiteral(": ") + text);
}

bool ConsolePrompts::AskYesNo(const QString& title, const QString& text) {
  WriteLine(title + QStringLiteral(": ") + text + QStringLiteral(" → いいえ(画面がありません)"));
  return false;
}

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

void ConsolePrompts::ShowStarted(const QString& dataFolder) {
  WriteLine(kWindowCaption + QStringLiteral(": 起動しました(画面なし) データフォルダ : ") +
            dataFolder);
}

QString ConsolePrompts::ChooseTableFile(const QString& title, const QString&, const QString&,
                                        bool) {
  WriteLine(title + QStringLiteral(": 画面がないため、ファイルを選べません"));
  return {};
}

bool ConsolePrompts::ShowReport(const QString& title, const QString& question,
                                const QStringList& lines, bool canGoOn) {
  WriteLine(title + QStringLiteral(": ") + question);
  for (const QString& line : lines) WriteLine(line);
  if (canGoOn) WriteLine(kCancelledForNoDisplay);
  return false;
}

int ConsolePrompts::PickFromList(const QString& title, const QString& label, const QStringList&,
                                 int) {
  WriteLine(title + QStringLiteral(": ") + label + u' ' + kCancelledForNoDisplay);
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
