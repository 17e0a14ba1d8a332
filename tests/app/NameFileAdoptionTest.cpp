// SPDX-License-Identifier: GPL-3.0-or-later
// "名前ファイルを選ぶ..." in the officer list's menu on the demo folder, whose
// name file is there: the report first, the question before it is replaced,
// the old one kept, and the names shown at once.

#include "app/OfficerListMenu.h"

#include "ControllerFixture.h"
#include "TestFiles.h"
#include "demodata/DemoData.h"
#include "text/Cp932.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

namespace karuvel {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

class NameFileAdoptionTest : public testing::ControllerFixture {
 protected:
  void SetUp() override {
    ControllerFixture::SetUp();
    ASSERT_TRUE(Start().ok);
    names = InDir(demo::kDemoNameFileName);
    before = ReadBytes(names);
    chosen = InDir(QStringLiteral("new names.txt"));
    QByteArray utf8;
    for (int i = 0; i < 800; ++i) utf8 += QStringLiteral("新名%1\n").arg(i).toUtf8();
    ASSERT_TRUE(WriteBytes(chosen, utf8));
  }

  QString names;
  QByteArray before;
  QString chosen;
};

TEST_F(NameFileAdoptionTest, ReportThenQuestionThenTheNamesAtOnce) {
  prompts.nameFileAnswers = {chosen};
  prompts.reportAnswers = {true};
  prompts.yesNoAnswers = {true};
  controller->table().ChooseNameFile();
  ASSERT_EQ(prompts.reports.size(), 1);
  EXPECT_TRUE(prompts.reports[0].contains(QStringLiteral("行数 : 800行")));
  EXPECT_EQ(prompts.shown[0].kind, QStringLiteral("name-file"));
  EXPECT_EQ(prompts.shown[0].text, QDir::homePath());
  EXPECT_TRUE(prompts.shown.last().text.startsWith(
      QStringLiteral("名前ファイル %1 を置き換えますが、よろしいですか").arg(names)));
  EXPECT_EQ(ReadBytes(names + QStringLiteral(".bak")), before);
  EXPECT_EQ(DecodeCp932(ReadBytes(names)).section(u'\r', 0, 0), QStringLiteral("新名0"));
  EXPECT_EQ(form->lstB_No->entryText(0), QStringLiteral("000 新名0"));
  EXPECT_EQ(form->lstB_No->entryText(799), QStringLiteral("799 新名799"));
  EXPECT_TRUE(LogLines().contains(QStringLiteral("名前ファイルを取り込みました : ") + names));
}

// Whatever is declined or refused leaves the name file and the lists alone.
TEST_F(NameFileAdoptionTest, DeclinedOrRefusedChangesNothing) {
  const QString picture = InDir(QStringLiteral("picture.txt"));
  ASSERT_TRUE(WriteBytes(picture, QByteArray("\x89PNG\r\n\x1a\n\0\0", 10)));
  const struct {
    const char* what;
    QString file;  // empty: the dialog is cancelled
    bool report;
    bool replace;
    QString logStart;  // the last log line, when one is expected
  } cases[] = {
      {"dialog cancelled", QString(), true, true, QString()},
      {"report cancelled", chosen, false, true, QString()},
      {"replacing declined", chosen, true, false, QString()},
      {"not text", picture, true, true,
       QStringLiteral("名前ファイルを取り込みませんでした : テキストファイルではありません")},
  };
  const QString firstEntry = form->lstB_No->entryText(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int logLines = form->lstMsg->count();
    if (!c.file.isEmpty()) prompts.nameFileAnswers = {c.file};
    prompts.reportAnswers = {c.report};
    prompts.yesNoAnswers = {c.replace};
    controller->table().ChooseNameFile();
    EXPECT_EQ(ReadBytes(names), before);
    EXPECT_FALSE(QFile::exists(names + QStringLiteral(".bak")));
    EXPECT_EQ(form->lstB_No->entryText(0), firstEntry);
    if (c.logStart.isEmpty()) {
      EXPECT_EQ(form->lstMsg->count(), logLines);
    } else {
      EXPECT_TRUE(LogLines().last().startsWith(c.logStart)) << LogLines().last().toStdString();
    }
  }
}

// The file already in use, chosen again, is said to be so; nothing is asked.
TEST_F(NameFileAdoptionTest, TheSameNamesAgainAskNothing) {
  prompts.nameFileAnswers = {names};
  controller->table().ChooseNameFile();
  EXPECT_TRUE(prompts.reports.isEmpty());
  EXPECT_EQ(prompts.count(QStringLiteral("question")), 0);
  EXPECT_EQ(LogLines().last(), QStringLiteral("名前ファイル %1 はすでに同じ内容です").arg(names));
  EXPECT_EQ(ReadBytes(names), before);
}

}  // namespace
}  // namespace karuvel
