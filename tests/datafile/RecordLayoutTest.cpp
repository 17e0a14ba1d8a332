// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/RecordLayout.h"

#include "OfficerFieldsFixture.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <vector>

namespace karuvel {
namespace {

constexpr uint8_t kOld = 0xA5;  // what every byte holds before a save

RecordBytes Filled(uint8_t value) {
  RecordBytes record;
  record.fill(value);
  return record;
}

// Boxes as the editor holds them after the input check: every one valid.
OfficerFields ValidFields() { return testing::ValidOfficerFields(); }

QByteArray Bytes(const RecordBytes& record, int offset, int count) {
  return QByteArray(reinterpret_cast<const char*>(record.data()) + offset, count);
}

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

RecordBytes Encoded(const OfficerFields& fields) {
  RecordBytes record = Filled(kOld);
  const auto failure = EncodeRecord(fields, record);
  EXPECT_FALSE(failure.has_value()) << failure.value_or(FieldFailure{}).message.toStdString();
  return record;
}

TEST(RecordLayoutTable, EveryBoxButTheLifespanHasOneField) {
  const std::vector<std::pair<Control, int>> arrays{
      {Control::txtName, 5},  {Control::txtParam, 6},   {Control::txtYY, 4},
      {Control::txtModel, 9}, {Control::txtTekisei, 6}, {Control::txtB_No, 18}};
  for (auto [array, count] : arrays) {
    for (int i = 0; i < count; ++i) {
      const FieldSpec* field = FieldForControl({array, i});
      if (array == Control::txtYY && i == 2) {
        EXPECT_EQ(field, nullptr);
      } else {
        ASSERT_NE(field, nullptr) << ControlName(array).toStdString() << "(" << i << ")";
      }
    }
  }
  EXPECT_EQ(FieldForControl({Control::txtName, 3})->offset, 15);
  EXPECT_EQ(FieldForControl({Control::txtB_No, 2})->offset, 739);
  EXPECT_EQ(FieldForControl({Control::txtModel, 8})->offset, 135);
}

TEST(RecordLayoutRead, InUseMarkerIsExactlyEight) {
  for (uint8_t marker : {0, 7, 9, 255}) {
    RecordBytes record{};
    record[kInUseOffset] = marker;
    EXPECT_FALSE(IsUsedRecord(record)) << int(marker);
  }
  RecordBytes record{};
  record[kInUseOffset] = 8;
  EXPECT_TRUE(IsUsedRecord(record));
}

TEST(RecordLayoutRead, TextSlotsAreCutAtNulAndNeverIncludeTheLastByte) {
  RecordBytes record = Filled(0);
  const QByteArray family = Hex("4142000000");
  std::copy(family.begin(), family.end(), record.begin());
  const QByteArray given = Hex("8E52936341");  // 山田 and a last byte that is no NUL
  std::copy(given.begin(), given.end(), record.begin() + 5);
  record[10] = 0;
  record[11] = 0x41;
  EXPECT_EQ(FamilyName(record), QStringLiteral("AB"));
  EXPECT_EQ(GivenName(record), QStringLiteral("山田"));
  EXPECT_EQ(DecodeRecord(record).txtName[2], QString());
}

TEST(RecordLayoutRead, NumbersShowAsDecimalText) {
  RecordBytes record = Filled(0);
  record[58] = 0xD0;  // 生年 2000
  record[59] = 0x07;
  record[60] = 0x3C;  // 没年 2108
  record[61] = 0x08;
  record[113] = 255;  // 統率
  record[135] = 7;    // ﾓｰｼｮﾝ
  record[63] = 0x52;  // 血縁 850
  record[64] = 0x03;
  record[65] = 0xFF;  // 父親: nobody
  record[66] = 0xFF;
  const OfficerFields f = DecodeRecord(record);
  EXPECT_EQ(f.txtYY[0], QStringLiteral("2000"));
  EXPECT_EQ(f.txtYY[1], QStringLiteral("0"));  // a year of 0 is no officer number
  EXPECT_EQ(f.txtYY[2], QString());
  EXPECT_EQ(f.txtYY[3], QStringLiteral("2108"));
  EXPECT_EQ(f.txtParam[0], QStringLiteral("255"));
  EXPECT_EQ(f.txtParam[1], QStringLiteral("0"));
  EXPECT_EQ(f.txtModel[8], QStringLiteral("7"));
  EXPECT_EQ(f.txtB_No[1], QStringLiteral("850"));
  EXPECT_EQ(f.txtB_No[3], QStringLiteral("65535"));
}

TEST(RecordLayoutRead, OfficerZeroShowsAsEntry000AndSavesAsOfficerZero) {
  RecordBytes record = Filled(0);  // face number, 相性 and every relation 00 00
  record[67] = 0xFF;               // 母親: nobody
  record[68] = 0xFF;
  const OfficerFields shown = DecodeRecord(record);
  for (int k = 0; k < 18; ++k) {
    EXPECT_EQ(shown.txtB_No[size_t(k)], k == 4 ? QStringLiteral("65535") : QStringLiteral("000"))
        << "txtB_No(" << k << ")";
  }
  RecordBytes saved = Filled(kOld);
  ASSERT_FALSE(EncodeRecord(shown, saved));
  EXPECT_EQ(Bytes(saved, 53, 2), Hex("0000"));   // 顔番号
  EXPECT_EQ(Bytes(saved, 739, 2), Hex("0000"));  // 相性
  EXPECT_EQ(Bytes(saved, 63, 2), Hex("0000"));   // 血縁
  EXPECT_EQ(Bytes(saved, 67, 2), Hex("FFFF"));   // 母親
  EXPECT_EQ(Bytes(saved, 93, 2), Hex("0000"));   // 嫌悪武将5
}

TEST(RecordLayoutRead, OptionsFollowTheCodeTables) {
  struct Case {
    int offset;
    uint8_t code;
    Control group;
    int button;
  };
  const std::vector<Case> cases{
      {55, 0, Control::optSei, 0},        {55, 1, Control::optSei, 1},
      {55, 2, Control::optSei, 1},        {131, 14, Control::optKuchou, 0},
      {131, 7, Control::optKuchou, 0},    {131, 0, Control::optKuchou, 0},
      {131, 5, Control::optKuchou, 9},    {131, 9, Control::optKuchou, 2},
      {131, 6, Control::optKuchou, 4},    {129, 3, Control::optSeikaku, 3},
      {129, 4, Control::optSeikaku, 0},   {130, 5, Control::optOnsei, 5},
      {130, 6, Control::optOnsei, 0},     {132, 2, Control::optKanshitsu, 2},
      {132, 3, Control::optKanshitsu, 0},
  };
  for (const Case& c : cases) {
    RecordBytes record = Filled(0);
    record[size_t(c.offset)] = c.code;
    EXPECT_EQ(OptionIndex(DecodeRecord(record), c.group), c.button)
        << ControlName(c.group).toStdString() << " code " << int(c.code);
  }
}

TEST(RecordLayoutCodes, GrowthCodesHoldInBothDirections) {
  // code → 成長期 (維持 早熟 普通 晩成), 能力持続 (長い 短い)
  const std::vector<std::array<int, 3>> table{{0, 0, 0}, {1, 0, 1}, {2, 1, 1}, {3, 1, 0},
                                              {4, 2, 1}, {5, 2, 0}, {6, 3, 0}, {7, 3, 1}};
  for (auto [code, seichou, nouryoku] : table) {
    RecordBytes record = Filled(0);
    record[118] = uint8_t(code);
    const OfficerFields shown = DecodeRecord(record);
    EXPECT_EQ(shown.optSeichou, seichou) << "code " << code;
    EXPECT_EQ(shown.optNouryoku, nouryoku) << "code " << code;

    OfficerFields f = ValidFields();
    f.optSeichou = seichou;
    f.optNouryoku = nouryoku;
    EXPECT_EQ(Encoded(f)[118], code);
  }
  for (uint8_t code : {8, 255}) {
    RecordBytes record = Filled(0);
    record[118] = code;
    EXPECT_EQ(DecodeRecord(record).optSeichou, 0);
    EXPECT_EQ(DecodeRecord(record).optNouryoku, 0);
  }
}

TEST(RecordLayoutCodes, EachButtonWritesItsCode) {
  const std::vector<uint8_t> speech{14, 15, 9, 10, 6, 13, 12, 8, 11, 5};
  for (int button = 0; button < 10; ++button) {
    OfficerFields f = ValidFields();
    f.optKuchou = button;
    EXPECT_EQ(Encoded(f)[131], speech[size_t(button)]) << "口調 button " << button;
  }
  OfficerFields f = ValidFields();
  f.optSei = 1;
  f.optSeikaku = 3;
  f.optOnsei = 5;
  f.optKanshitsu = 2;
  const RecordBytes record = Encoded(f);
  EXPECT_EQ(record[55], 1);
  EXPECT_EQ(record[129], 3);
  EXPECT_EQ(record[130], 5);
  EXPECT_EQ(record[132], 2);
}

TEST(RecordLayoutWrite, NamesBecomeDoubleBytePositionsPaddedWithNul) {
  OfficerFields f = ValidFields();
  f.txtName[0] = QStringLiteral("李");
  f.txtName[2] = QString();
  f.txtName[3] = QStringLiteral("アイウエオカキクケコサシスセ");  // 14 characters
  f.txtName[4] = QStringLiteral("ｶﾝｳ");
  RecordBytes record = Encoded(f);
  EXPECT_EQ(Bytes(record, 0, 5), Hex("979B0000A5"));
  EXPECT_EQ(Bytes(record, 10, 5), Hex("00000000A5"));
  EXPECT_EQ(Bytes(record, 15, 25),
            Hex("83418343834583478349834A834C834E8350835283548356A5"));  // the first 12
  EXPECT_EQ(Bytes(record, 40, 13), Hex("834A83938345000000000000A5"));

  f.txtName[4] = QStringLiteral("ｶﾞ");  // the voiced mark stays a character of its own
  record = Encoded(f);
  EXPECT_EQ(Bytes(record, 40, 13), Hex("834A814A0000000000000000A5"));
}

TEST(RecordLayoutWrite, NameCharactersWithoutADoubleByteFormFail) {
  const std::vector<QString> bad{QStringLiteral("A李"), QStringLiteral("李ｱ"),
                                 QString::fromUcs4(U"\U00020BB7"), QString(QChar(0xD842))};
  for (const QString& name : bad) {
    OfficerFields f = ValidFields();
    f.txtName[0] = name;
    RecordBytes record = Filled(kOld);
    const auto failure = EncodeRecord(f, record);
    ASSERT_TRUE(failure.has_value()) << name.toStdString();
    EXPECT_TRUE(failure->message.startsWith(QStringLiteral("「姓」")))
        << failure->message.toStdString();
    EXPECT_TRUE(failure->control == (ControlRef{Control::txtName, 0}));
    EXPECT_EQ(Bytes(record, 5, 4), Hex("A5A5A5A5")) << "名 is written after 姓";
    EXPECT_EQ(record[kInUseOffset], kOld);
  }
  // Characters past the slot's positions are ignored, whatever they are.
  OfficerFields f = ValidFields();
  f.txtName[0] = QStringLiteral("李李A");
  EXPECT_EQ(Bytes(Encoded(f), 0, 4), Hex("979B979B"));
}

TEST(RecordLayoutWrite, ByteFieldsRoundHalfToEvenAndStayWithinAByte) {
  struct Case {
    const char* text;
    int byte;  // -1: fails
  };
  const std::vector<Case> cases{{"0", 0},    {"255", 255}, {"254.5", 254}, {"253.5", 254},
                                {"-0.4", 0}, {" 7 ", 7},   {"255.5", -1},  {"256", -1},
                                {"-1", -1},  {"", -1},     {"1e2", -1},    {"abc", -1}};
  for (const Case& c : cases) {
    OfficerFields f = ValidFields();
    f.txtParam[1] = QString::fromUtf8(c.text);  // 武力
    RecordBytes record = Filled(kOld);
    const auto failure = EncodeRecord(f, record);
    if (c.byte < 0) {
      ASSERT_TRUE(failure.has_value()) << c.text;
      EXPECT_TRUE(failure->message.contains(QStringLiteral("「武力」")))
          << failure->message.toStdString();
      EXPECT_TRUE(failure->control == (ControlRef{Control::txtParam, 1}));
      EXPECT_EQ(record[114], kOld);
      EXPECT_EQ(record[113], 50) << "統率 is written before 武力";
    } else {
      ASSERT_FALSE(failure.has_value()) << c.text;
      EXPECT_EQ(record[114], c.byte) << c.text;
    }
  }
}

TEST(RecordLayoutWrite, YearsAndRelationsAreWordFields) {
  struct Case {
    Control array;
    int index;
    const char* text;
    int offset;
    const char* bytes;  // nullptr: fails
  };
  const std::vector<Case> cases{
      {Control::txtYY, 0, "190", 58, "BE00"},         {Control::txtYY, 1, "2000", 56, "D007"},
      {Control::txtYY, 3, "65536", 60, "0000"},       {Control::txtYY, 3, "0", 60, "0000"},
      {Control::txtYY, 0, "-1", 58, "FFFF"},          {Control::txtYY, 0, "2.5", 58, "0200"},
      {Control::txtYY, 0, "2147483648", 58, nullptr}, {Control::txtYY, 0, "x", 58, nullptr},
      {Control::txtB_No, 3, "0", 65, "FFFF"},         {Control::txtB_No, 3, "65535", 65, "FFFF"},
      {Control::txtB_No, 3, "00", 65, "0000"},        {Control::txtB_No, 3, "000", 65, "0000"},
      {Control::txtB_No, 3, "850", 65, "5203"},       {Control::txtB_No, 2, "0", 739, "FFFF"},
      {Control::txtB_No, 0, "0", 53, "FFFF"},         {Control::txtB_No, 17, "999", 93, "E703"},
      {Control::txtB_No, 3, "", 65, nullptr},
  };
  for (const Case& c : cases) {
    OfficerFields f = ValidFields();
    *FieldText(f, {c.array, c.index}) = QString::fromUtf8(c.text);
    RecordBytes record = Filled(kOld);
    const auto failure = EncodeRecord(f, record);
    if (c.bytes) {
      ASSERT_FALSE(failure.has_value()) << c.text;
      EXPECT_EQ(Bytes(record, c.offset, 2), Hex(c.bytes)) << c.text << " at " << c.offset;
    } else {
      ASSERT_TRUE(failure.has_value()) << c.text;
      EXPECT_EQ(Bytes(record, c.offset, 2), Hex("A5A5")) << c.text;
    }
  }
}

TEST(RecordLayoutRefNo, ZeroIsNoOfficerAndOtherTextsTheirValue) {
  EXPECT_EQ(RefNoFromText(QStringLiteral("0")), kNoOfficer);
  EXPECT_EQ(RefNoFromText(QStringLiteral("000")), 0);
  EXPECT_EQ(RefNoFromText(QStringLiteral("850")), 850);
  EXPECT_EQ(RefNoFromText(QStringLiteral("-3")), -3);
  EXPECT_EQ(RefNoFromText(QStringLiteral("abc")), std::nullopt);
  EXPECT_EQ(RefNoFromText(QStringLiteral("2147483648")), std::nullopt);
}

TEST(RecordLayoutWrite, AGroupWithoutAButtonFailsAtItsStep) {
  OfficerFields f = ValidFields();
  f.optOnsei = 4;
  f.optKuchou = -1;
  f.txtTekisei[0] = QStringLiteral("5");
  f.txtB_No[1] = QStringLiteral("850");
  RecordBytes record = Filled(kOld);
  const auto failure = EncodeRecord(f, record);
  ASSERT_TRUE(failure.has_value());
  EXPECT_TRUE(failure->message.contains(QStringLiteral("「口調」")))
      << failure->message.toStdString();
  EXPECT_EQ(record[130], 4) << "音声 is written before 口調";
  EXPECT_EQ(record[131], kOld);
  EXPECT_EQ(record[132], kOld);  // 漢室
  EXPECT_EQ(record[107], kOld);  // 槍兵
  EXPECT_EQ(record[kInUseOffset], kOld);
  EXPECT_EQ(Bytes(record, 63, 2), Hex("A5A5"));

  f = ValidFields();
  f.optNouryoku = -1;
  record = Filled(kOld);
  ASSERT_TRUE(EncodeRecord(f, record).has_value());
  EXPECT_EQ(record[118], kOld);
  EXPECT_EQ(record[55], 0) << "性別 is written before the growth code";
}

TEST(RecordLayoutWrite, ASaveWritesTheMarkerAndNeverReadsTheLifespan) {
  const RecordBytes record = Encoded(ValidFields());
  EXPECT_TRUE(IsUsedRecord(record));
  EXPECT_EQ(record[62], kOld);
  OfficerFields f = ValidFields();
  f.txtYY[2] = QStringLiteral("not a number");  // the lifespan is never read
  EXPECT_EQ(Encoded(f), record);
}

}  // namespace
}  // namespace karuvel
