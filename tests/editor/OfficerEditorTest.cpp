// SPDX-License-Identifier: GPL-3.0-or-later
// Showing a record in the window's controls, resetting them for an empty
// slot, the checks before a save and gathering the controls back.

#include "EditorFixture.h"

#include "datafile/RecordLayout.h"
#include "demodata/DemoData.h"
#include "editor/CombatPreview.h"
#include "editor/RelationsPanel.h"
#include "widgets/OptionGroup.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace karuvel::testing {
namespace {

const QString kNameMissing = QStringLiteral("名前をいれてください");
const QString kAbilityRange = QStringLiteral("パラメータは0～255の間で入力してください");
const QString kFieldPrefix = QStringLiteral("パラメータ : ");

constexpr int kYamadaSlot = 3;          // 山田 太郎, a man
constexpr int kZhangFeiWomanSlot = 50;  // 加藤 陽子, who speaks as 張飛

void PutWord(RecordBytes& record, int offset, uint8_t low, uint8_t high) {
  record[size_t(offset)] = low;
  record[size_t(offset + 1)] = high;
}

std::array<OptionGroup*, 7> Groups(const frmMain& w) {
  return {w.optSeiGroup,   w.optSeichouGroup, w.optNouryokuGroup, w.optSeikakuGroup,
          w.optOnseiGroup, w.optKuchouGroup,  w.optKanshitsuGroup};
}

class OfficerEditorTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    FillReferenceList();
  }
  // Shows `record` as LoadOfficerData leaves it: read into the buffer first.
  void Show(const RecordBytes& record) {
    state.RecordBuffer = record;
    editor.ShowRecord(record);
  }
};

TEST_F(OfficerEditorTest, ShowsAUsedRecordWithItsDerivedValuesAndRelationNames) {
  RecordBytes record = demo::MakeDemoRecord(kYamadaSlot);
  PutWord(record, 58, 0xD0, 0x07);  // 生年 2000
  PutWord(record, 60, 0x3C, 0x08);  // 没年 2108
  record[113] = 80;                 // 統率
  record[114] = 90;                 // 武力
  record[107] = 5;                  // 槍兵
  record[118] = 5;                  // growth: 普通, 長い
  record[55] = 1;                   // 女
  record[131] = 5;                  // 口調 張飛
  PutWord(record, 53, 0x2A, 0x00);  // face number 42
  PutWord(record, 63, 0xFF, 0xFF);  // 血縁: nobody
  PutWord(record, 65, 0x52, 0x03);  // 父親: 850, new officer 1
  PutWord(record, 67, 0x4D, 0x00);  // 母親: 77
  window.txtB_Name[0]->setText(QStringLiteral("keep"));

  Show(record);

  EXPECT_EQ(window.txtName[0]->text(), QStringLiteral("山田"));
  EXPECT_EQ(window.txtName[1]->text(), QStringLiteral("太郎"));
  EXPECT_EQ(window.txtName[3]->text(), QStringLiteral("ヤマダタロウ"));
  EXPECT_EQ(window.txtYY[0]->text(), QStringLiteral("2000"));
  EXPECT_EQ(window.txtYY[3]->text(), QStringLiteral("2108"));
  EXPECT_EQ(window.txtYY[2]->text(), QStringLiteral("108"));
  EXPECT_EQ(window.txtParam[0]->text(), QStringLiteral("80"));
  EXPECT_EQ(window.optSeiGroup->checkedIndex(), 1);
  EXPECT_EQ(window.optKuchouGroup->checkedIndex(), 9);
  EXPECT_EQ(window.optSeichouGroup->checkedIndex(), 2);
  EXPECT_EQ(window.optNouryokuGroup->checkedIndex(), 0);
  // The preview follows the record before anything is touched.
  EXPECT_EQ(window.lblKougeki[0]->text(), QStringLiteral("107"));
  EXPECT_EQ(window.lblBougyo[0]->text(), QStringLiteral("90"));

  EXPECT_EQ(window.txtB_No[0]->text(), QStringLiteral("42"));
  EXPECT_EQ(window.txtB_Name[0]->text(), QStringLiteral("keep"));  // the face number has no name
  EXPECT_EQ(window.txtB_No[1]->text(), QStringLiteral("65535"));
  EXPECT_EQ(window.txtB_Name[1]->text(), QString());
  EXPECT_EQ(window.txtB_No[3]->text(), QStringLiteral("850"));
  EXPECT_EQ(window.txtB_Name[3]->text(), QStringLiteral("山田太郎"));
  EXPECT_EQ(window.txtB_No[4]->text(), QStringLiteral("77"));
  EXPECT_EQ(window.txtB_Name[4]->text(), QStringLiteral("藤井"));

  // Every name box whose text changed went through its change rule (this
  // officer has no 字読み, so that empty box saw no change).
  const std::array<int, 4> limits = {2, 2, 2, 12};
  for (size_t i = 0; i < limits.size(); ++i)
    EXPECT_EQ(window.txtName[i]->textLimit(), limits[i]) << i;
}

