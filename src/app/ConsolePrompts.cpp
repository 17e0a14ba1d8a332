#include "app/ConsolePrompts.h"

#include <cstdio>

namespace karuvel {

namespace {

void WriteLine(const QString& line) {
  std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
  std::fflush(stderr);
}

}  // namespace

bool ConsolePrompts::PlatformIsHeadless(const QString& platformName) {
  return platformName == QLatin1String("offscreen") || platformName == QLatin1String("minimal");
}

void ConsolePrompts::ShowErrorBox(const QString& title, const QString& text) {
  WriteLine(title + QStringLiteral(": ") + text);
}

bool ConsolePrompts::AskYesNo(const QString& title, const QString& text) {
  WriteLine(title + QStringLiteral(": ") + text + QStringLiteral(" -> No (no display)"));
  return false;
}

QString ConsolePrompts::ShowOpenFileDialog(const QString& title, const QString&,
                                           const QString& fileName, const OpenFilePlaces&) {
  WriteLine(title + QStringLiteral(": no display to choose ") + fileName + QStringLiteral(" on"));
  return {};
}

}  // namespace karuvel
