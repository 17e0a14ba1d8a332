// SPDX-License-Identifier: GPL-3.0-or-later
// A record's 2-byte fields read as the program reads them: high and low byte
// as padded hexadecimal text, joined and turned into decimal by ConvertRadix.
// The record layout takes a shorter road; for every word both agree.

#include "datafile/RecordLayout.h"
#include "text/NumberText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace karuvel {
namespace {

TEST(WordText, EveryWordReadsAsTheProgramsHexadecimalRoadGivesIt) {
  const FieldSpec& birthYear = *FieldForControl({Control::txtYY, kBirthYear});
  const FieldSpec& father = *FieldForControl({Control::txtB_No, 3});
  RecordBytes record{};
  for (int value = 0; value <= 65535; ++value) {
    const uint8_t low = uint8_t(value & 0xFF);
    const uint8_t high = uint8_t(value >> 8);
    record[size_t(birthYear.offset)] = low;
    record[size_t(birthYear.offset) + 1] = high;
    record[size_t(father.offset)] = low;
    record[size_t(father.offset) + 1] = high;
    const QString hexadecimal = PadZero(QString::number(high, 16).toUpper(), 2) +
                                PadZero(QString::number(low, 16).toUpper(), 2);
    const QString expected = ConvertRadix(hexadecimal, 16, 10);
    const OfficerFields fields = DecodeRecord(record);
    ASSERT_EQ(fields.txtYY[kBirthYear], expected) << value;
    // Officer 0 shows as "000", as a pick of entry 000 would.
    ASSERT_EQ(fields.txtB_No[3], value == 0 ? QStringLiteral("000") : expected) << value;
  }
}

// Writing: Hex4's digits, the first two the high byte, against the bytes
// the save writes, for words, negative numbers and the ends of 32 bits.
TEST(WordText, EveryValueIsWrittenAsHex4GivesIt) {
  const RecordBytes demoRecord = [] {
    RecordBytes record{};
    record[kInUseOffset] = kInUseMarker;
    return record;
  }();
  OfficerFields fields = DecodeRecord(demoRecord);
  fields.txtName[0] = QStringLiteral("山");
  fields.txtName[1] = QStringLiteral("田");
  fields.txtName[3] = QStringLiteral("ヤマダ");
  const FieldSpec& death = *FieldForControl({Control::txtYY, kDeathYear});
  std::vector<int64_t> values{-1, -65536, -65537, 65536, 65537, INT32_MAX, INT32_MIN};
  for (int64_t v = 0; v <= 65535; v += 7) values.push_back(v);
  values.push_back(65535);
  for (const int64_t value : values) {
    fields.txtYY[kDeathYear] = QString::number(value);
    RecordBytes record = demoRecord;
    ASSERT_FALSE(EncodeRecord(fields, record)) << value;
    const QString hex = Hex4(int32_t(value));
    ASSERT_EQ(record[size_t(death.offset) + 1], hex.mid(0, 2).toUInt(nullptr, 16)) << value;
    ASSERT_EQ(record[size_t(death.offset)], hex.mid(2, 2).toUInt(nullptr, 16)) << value;
  }
}

}  // namespace
}  // namespace karuvel
