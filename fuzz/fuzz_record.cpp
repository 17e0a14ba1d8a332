// SPDX-License-Identifier: GPL-3.0-or-later
// The officer record: the input, cut or padded with zeros to 757 bytes, is
// decoded into the editor's fields and encoded back over a copy of itself.

#include "FuzzCheck.h"
#include "datafile/RecordLayout.h"
#include "text/Cp932.h"
#include "text/Widen.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

using namespace karuvel;

// Which bytes the field table writes: a text field all of its slot but the
// last byte, any other field its whole width.
std::array<bool, kRecordSize> OwnedBytes() {
  std::array<bool, kRecordSize> owned{};
  for (const FieldSpec& field : RecordFields()) {
    const int written = field.kind == FieldKind::Text ? field.width - 1 : field.width;
    for (int i = field.offset; i < field.offset + written; ++i) {
      KARUVEL_REQUIRE(i >= 0 && i < kRecordSize && !owned[size_t(i)]);
      owned[size_t(i)] = true;
    }
  }
  return owned;
}

// The owned bytes, checked once against the layout: the editor owns every
// byte but these.
const std::array<bool, kRecordSize>& Owned() {
  static const std::array<bool, kRecordSize> owned = [] {
    std::array<bool, kRecordSize> expected;
    expected.fill(true);
    const std::vector<std::pair<int, int>> untouched{
        {4, 4},     {9, 9},     {14, 14},   {39, 39},   {52, 52},   {62, 62},
        {69, 69},   {72, 74},   {95, 99},   {101, 106}, {119, 123}, {125, 128},
        {133, 134}, {144, 734}, {741, 756}};
    for (const auto& [first, last] : untouched) {
      for (int i = first; i <= last; ++i) expected[size_t(i)] = false;
    }
    const std::array<bool, kRecordSize> fromTable = OwnedBytes();
    KARUVEL_REQUIRE(fromTable == expected);
    return fromTable;
  }();
  return owned;
}

// What a text box's text becomes in its slot: widened where the field says
// so, its first TextPositions() characters; nullopt when one of those has
// no double-byte form.
std::optional<QString> StoredText(const FieldSpec& field, const QString& text) {
  const QString source = field.widenEachChar ? WidenEachChar(text) : text;
  QList<uint> chars = source.toUcs4();
  if (chars.size() > field.TextPositions()) chars.resize(field.TextPositions());
  for (const uint c : chars) {
    if (EncodeCp932Char(char32_t(c)).kind != CharEncoding::DoubleByte) return std::nullopt;
  }
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), chars.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RecordBytes record{};
  std::memcpy(record.data(), data, std::min(size, record.size()));

  const OfficerFields fields = DecodeRecord(record);
  RecordBytes saved = record;
  const std::optional<FieldFailure> failure = EncodeRecord(fields, saved);

  // The bytes the editor does not own stay, whether the save succeeds or not.
  const std::array<bool, kRecordSize>& owned = Owned();
  for (size_t i = 0; i < record.size(); ++i) {
    if (!owned[i]) KARUVEL_REQUIRE(saved[i] == record[i]);
  }

  // What was read saves again, unless a name holds a character without a
  // double-byte form; the numbers and options read are always in range.
  OfficerFields expected = fields;
  bool encodable = true;
  for (const FieldSpec& field : RecordFields()) {
    if (field.kind != FieldKind::Text) continue;
    QString* text = FieldText(expected, field.control);
    const std::optional<QString> stored = StoredText(field, *text);
    if (stored) {
      *text = *stored;
    } else {
      encodable = false;
    }
  }
  KARUVEL_REQUIRE(failure.has_value() == !encodable);
  if (failure) {
    KARUVEL_REQUIRE(!failure->message.isEmpty());
    return 0;
  }

  // The saved record is a used one, reads back as what was saved, and
  // saving that again changes no byte.
  KARUVEL_REQUIRE(IsUsedRecord(saved));
  const OfficerFields reread = DecodeRecord(saved);
  KARUVEL_REQUIRE(reread == expected);
  RecordBytes again = saved;
  KARUVEL_REQUIRE(!EncodeRecord(reread, again).has_value());
  KARUVEL_REQUIRE(again == saved);
  return 0;
}
