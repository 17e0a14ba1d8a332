#pragma once
// What differs between two images of a slot, said by the form's captions:
// "統率 30→80". For the history, for undo that refuses, and for the
// question before a slot changed on disk is overwritten.

#include "datafile/FileFormat.h"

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

}  // namespace karuvel
