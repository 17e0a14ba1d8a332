// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table's columns and the reading of one cell by the form's rules, for
// the table's own files: the export, the import's plan and its report.

#include "datafile/RecordLayout.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace karuvel {

// One column of the table: a text box of the form, or one option group.
struct Column {
  QString caption;
  const FieldSpec* field = nullptr;
  const Control* group = nullptr;  // option columns only
  QStringList buttons;             // option columns: the captions of the buttons
};

// The columns after the slot number and the empty-slot mark, in the order a
// save writes the fields; the growth code is two columns, as it is two
// groups on the form.
const std::vector<Column>& FieldColumns();

// The header of the table: 枠, 空き and the field columns' captions.
QStringList TableHeader();

// The cell of a column for the fields as the form shows them.
QString CellOf(const OfficerFields& fields, const Column& column);

// A text cell that a spreadsheet would run as a formula (one that starts with
// = + - @, a tab or CR, after any apostrophes) is written after one more
// apostrophe; reading takes exactly that apostrophe off again.
QString GuardedTextCell(const QString& text);
QString UnguardedTextCell(const QString& cell);

// The text without the half-width spaces and tabs at its ends.
QString TrimBlanks(const QString& text);
// Whether the text is empty or half-width spaces and tabs only.
bool IsBlanksOnly(const QString& text);

struct CellRead {
  bool ok = true;
  QString reason;
};

// One cell into the form's field, through the rule the form's box applies
// when its text changes.
CellRead ReadCell(const Column& column, const QString& cell, OfficerFields& fields);

// Whether a cell as given says what the form shows.
bool SameValue(const Column& column, const QString& given, const QString& shown);

// A relation column: an officer number other than the face number.
bool IsRelation(const Column& column);

// Whether a box's officer number is one of the file's new officers.
bool NamesNewOfficer(const QString& boxText);

}  // namespace karuvel
