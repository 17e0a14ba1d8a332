// SPDX-License-Identifier: GPL-3.0-or-later
// The officer-name file: the input is the name file's bytes, read through
// ReadNameFile and FillNameEntries from a folder in memory (tmpfs) beside a
// fixed "San11.ini", and checked as a file a player brings (CheckNameFileText).

#include "FuzzCheck.h"
#include "config/NameFileText.h"
#include "config/NameList.h"
#include "text/Cp932.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

const QString kNameFile = QStringLiteral("names.txt");

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The program folder, made once: in /dev/shm where it exists, so that the
// file written for every input stays in memory.
const QString& ProgramFolder() {
  static QTemporaryDir* dir = [] {
    const QString shm = QStringLiteral("/dev/shm");
    auto* made = QDir(shm).exists() ? new QTemporaryDir(shm + QStringLiteral("/karuvel-fuzz-XXXXXX"))
                                    : new QTemporaryDir();
    const QByteArray config =
        "[PATH]\r\nFILEPATH=/nonexistent\r\nB_FILENAME=" + kNameFile.toLatin1() +
        "\r\nT_FILENAME=notes.txt\r\n";
    if (!made->isValid() || !WriteFile(made->filePath(QStringLiteral("San11.ini")), config)) {
      std::abort();
    }
    return made;
  }();
  static const QString path = dir->path();
  return path;
}

// The three digits and the blank that start entry `i`, compared without
// building the expected text.
bool StartsWithNumber(const QString& entry, qsizetype i) {
  if (entry.size() < 4 || entry.at(3) != QLatin1Char(' ')) return false;
  const int digits[] = {int(i / 100), int(i / 10 % 10), int(i % 10)};
  for (int d = 0; d < 3; ++d) {
    if (entry.at(d) != QLatin1Char(char('0' + digits[d]))) return false;
  }
  return true;
}

// A file a player brings is taken only whole: its stored form is Shift-JIS
// that reads back as itself, one CR a line, and the reader finds its lines.
void CheckAsBrought(const QByteArray& bytes) {
  const karuvel::NameFileCheck check = karuvel::CheckNameFileText(bytes);
  KARUVEL_REQUIRE(check.accepted == check.refusal.isEmpty());
  if (!check.accepted) {
    KARUVEL_REQUIRE(check.storedBytes.isEmpty());
    return;
  }
  KARUVEL_REQUIRE(check.lineCount > 0 && check.unstorableLines.empty());
  KARUVEL_REQUIRE(check.storedBytes.count('\r') == check.lineCount);
  KARUVEL_REQUIRE(check.storedBytes.endsWith('\r'));
  KARUVEL_REQUIRE(karuvel::EncodeCp932(karuvel::DecodeCp932(check.storedBytes)) == check.storedBytes);
  karuvel::NameFile stored;
  stored.NameFileBytes = check.storedBytes;
  QStringList entries;
  KARUVEL_REQUIRE(karuvel::FillNameEntries(stored, entries) == std::min(check.lineCount, 800));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  CheckAsBrought(bytes);
  const QString folder = ProgramFolder();
  if (!WriteFile(QDir(folder).filePath(kNameFile), bytes)) std::abort();

  karuvel::FailureState failures;
  karuvel::NameFile file;
  QStringList entries;
  const int16_t read = karuvel::ReadNameFile(folder, failures, file);
  // The file is there and readable, so it is never missing.
  KARUVEL_REQUIRE(read == 0 || read == -1);
  const int lines = read != 0 ? 0 : karuvel::FillNameEntries(file, entries);

  // A file read gives all 800 entries, whatever lines it has.
  KARUVEL_REQUIRE(lines >= 0 && lines <= 800);
  KARUVEL_REQUIRE(entries.size() == (read == 0 ? 800 : 0));

  const QString text = karuvel::DecodeCp932(bytes);
  // Enough line ends for 800 lines (a CR ends a line however line ends
  // are read): every one is a line of the file.
  if (text.count(QLatin1Char('\r')) >= 800) KARUVEL_REQUIRE(lines == 800);

  // Every entry is "NNN name": the line's number in three digits, a blank,
  // the line without its trailing blanks and without any line end. The
  // names come from the text in the order of the lines.
  qsizetype searchFrom = 0;
  for (qsizetype i = 0; i < entries.size(); ++i) {
    const QString& entry = entries[i];
    KARUVEL_REQUIRE(StartsWithNumber(entry, i));
    const QStringView name = QStringView(entry).mid(4);
    KARUVEL_REQUIRE(!name.endsWith(QLatin1Char(' ')));
    KARUVEL_REQUIRE(!name.contains(QLatin1Char('\r')));
    const qsizetype at = text.indexOf(name, searchFrom);
    KARUVEL_REQUIRE(at >= 0);
    searchFrom = at + name.size();
  }
  if (entries.isEmpty()) return 0;

  // Spot checks, the first entry, the last and one the input picks: each is
  // what ReferenceEntry makes of its name, and a look-up by its number gives
  // the name's first four characters, from an index of the spots built once
  // and from a single look-up (in the whole list for the picked entry).
  // Numbers no entry has give nothing, the number of no officer among them.
  const qsizetype picked = qsizetype(size % size_t(entries.size()));
  const qsizetype spots[] = {0, entries.size() - 1, picked};
  QStringList spotEntries;
  for (const qsizetype i : spots) spotEntries.append(entries[i]);
  const karuvel::OfficerNameIndex index(spotEntries);
  for (const qsizetype i : spots) {
    const QString& entry = entries[i];
    KARUVEL_REQUIRE(karuvel::ReferenceEntry(int32_t(i), entry.mid(4)) == entry);
    const QStringView name = QStringView(entry).mid(4, 4);
    KARUVEL_REQUIRE(index.NameOf(int32_t(i)) == name);
    KARUVEL_REQUIRE(karuvel::LookupOfficerName(i == picked ? entries : spotEntries, int32_t(i)) ==
                    name);
  }
  for (const int32_t absent : {int32_t(-1), int32_t(entries.size()), int32_t(65535)}) {
    KARUVEL_REQUIRE(index.NameOf(absent).isEmpty());
    KARUVEL_REQUIRE(karuvel::LookupOfficerName(spotEntries, absent).isEmpty());
  }
  return 0;
}
