// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramFiles.h"

#include "NameFileFixture.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace karuvel {
namespace {

using testing::InFolder;
using testing::NameFileOf;
using testing::ScriptedPrompts;
using testing::Sjis;
using testing::WriteBytes;
using testing::WriteConfig;

// Loading the name list as start-up does: the boxes it shows when a file is
// missing.
class NameListPromptTest : public testing::NameFolderFixture<ProgramState> {
 protected:
  // Passed to FillNameList in place of real boxes; the tests read back from `shown` which boxes
  // were asked for.
  ScriptedPrompts prompts;
};

// A missing name file gives numbers without names and a log line, keeps the
// pending message, and shows its box only when the first start asks for it.
TEST_F(NameListPromptTest, MissingNameFileGivesNumbersAndKeepsTheMessage) {
  // Both rounds share one state, so what the first leaves behind is cleared before the second; the
  // exact counts below depend on it.
  for (const bool firstStart : {false, true}) {
    SCOPED_TRACE(firstStart);
    prompts.shown.clear();
    entries.clear();
    state.PendingNotices.clear();
    // The request is used up by the call: true in the second round, it must read false afterwards,
    // as in the first.
    state.TellMissingNameFile = firstStart;
    // A marker value, compared again after the call to prove that a missing name file does not
    // overwrite an earlier message.
    state.Failures.LastErrorMessage = QStringLiteral("前のメッセージ");
    // A missing name file still counts as success (0); a missing San11.ini gives -1.
    EXPECT_EQ(FillNameList(state, prompts, entries), 0);
    ASSERT_EQ(prompts.shown.size(), firstStart ? 1 : 0);
    if (firstStart) {
      EXPECT_EQ(prompts.shown[0].kind, QStringLiteral("error"));
      EXPECT_EQ(prompts.shown[0].title, QStringLiteral("Karuvels11"));
      EXPECT_EQ(prompts.shown[0].text, QStringLiteral("names.txtが見つかりません。"));
    }
    EXPECT_FALSE(state.TellMissingNameFile);
    EXPECT_EQ(state.Failures.LastErrorMessage, QStringLiteral("前のメッセージ"));
    EXPECT_TRUE(state.Failures.LastFailureDescription.isEmpty());
    // Asserted, since entries[0] is read next. With no name to add, entry 0 is just its
    // three-digit number and the space: "000 ".
    ASSERT_EQ(entries.size(), 800);
    EXPECT_EQ(entries[0], QStringLiteral("000 "));
    ASSERT_EQ(state.PendingNotices.size(), 1);
    EXPECT_TRUE(state.PendingNotices[0].startsWith(
        QStringLiteral("ゲームの武将(000〜799)の名前は表示されません(names.txtがありません)。")));
    EXPECT_TRUE(state.PendingNotices[0].contains(QStringLiteral("「名前ファイルを選ぶ...」")));
  }
}

TEST_F(NameListPromptTest, MissingConfigurationShowsItsBoxAndLoadsNothing) {
  QFile::remove(InFolder(dir.path(), QStringLiteral("San11.ini")));
  // With all 800 names on disk, the -1 and the empty results can only come from the missing
  // San11.ini.
  WriteNameFile(NameFileOf(800, "\r\n"));
  EXPECT_EQ(FillNameList(state, prompts, entries), -1);
  EXPECT_EQ(state.Failures.LastErrorMessage, QStringLiteral("San11.iniが存在しません(x_x)"));
  ASSERT_EQ(prompts.shown.size(), 1);
  EXPECT_EQ(prompts.shown[0].title, QStringLiteral("Karuvels11"));
  EXPECT_EQ(prompts.shown[0].text, QStringLiteral("San11.iniが存在しません(x_x)"));
  // The failure leaves nothing half loaded: no file name, no bytes, no entries.
  EXPECT_TRUE(state.NameFileName.isEmpty());
  EXPECT_TRUE(state.NameFileBytes.isEmpty());
  EXPECT_TRUE(entries.isEmpty());
}

TEST_F(NameListPromptTest, NameFileIsReadIntoTheProgramState) {
  const QByteArray bytes = NameFileOf(800, "\r\n");
  WriteNameFile(bytes);
  EXPECT_EQ(FillNameList(state, prompts, entries), 0);
  EXPECT_EQ(entries.size(), 800);
  EXPECT_EQ(state.NameFileName, QStringLiteral("names.txt"));
  EXPECT_EQ(state.TFileName, QStringLiteral("t.txt"));
  // The bytes are kept as they are on disk, CR LF included.
  EXPECT_EQ(state.NameFileBytes, bytes);
  EXPECT_TRUE(prompts.shown.isEmpty());
}

}  // namespace
}  // namespace karuvel
