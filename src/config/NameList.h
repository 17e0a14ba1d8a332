// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The officer-name file and the entries of the reference list.

#include "state/FailureState.h"

#include <QByteArray>

#include <QHash>
#include <QString>
#include <QStringView>
#include <QStringList>

namespace karuvel {

// "000 name": the number in three digits, one blank, the name.
QString ReferenceEntry(int32_t number, QStringView name);

// The two file names of "San11.ini" and the bytes of the name file.
struct NameFile {
  QString NameFileName;  // B_FILENAME
  QString TFileName;     // T_FILENAME
  QByteArray NameFileBytes;
};

// ReadNameFile's result when B_FILENAME names a file that is not there;
// nothing is recorded in the failures, so that the caller tells the user.
inline constexpr int16_t kNameFileMissing = 1;

// Reads B_FILENAME and T_FILENAME from "San11.ini" in `programFolder`, then
// the name file it names there (letter case of its last part ignored). The
// names are set as they are read, the bytes only once the whole file was
// read. 0, kNameFileMissing, or -1 with a description.
int16_t ReadNameFile(const QString& programFolder, FailureState& failures, NameFile& file);

// Appends the entries 000 to 799 of the name file's bytes to `entries`:
// line k names officer k, and an officer past the last line has an empty
// name. Returns how many lines the bytes held for them (0 to 800).
int FillNameEntries(const NameFile& file, QStringList& entries);

// Characters 5 to 8 of the first entry whose number (characters 1 to 3)
// equals `number`, or empty. For a single look-up: it reads the entries and
// keeps nothing.
QString LookupOfficerName(const QStringList& entries, int32_t number);

// The same look-up, with the same results, over entries indexed once: for
// code that looks up many numbers in one list.
class OfficerNameIndex {
 public:
  explicit OfficerNameIndex(const QStringList& entries);
  QString NameOf(int32_t number) const;

 private:
  QStringList entries_;
  QHash<int32_t, qsizetype> rows_;  // the first entry's row for each number
};

}  // namespace karuvel
