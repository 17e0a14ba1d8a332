// The officer-name file: the input is the name file's bytes, read through
// ReadNameFile and FillNameEntries from a folder in memory (tmpfs) beside a
// fixed "San11.ini".

#include "FuzzCheck.h"
#include "config/NameList.h"
#include "text/Cp932.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString folder = ProgramFolder();
  if (!WriteFile(QDir(folder).filePath(kNameFile), bytes)) std::abort();

  karuvel::FailureState failures;
  karuvel::NameFile file;
  QStringList entries;
  const int16_t read = karuvel::ReadNameFile(folder, failures, file);
  // The file is there and readable, so it is never missing.
  KARUVEL_REQUIRE(read == 0 || read == -1);
  const int16_t result = read != 0 ? read : karuvel::FillNameEntries(file, failures, entries);

  KARUVEL_REQUIRE(result == 0 || result == -1);
  KARUVEL_REQUIRE(entries.size() <= 800);
  KARUVEL_REQUIRE(result != 0 || entries.size() == 800);

  const QString text = karuvel::DecodeCp932(bytes);
  // Enough line ends for 800 lines (a CR ends a line however line ends
  // are read) and the list is complete.
  if (text.count(QLatin1Char('\r')) >= 800) KARUVEL_REQUIRE(result == 0);

  for (qsizetype i = 0; i < entries.size(); ++i) {
    const QString& entry = entries[i];
    // "NNN name": the line's number in three digits, a blank, the line
    // without its trailing blanks and without any line end.
    KARUVEL_REQUIRE(entry.left(4) == QString::asprintf("%03d ", int(i)));
    const QString name = entry.mid(4);
    KARUVEL_REQUIRE(!name.endsWith(QLatin1Char(' ')));
    KARUVEL_REQUIRE(!name.contains(QLatin1Char('\r')));
    KARUVEL_REQUIRE(text.contains(name));
    KARUVEL_REQUIRE(karuvel::ReferenceEntry(int32_t(i), name) == entry);
  }
  // A lookup finds an entry by its number and gives the name's first four
  // characters (only the first and the last: each lookup indexes the list).
  if (!entries.isEmpty()) {
    for (const qsizetype i : {qsizetype(0), entries.size() - 1}) {
      KARUVEL_REQUIRE(karuvel::LookupOfficerName(entries, int32_t(i)) == entries[i].mid(4, 4));
    }
  }
  return 0;
}
