// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What differs between two images of a slot, said by the form's captions:
// "統率 30→80". For the history, for undo that refuses, and for the
// question before a slot changed on disk is overwritten.

#include "datafile/FileFormat.h"
#include "journal/Journal.h"

#include <QString>
#include <QStringList>

namespace karuvel {

// One line per field that differs, in the form's order, each "caption
// before→after" (an empty value shows as "(空)"); an officer put into or
// taken out of a slot is one line; bytes that no field shows add a line of
// their count. Empty when the images are equal.
QStringList FieldChangeLines(const RecordBytes& before, const RecordBytes& after);

// The captions of the fields that differ, joined with "、".
QString ChangedFieldNames(const RecordBytes& before, const RecordBytes& after);

// 姓 + 名 of a used slot, or "(空き)".
QString SlotOfficerName(const RecordBytes& record);

// An entry in a few words: "保存 (3番目の枠 山田太郎)", "表の読み込み (20枠)".
QString EntryTitle(const JournalEntry& entry);

// One line of the history: an entry's change of one slot, "2026-12-25
// 06:13:26  保存  3番目の枠  山田太郎  統率 30→80、武力 50→60".
struct HistoryRow {
  uint64_t sequence = 0;
  int slot = 0;
  QString text;
};

// The applied entries' lines, newest first: for slot `slot` only, or for
// every slot when it is 0.
std::vector<HistoryRow> HistoryRows(const std::vector<JournalEntry>& entries, int slot);

}  // namespace karuvel
