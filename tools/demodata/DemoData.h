// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Invented demo data: a data file, an officer-name file and a configuration
// file. Everything is generated from fixed tables and formulas, so every run
// and every test sees the same bytes.

#include "config/DataFolder.h"
#include "datafile/FileFormat.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace karuvel::demo {

inline const QString kDemoNameFileName = QStringLiteral("OfficerNames.txt");
inline const QString kDemoTFileName = QStringLiteral("OfficerNotes.txt");
inline const QString kDemoDataFolderName = QStringLiteral("data");

constexpr int kDemoNameCount = 800;
constexpr int kDemoEmptyNameLine = 12;  // the one empty line of the name file

// The slots (1-150) that hold an officer, ascending. Slot 3 holds 山田 太郎;
// one slot holds a woman who speaks as 張飛 (口調 button 9).
const std::vector<int>& DemoUsedSlots();
// The slot whose 口調 byte holds 7, a code outside its table.
constexpr int kDemoOutOfTableSlot = 150;

// The 90-byte header: opaque, with non-zero bytes.
QByteArray MakeDemoHeader();

// The record of a slot (1-150): an officer for a used slot, all zero for an
// empty one.
RecordBytes MakeDemoRecord(int slot);

// The whole data file: header and 150 slots.
QByteArray MakeDemoDataFile();

// The invented name of the game's officer `number` (0-799), as the name file
// holds it; line kDemoEmptyNameLine is empty.
QString DemoOfficerName(int number);

// 800 names, each line ended by CR, then a line that the program does not
// read. Shift-JIS.
QByteArray MakeDemoNameFile();

// "San11.ini": section "PATH" with FILEPATH, B_FILENAME and T_FILENAME, CR LF
// line ends, Shift-JIS. Empty when a value has no Shift-JIS form.
QByteArray MakeDemoConfig(const QString& nameFile, const QString& dataFolder);

// Lays out dir/San11.ini, dir/OfficerNames.txt and dir/data/MakeData.s11,
// creating the folders and replacing earlier demo files. False with a
// description in *error (when given) on failure.
bool LayOutDemo(const QString& dir, QString* error);

}  // namespace karuvel::demo
