// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 757-byte officer record: one table of fields and the code tables, read
// in both directions. Bytes that no field names are never touched.

#include "datafile/FileFormat.h"

#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace karuvel {

// The editor's view of a record: the text of each box and, for each option
// group, the index of the button that is on (-1: none).
struct OfficerFields {
  std::array<QString, 5> txtName;
  std::array<QString, 6> txtParam;
  std::array<QString, 4> txtYY;  // [2] (lifespan) is derived, never stored
  std::array<QString, 9> txtModel;
  std::array<QString, 6> txtTekisei;
  std::array<QString, 18> txtB_No;
  int optSei = -1;
  int optSeichou = -1;
  int optNouryoku = -1;
  int optSeikaku = -1;
  int optOnsei = -1;
  int optKuchou = -1;
  int optKanshitsu = -1;

  friend bool operator==(const OfficerFields&, const OfficerFields&) = default;
};

// The values a number box holds after its clamp and a save accepts.
struct FieldBounds {
  int32_t minimum = 0;
  int32_t maximum = 0;
};
inline constexpr FieldBounds kByteBounds{0, 255};    // one-byte fields
inline constexpr FieldBounds kWordBounds{0, 65535};  // the years and officer numbers

// A control array or option group of the editor that record fields belong
// to: one row per control with the program's name, where its texts or its
// option index live in OfficerFields, and the bounds of its number boxes.
struct Control {
  using Texts = std::span<QString> (*)(OfficerFields&);

  const char* name = "";
  Texts texts = nullptr;                 // text box arrays
  int OfficerFields::*option = nullptr;  // option groups
  FieldBounds bounds{};                  // number boxes
  // Option groups: the captions the form shows, of the label beside the
  // group and of its buttons in button order; the table writes them for the
  // codes.
  const char* caption = "";
  std::span<const char* const> buttons{};

  static const Control None;
  static const Control txtName;
  static const Control txtParam;
  static const Control txtYY;
  static const Control txtModel;
  static const Control txtTekisei;
  static const Control txtB_No;
  static const Control optSei;
  static const Control optSeichou;
  static const Control optNouryoku;
  static const Control optSeikaku;
  static const Control optOnsei;
  static const Control optKuchou;
  static const Control optKanshitsu;

  friend bool operator==(const Control& a, const Control& b) {
    return QByteArrayView(a.name) == QByteArrayView(b.name);
  }
};

// The program's name of a control array or option group, such as "txtName".
QString ControlName(const Control& control);

// A member of a control array: {Control::txtName, 0} is txtName(0).
struct ControlRef {
  Control array = Control::None;
  int index = 0;

  friend bool operator==(const ControlRef&, const ControlRef&) = default;
};

// A value a save refuses: the box or option group it comes from (for a code,
// its first group) and the message for the log.
struct FieldFailure {
  ControlRef control;
  QString message;
};

// One code of a code table and the button(s) it turns on. For the growth
// table buttons[0] is the optSeichou button and buttons[1] the optNouryoku
// button; every other table has one group and buttons[1] is -1.
struct CodeRow {
  uint8_t code = 0;
  std::array<int, 2> buttons{-1, -1};
};

// A code table: the rows in the order a save tests them, and the row that a
// code outside the table is shown as.
struct CodeTable {
  std::array<Control, 2> groups{Control::None, Control::None};
  std::vector<CodeRow> rows;
  CodeRow other;

  // The row that shows `code` (the "other" row when the code is not listed).
  const CodeRow& RowForCode(uint8_t code) const;
  // The code of the row whose buttons are on; nullopt when no row matches
  // (a group without a button on).
  std::optional<uint8_t> CodeForButtons(std::array<int, 2> buttons) const;
};

const CodeTable& SexCodes();          // optSei: 0 男, other 女
const CodeTable& GrowthCodes();       // optSeichou and optNouryoku, one byte for both
const CodeTable& PersonalityCodes();  // optSeikaku
const CodeTable& VoiceCodes();        // optOnsei
const CodeTable& SpeechCodes();       // optKuchou, codes out of button order
const CodeTable& KanshitsuCodes();    // optKanshitsu (漢室)

enum class FieldKind {
  Text,       // Shift-JIS double-byte characters; the slot's last byte is never part of it
  U8,         // one byte, 0-255
  U16,        // little-endian, written from a 32-bit integer's low 16 bits
  OfficerNo,  // like U16, but its text goes through RefNoFromText ("0" is no officer)
  Code,       // one byte through a code table
  Marker,     // the in-use marker: always written as kInUseMarker
};

// One field of the record. The table lists the fields in the order a save
// writes them.
struct FieldSpec {
  int offset = 0;
  int width = 0;  // bytes of the slot, the last byte of a text slot included
  FieldKind kind = FieldKind::U8;
  ControlRef control;                // for a Code field, control.array is its first option group
  const char* label = "";            // the field's caption, as failure descriptions name it
  const CodeTable* codes = nullptr;  // Code fields only
  bool widenEachChar = false;        // Text fields: widen each character before encoding

  // Character positions of a text field: all but the last byte, two bytes each.
  int TextPositions() const { return (width - 1) / 2; }
};

// Every field of the record, in save order. Offsets not covered by a field
// (and the last byte of each text slot) are not interpreted.
const std::vector<FieldSpec>& RecordFields();

// The field shown in a text box, nullptr when no field belongs to it
// (txtYY(2), the lifespan, is derived and has none).
const FieldSpec* FieldForControl(ControlRef control);

// The text box or option index of `fields` that a field fills.
QString* FieldText(OfficerFields& fields, ControlRef control);
const QString* FieldText(const OfficerFields& fields, ControlRef control);
int* OptionIndex(OfficerFields& fields, const Control& group);
int OptionIndex(const OfficerFields& fields, const Control& group);

constexpr int kInUseOffset = 100;
constexpr uint8_t kInUseMarker = 8;

bool IsUsedRecord(const RecordBytes& record);

// A text field of the record (its slot without the last byte, cut at NUL).
QString ReadTextField(const RecordBytes& record, const FieldSpec& field);
QString FamilyName(const RecordBytes& record);  // 姓
QString GivenName(const RecordBytes& record);   // 名

// The texts the editor shows for a used record. txtYY[2] stays empty.
// An officer-number box holding 0 shows "000", the text a pick of entry 000
// gives, so that saving it unchanged keeps officer 0; "0" means no officer.
OfficerFields DecodeRecord(const RecordBytes& record);

// What the form shows for an empty slot: empty names, 0 for abilities and
// years (寿命 too), 3 for aptitudes, no officer in every relation box, no
// option button on; the model boxes as the record's bytes read.
OfficerFields EmptySlotFields(const RecordBytes& record);

// Writes every field over `record` in the program's save order, then the
// in-use marker. On failure returns the field and its description; the bytes
// of the steps before it stay written.
std::optional<FieldFailure> EncodeRecord(const OfficerFields& fields, RecordBytes& record);

// "0" is no officer (65535); any other text its 32-bit value; nullopt when
// the text is no number or out of range.
std::optional<int32_t> RefNoFromText(const QString& text);

}  // namespace karuvel
