// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/SaveRecord.h"

#include "OfficerFieldsFixture.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace karuvel {
namespace {

// A valid officer whose family name a save trims and widens.
OfficerFields ValidFields() {
  OfficerFields f = testing::ValidOfficerFields();
  f.txtName[0] = QStringLiteral(" ﾔﾏ");
  return f;
}

RecordBytes Filled(uint8_t value) {
  RecordBytes record;
  record.fill(value);
  return record;
}

// A save writes the names as the checks leave them over the slot's own
// bytes, and leaves the bytes no field names as they were.
TEST(RecordToSave, WritesTheCheckedFieldsOverTheSlotsBytes) {
  const RecordBytes slot = Filled(0xA5);
  const SaveImage image = RecordToSave(ValidFields(), slot);
  ASSERT_FALSE(image.failure.has_value()) << image.failure->message.toStdString();
  EXPECT_EQ(image.txtName.value(0), QStringLiteral("ヤマ"));
  EXPECT_EQ(FamilyName(image.record), QStringLiteral("ヤマ"));
  EXPECT_EQ(image.record[4], 0xA5);  // the name slot's last byte
  EXPECT_EQ(image.record[kInUseOffset], kInUseMarker);

  OfficerFields normal = ValidFields();
  normal.txtName[0] = QStringLiteral("ヤマ");
  RecordBytes encoded = slot;
  ASSERT_FALSE(EncodeRecord(normal, encoded).has_value());
  EXPECT_EQ(image.record, encoded);
}

// The failing box comes with the message, whether a check or the encoding
// refused it, and a failed save leaves its message as the log shows it.
TEST(RecordToSave, NamesTheFailingFieldOfACheckAndOfTheEncoding) {
  struct Case {
    const char* what;
    void (*change)(OfficerFields&);
    ControlRef field;
    bool check;
    QString messageStart;
  };
  const Case cases[] = {
      {"empty given name",
       [](OfficerFields& f) { f.txtName[1] = QStringLiteral("　"); },
       {Control::txtName, 1},
       true,
       QStringLiteral("名前をいれてください\r\nパラメータ : 名")},
      {"ability out of range",
       [](OfficerFields& f) { f.txtParam[2] = QStringLiteral("300"); },
       {Control::txtParam, 2},
       true,
       QStringLiteral("パラメータは")},
      {"death year no number",
       [](OfficerFields& f) { f.txtYY[3] = QStringLiteral("x"); },
       {Control::txtYY, 3},
       true,
       QStringLiteral("入力できるのは数値のみです\r\nパラメータ : 没年")},
      {"special skill out of range",
       [](OfficerFields& f) { f.txtParam[5] = QStringLiteral("256"); },
       {Control::txtParam, 5},
       false,
       QStringLiteral("「特技」")},
      {"no speech button", [](OfficerFields& f) { f.optKuchou = -1; },
       FieldForControl({Control::optKuchou, -1})->control, false, QStringLiteral("「口調」")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OfficerFields fields = ValidFields();
    c.change(fields);
    const SaveImage image = RecordToSave(fields, Filled(0));
    ASSERT_TRUE(image.failure.has_value());
    EXPECT_TRUE(image.failure->control == c.field);
    EXPECT_EQ(image.failedCheck, c.check);
    EXPECT_TRUE(image.failure->message.startsWith(c.messageStart))
        << image.failure->message.toStdString();

    FailureState failures;
    EXPECT_EQ(LeaveSaveFailure(image, failures), -1);
    EXPECT_EQ(c.check ? failures.LastErrorMessage : failures.LastFailureDescription,
              image.failure->message);
    EXPECT_TRUE((c.check ? failures.LastFailureDescription : failures.LastErrorMessage).isEmpty());
  }
}

}  // namespace
}  // namespace karuvel