TEST_F(OfficerEditorTest, ADeathBeforeTheBirthShowsLifespanZero) {
  RecordBytes record = demo::MakeDemoRecord(kYamadaSlot);
  PutWord(record, 58, 200, 0);
  PutWord(record, 60, 150, 0);
  Show(record);
  EXPECT_EQ(window.txtYY[2]->text(), QStringLiteral("0"));
}

TEST_F(OfficerEditorTest, ShowingAndGatheringGivesBackEveryRecordByteForByte) {
  for (int slot : demo::DemoUsedSlots()) {
    SCOPED_TRACE(slot);
    const RecordBytes record = demo::MakeDemoRecord(slot);
    Show(record);
    ASSERT_EQ(editor.GatherRecord(), 0) << state.Failures.LastFailureDescription.toStdString();
    RecordBytes expected = record;
    // A 口調 code outside its table is shown as button 0 丁寧 and saved as its code.
    if (slot == demo::kDemoOutOfTableSlot) expected[131] = 14;
    EXPECT_EQ(state.RecordBuffer, expected);
  }
}

TEST_F(OfficerEditorTest, AnEmptySlotAfterAWomanWhoSpeaksAsZhangFei) {
  Show(demo::MakeDemoRecord(kZhangFeiWomanSlot));
  ASSERT_EQ(window.optSeiGroup->checkedIndex(), 1);
  ASSERT_EQ(window.optKuchouGroup->checkedIndex(), 9);
  window.txtB_No[5]->setText(QStringLiteral("850"));
  ASSERT_EQ(window.txtB_Name[5]->text(), QStringLiteral("山田太郎"));
  window.txtB_Name[0]->setText(QStringLiteral("keep"));
  window.txtRetsuden->setPlainText(QStringLiteral("列伝"));
  std::array<int, 7> options;
  for (size_t g = 0; g < options.size(); ++g) options[g] = Groups(window)[g]->checkedIndex();
  std::array<QString, 9> models;
  for (size_t i = 0; i < models.size(); ++i) models[i] = window.txtModel[i]->text();
  const int comboEntries = window.Combo1[0]->count();

  editor.ResetForEmptySlot();

  for (size_t g = 0; g < options.size(); ++g)
    EXPECT_EQ(Groups(window)[g]->checkedIndex(), options[g]) << g;
  for (size_t i = 0; i < models.size(); ++i) EXPECT_EQ(window.txtModel[i]->text(), models[i]) << i;
  for (TextBox* box : window.txtName) EXPECT_EQ(box->text(), QString());
  for (TextBox* box : window.txtParam) EXPECT_EQ(box->text(), QStringLiteral("0"));
  for (TextBox* box : window.txtYY) EXPECT_EQ(box->text(), QStringLiteral("0"));
  for (TextBox* box : window.txtTekisei) EXPECT_EQ(box->text(), QStringLiteral("3"));
  for (TextBox* box : window.txtB_No) EXPECT_EQ(box->text(), QStringLiteral("65535"));
  // Nothing of the officer before seems to belong to the empty slot.
  for (size_t k = 1; k < window.txtB_Name.size(); ++k)
    EXPECT_EQ(window.txtB_Name[k]->text(), QString()) << k;
  const CombatPreviewValues preview =
      UpdateCombatPreview(QStringLiteral("0"), QStringLiteral("0"),
                          {QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("3"),
                           QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("3")});
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(window.lblKougeki[i]->text(), preview.lblKougeki[i]) << i;
    EXPECT_EQ(window.lblBougyo[i]->text(), preview.lblBougyo[i]) << i;
  }
  // The hidden controls and the face number's name box are not touched.
  EXPECT_EQ(window.txtB_Name[0]->text(), QStringLiteral("keep"));
  EXPECT_EQ(window.txtRetsuden->toPlainText(), QStringLiteral("列伝"));
  EXPECT_EQ(window.Combo1[0]->count(), comboEntries);
}

