#pragma once
// The 757-byte officer record: one table of fields and the code tables, read
// in both directions. Bytes that no field names are never touched.

#include "state/ProgramState.h"

#include <QString>
#include <array>
#include <optional>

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
};

constexpr int kInUseOffset = 100;
constexpr uint8_t kInUseMarker = 8;

bool IsUsedRecord(const RecordBytes& record);

// A text field of the record (its slot without the last byte, cut at NUL).
QString FamilyName(const RecordBytes& record);  // 姓
QString GivenName(const RecordBytes& record);   // 名

// The texts the editor shows for a used record. txtYY[2] stays empty.
OfficerFields DecodeRecord(const RecordBytes& record);

// Writes every field over `record` in the program's save order, then the
// in-use marker. On failure returns its description; the bytes of the steps
// before it stay written.
std::optional<QString> EncodeRecord(const OfficerFields& fields, RecordBytes& record);

// "0" is no officer (65535); any other text its 32-bit value; nullopt when
// the text is no number or out of range.
std::optional<int32_t> RefNoFromText(const QString& text);

}  // namespace karuvel
