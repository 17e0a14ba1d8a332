// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/NameList.h"

#include "config/DataFolder.h"
#include "config/NameFileText.h"
#include "platform/FileSystem.h"
#include "text/Cp932.h"
#include "text/Numeric.h"

#include <QFileInfo>
#include <optional>

namespace karuvel {
namespace {

// The end of the line that starts at `from` (a CR, a LF, or a CR LF counted
// as one) and the start of the next one; nullopt when the line has no end.
struct LineEnd {
  qsizetype end;
  qsizetype next;
};

std::optional<LineEnd> FindLineEnd(const QString& text, qsizetype from) {
  for (qsizetype i = from; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('\n')) return LineEnd{i, i + 1};
    if (c == QLatin1Char('\r')) {
      const bool crlf = i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n');
      return LineEnd{i, crlf ? i + 2 : i + 1};
    }
  }
  return std::nullopt;
}

// The number an entry starts with (characters 1 to 3) and the name it gives
// (characters 5 to 8).
std::optional<int32_t> EntryNumber(const QString& entry) {
  return TextToInt32(QStringView(entry).left(3));
}

QString EntryName(const QString& entry) { return entry.mid(4, 4); }

}  // namespace

QString ReferenceEntry(int32_t number, QStringView name) {
  // Made in one piece: the reference list holds 950 entries.
  QString entry;
  constexpr int32_t kLargestThreeDigits = 999;
  if (number >= 0 && number <= kLargestThreeDigits) {
    entry.reserve(4 + name.size());
    for (const int32_t place : {100, 10, 1}) entry += QChar(u'0' + number / place % 10);
  } else {
    entry = FormatThreeDigits(number);
    entry.reserve(entry.size() + 1 + name.size());
  }
  entry += u' ';
  entry += name;
  return entry;
}

int16_t ReadNameFile(const QString& programFolder, FailureState& failures, NameFile& file) {
  if (ReadConfigValue(programFolder, failures, "B_FILENAME", file.NameFileName) != 0 ||
      ReadConfigValue(programFolder, failures, "T_FILENAME", file.TFileName) != 0) {
    return -1;
  }
  if (file.NameFileName.isEmpty()) {
    return failures.Fail(
        QStringLiteral("%1のB_FILENAMEに名前ファイルが指定されていません").arg(kConfigFileName));
  }
  // The name may hold a folder of its own; only the last part's letter case
  // is ignored.
  const QFileInfo nominal(JoinPath(programFolder, file.NameFileName));
  const std::optional<QString> path = FindFileIgnoreCase(nominal.path(), nominal.fileName());
  if (!path) return kNameFileMissing;
  QString error;
  std::optional<QByteArray> bytes = ReadWholeFile(*path, &error);
  if (!bytes) {
    return failures.Fail(QStringLiteral("名前ファイルを読み込めませんでした : ") + error);
  }
  if (bytes->isEmpty()) {
    return failures.Fail(QStringLiteral("%1が空です").arg(file.NameFileName));
  }
  file.NameFileBytes = std::move(*bytes);
  return 0;
}

int FillNameEntries(const NameFile& file, QStringList& entries) {
  const QString text = DecodeCp932(file.NameFileBytes);
  entries.reserve(entries.size() + kNameFileLines);
  qsizetype lineStart = 0;
  int linesRead = 0;
  for (int i = 0; i < kNameFileLines; ++i) {
    // A last line without its end is a line; past the text, lines are empty.
    const std::optional<LineEnd> lineEnd = FindLineEnd(text, lineStart);
    const qsizetype end = lineEnd ? lineEnd->end : text.size();
    if (end > lineStart || lineEnd) ++linesRead;
    // The line without its trailing half-width blanks.
    QStringView line = QStringView(text).sliced(lineStart, end - lineStart);
    while (line.endsWith(u' ')) line.chop(1);
    entries.append(ReferenceEntry(i, line));
    lineStart = lineEnd ? lineEnd->next : text.size();
  }
  return linesRead;
}

QString LookupOfficerName(const QStringList& entries, int32_t number) {
  // One look-up reads the entries up to the first match and builds nothing.
  for (const QString& entry : entries) {
    if (EntryNumber(entry) == number) return EntryName(entry);
  }
  return QString();
}

OfficerNameIndex::OfficerNameIndex(const QStringList& entries) : entries_(entries) {
  rows_.reserve(entries_.size());
  for (qsizetype row = 0; row < entries_.size(); ++row) {
    // The first entry with a number wins.
    const std::optional<int32_t> number = EntryNumber(entries_[row]);
    if (number && !rows_.contains(*number)) rows_.insert(*number, row);
  }
}

QString OfficerNameIndex::NameOf(int32_t number) const {
  // Entries carry three characters, so the number of no officer (65535)
  // names nobody. The name is made only for the number asked for.
  const qsizetype row = rows_.value(number, -1);
  return row < 0 ? QString() : EntryName(entries_[row]);
}

}  // namespace karuvel