// Until a used record has been shown, nothing has filled the model boxes;
// the reset for an empty slot gives the empty ones 0 and keeps what a box
// holds. After a used record, the model boxes are left as they are.
TEST_F(OfficerEditorTest, EmptySlotBeforeAnyUsedRecordGivesEmptyModelBoxesZero) {
  struct Case {
    const char* what;
    bool usedRecordFirst;
    QString typedIntoBox3;  // what the user typed into txtModel(3) before the reset
  };
  const Case cases[] = {
      {"nothing shown yet", false, QString()},
      {"a part typed", false, QStringLiteral("12")},
      {"after a used record", true, QStringLiteral("7")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frmMain fresh;
    EditorState freshState;
    MessageLog log(*fresh.lstMsg, freshState.Failures, freshState.PendingNotices);
    OfficerEditor freshEditor(fresh, freshState.RecordBuffer, freshState.Failures, log);
    if (c.usedRecordFirst) {
      RecordBytes record = demo::MakeDemoRecord(kYamadaSlot);
      record[136] = 1;  // 頭
      freshEditor.ShowRecord(record);
    }
    fresh.txtModel[3]->setText(c.typedIntoBox3);
    std::array<QString, 9> before;
    for (size_t i = 0; i < before.size(); ++i) before[i] = fresh.txtModel[i]->text();

    freshEditor.ResetForEmptySlot();

    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(fresh.txtModel[i]->text(), before[i].isEmpty() ? QStringLiteral("0") : before[i])
          << i;
    }
    EXPECT_EQ(fresh.txtModel[3]->text(),
              c.typedIntoBox3.isEmpty() ? QStringLiteral("0") : c.typedIntoBox3);
    if (c.usedRecordFirst) {
      EXPECT_EQ(fresh.txtModel[0]->text(), QStringLiteral("1"));
    }
  }
}

TEST_F(OfficerEditorTest, OfficerZeroSurvivesShowingAndSaving) {
  RecordBytes record = demo::MakeDemoRecord(kYamadaSlot);
  PutWord(record, 65, 0, 0);   // 父親: officer 0
  PutWord(record, 739, 0, 0);  // 相性 0
  PutWord(record, 53, 0, 0);   // face number 0
  Show(record);
  EXPECT_EQ(window.txtB_No[3]->text(), QStringLiteral("000"));
  EXPECT_EQ(window.txtB_Name[3]->text(), QStringLiteral("青木"));
  EXPECT_EQ(window.txtB_No[2]->text(), QStringLiteral("000"));
  EXPECT_EQ(window.txtB_No[0]->text(), QStringLiteral("000"));

  ASSERT_EQ(editor.GatherRecord(), 0);
  EXPECT_EQ(state.RecordBuffer, record);

  // The text "0" means no officer: no name, and FF FF in the record.
  window.txtB_No[3]->setText(QStringLiteral("0"));
  EXPECT_EQ(window.txtB_Name[3]->text(), QString());
  ASSERT_EQ(editor.GatherRecord(), 0);
  EXPECT_EQ(state.RecordBuffer[65], 0xFF);
  EXPECT_EQ(state.RecordBuffer[66], 0xFF);
}

TEST_F(OfficerEditorTest, ChecksWidenTheNamesInTheirBoxesUpToTheFailingOne) {
  Show(demo::MakeDemoRecord(kYamadaSlot));
  window.txtName[1]->setText(QStringLiteral(" ﾀﾛｳ"));
  window.txtName[3]->setText(QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ "));
  window.txtParam[0]->setText(QStringLiteral("255.4"));  // the clamp lets it stand
  ASSERT_EQ(window.txtParam[0]->text(), QStringLiteral("255.4"));

  EXPECT_EQ(editor.ValidateInput(), -1);
  EXPECT_EQ(state.Failures.LastErrorMessage,
            kAbilityRange + QStringLiteral("\r\n") + kFieldPrefix + QStringLiteral("統率"));
  EXPECT_EQ(window.txtName[1]->text(), QStringLiteral("タロウ"));
  EXPECT_EQ(window.txtName[3]->text(), QStringLiteral("ヤマダ　タロウ"));

  state.Failures.LastErrorMessage.clear();
  window.txtParam[0]->setText(QStringLiteral("255"));
  EXPECT_EQ(editor.ValidateInput(), 0);
  EXPECT_EQ(state.Failures.LastErrorMessage, QString());
}

TEST_F(OfficerEditorTest, ChecksStopAtAnEmptyFamilyNameAndLeaveTheLaterNames) {
  Show(demo::MakeDemoRecord(kYamadaSlot));
  window.txtName[0]->setText(QStringLiteral("  "));
  window.txtName[1]->setText(QStringLiteral("ﾀﾛｳ"));
  EXPECT_EQ(editor.ValidateInput(), -1);
  EXPECT_EQ(state.Failures.LastErrorMessage,
            kNameMissing + QStringLiteral("\r\n") + kFieldPrefix + QStringLiteral("姓"));
  EXPECT_EQ(window.txtName[0]->text(), QString());
  EXPECT_EQ(window.txtName[1]->text(), QStringLiteral("ﾀﾛｳ"));
}

TEST_F(OfficerEditorTest, GatheringAnEmptySlotNeedsAButtonInEveryGroup) {
  RecordBytes before{};
  before.fill(0x5A);
  state.RecordBuffer = before;
  editor.ResetForEmptySlot();
  window.txtName[0]->setText(QStringLiteral("李"));

  EXPECT_EQ(editor.GatherRecord(), -1);
  EXPECT_FALSE(state.Failures.LastFailureDescription.isEmpty());
  EXPECT_EQ(state.Failures.LastErrorMessage, QString());

  for (OptionGroup* group : Groups(window)) group->setChecked(0);
  window.txtModel.back()->setText(QStringLiteral("4"));
  for (size_t i = 0; i + 1 < window.txtModel.size(); ++i)
    window.txtModel[i]->setText(QStringLiteral("1"));
  state.Failures = {};
  ASSERT_EQ(editor.GatherRecord(), 0) << state.Failures.LastFailureDescription.toStdString();
  const RecordBytes& after = state.RecordBuffer;
  EXPECT_EQ(after[0], 0x97);  // 李 in Shift-JIS
  EXPECT_EQ(after[1], 0x9B);
  EXPECT_EQ(after[2], 0x00);
  EXPECT_EQ(after[4], 0x5A);  // the slot's last byte is kept
  EXPECT_EQ(after[100], 8);   // now a used slot
  EXPECT_EQ(after[107], 3);
  EXPECT_EQ(after[135], 4);
  EXPECT_EQ(after[63], 0xFF);
  EXPECT_EQ(after[64], 0xFF);
  EXPECT_EQ(after[101], 0x5A);  // bytes no field names stay as read
}

}  // namespace
}  // namespace karuvel::testing
