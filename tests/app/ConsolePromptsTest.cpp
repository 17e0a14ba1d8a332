// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ConsolePrompts.h"

#include "StreamOnFile.h"
#include "TestFiles.h"
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <QDir>
#include <QTemporaryDir>

namespace karuvel {
namespace {

using testing::InFolder;
using testing::StreamOnFile;
using testing::WriteBytes;

// Runs ConsolePrompts with standard input, and in one test standard error, redirected to files in
// a temporary folder. A test writes the input lines to a file, puts a StreamOnFile over the
// descriptor, calls the prompts and compares their answers with what a user's choice would have
// given. Successive prompts read on from the same stream, so the number and order of calls decide
// which line answers which prompt. The last test gives no input at all and checks both the
// cancelling answers and the messages.
class ConsolePromptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The folder has to exist before the data file is written into it. The space in its name makes
    // the accepted paths show that a line is taken whole and not split into words.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("game data")));
    ASSERT_TRUE(WriteBytes(dataFile, QByteArray(90, '\0')));
    ASSERT_TRUE(WriteBytes(InFolder(dir.path(), QStringLiteral("Other.s11")), "x"));
  }
  // What the dialog answers, one call per entry, with `input` on standard input.
  QStringList Answers(const QByteArray& input, int calls) {
    const QString inputFile = InFolder(dir.path(), QStringLiteral("input"));
    EXPECT_TRUE(WriteBytes(inputFile, input));
    // The redirection stays in scope for the whole loop, so each call reads on from where the one
    // before it stopped. Opening the file anew for every call would hand out the first line again
    // and again.
    StreamOnFile redirected(STDIN_FILENO, inputFile, O_RDONLY);
    EXPECT_TRUE(redirected.isValid());
    QStringList answers;
    for (int i = 0; i < calls; ++i) {
      answers << prompts.ShowOpenFileDialog(QStringLiteral("MakeData.s11を指定してください"),
                                            QStringLiteral("S11ファイル (*.S11)"),
                                            QStringLiteral("MakeData.s11"));
    }
    return answers;
  }

  // Members are initialised in the order they are declared, and dataFile is built from dir.path(),
  // so dir has to stay above it.
  QTemporaryDir dir;
  // The name is in capitals while the dialog is asked for MakeData.s11, so each accepted answer
  // also shows that letter case is ignored and that the name comes back as it is on disk.
  const QString dataFile = InFolder(dir.path(), QStringLiteral("game data/MAKEDATA.S11"));
  ConsolePrompts prompts;
};

// The first start's page: an empty line is Enter (the first find), a number
// that find, a path that file; a missing name file takes a second line.
TEST_F(ConsolePromptsTest, LinesOfStandardInputAnswerTheFirstStartPage) {
  const QString other = InFolder(dir.path(), QStringLiteral("second/MakeData.s11"));
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("second")));
  ASSERT_TRUE(WriteBytes(other, "x"));
  FirstStartPage page;
  page.title = QStringLiteral("Karuvels11 : はじめての起動");
  page.fileName = QStringLiteral("MakeData.s11");
  page.findLines = {QStringLiteral("first"), QStringLiteral("second")};
  // The paths run parallel to findLines, and the numbers a user types count from one. The input
  // "2" therefore picks the entry at index 1, which is the file in the folder "second".
  page.findPaths = {dataFile, other};
  page.showsNameFile = true;
  page.nameFileMissing = true;
  page.nameFileText = QStringLiteral("OfficerNames.txtが見つかりません。");
  const struct {
    const char* what;
    QByteArray input;
    QString dataFile;
    QString nameFile;
  } cases[] = {
      {"Enter", "\n", dataFile, QString()},
      {"a number and a name file", "2\n/tmp/names.txt\n", other, QStringLiteral("/tmp/names.txt")},
      {"a path", dataFile.toLocal8Bit() + "\n\n", dataFile, QString()},
      {"a number no find has", "3\n", QString(), QString()},
      {"nothing piped", "", QString(), QString()},
  };
  // In the second case the line "2" picks the other file and the next line gives the name file. In
  // the third the path is followed by an empty line, which leaves the name file empty. The number
  // 3 is past the two finds, so it ends like no input at all, with both answers empty.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString inputFile = InFolder(dir.path(), QStringLiteral("input"));
    ASSERT_TRUE(WriteBytes(inputFile, c.input));
    StreamOnFile redirected(STDIN_FILENO, inputFile, O_RDONLY);
    const FirstStartChoice choice = prompts.ShowFirstStart(page);
    EXPECT_EQ(choice.dataFile, c.dataFile);
    EXPECT_EQ(choice.nameFile, c.nameFile);
    // This reads as an implication: once a data file was chosen, the choice must also say that the
    // name file was shown. A cancelled page is free of that rule.
    EXPECT_TRUE(choice.nameFileShown || choice.dataFile.isEmpty());
  }
}

// A line of standard input answers the dialog as a choice in it would, with
// the dialog's checks; anything else is a cancelled dialog.
TEST_F(ConsolePromptsTest, LineOfStandardInputAnswersTheOpenFileDialog) {
  const QByteArray data = dataFile.toLocal8Bit();
  const QByteArray folder = dir.path().toLocal8Bit();
  struct Case {
    const char* what;
    QByteArray input;
    QString expected;
  };
  // The empty line is followed by a valid path on purpose. One call takes one line, so the dialog
  // is cancelled and does not go looking further down the input for a usable answer.
  const Case cases[] = {
      {"the file's path, letter case ignored", data + "\n", dataFile},
      {"a Windows line end", data + "\r\n", dataFile},
      {"the last line without its end", data, dataFile},
      {"a path through ./ and ..", folder + "/./game data/../game data/MAKEDATA.S11\n", dataFile},
      {"no input", "", QString()},
      {"an empty line", "\n" + data + "\n", QString()},
      {"a file of another name", folder + "/Other.s11\n", QString()},
      {"a path that names nothing", folder + "/game data/missing/MakeData.s11\n", QString()},
      {"a folder of the data file's name", folder + "/game data\n", QString()},
      {"a path too long for the dialog's buffer",
       folder + "/" + QByteArray(250, 'a') + "/MakeData.s11\n", QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A null QString compares equal to an empty one, so the cancelled cases accept either form.
    EXPECT_EQ(Answers(c.input, 1), QStringList{c.expected});
  }
}

// Two lines meet three calls: the first two calls each use up one line, and the third finds the
// end of the input and comes back empty.
TEST_F(ConsolePromptsTest, EachDialogTakesOneLineAndTheEndCancels) {
  const QByteArray line = dataFile.toLocal8Bit() + "\n";
  EXPECT_EQ(Answers(line + line, 3), (QStringList{dataFile, dataFile, QString()}));
}

TEST_F(ConsolePromptsTest, RelativePathCountsFromTheCurrentFolder) {
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(InFolder(dir.path(), QStringLiteral("game data"))));
  const QStringList answers = Answers("MAKEDATA.S11\n", 1);
  // The current folder belongs to the whole process, so it is put back before the answer is
  // checked, and later tests do not start inside a temporary folder that has been deleted.
  QDir::setCurrent(before);
  EXPECT_EQ(answers, QStringList{dataFile});
}

// Without a display nobody can answer: each prompt says so in Japanese on
// standard error, with its own title, and gives the cancelling answer.
TEST_F(ConsolePromptsTest, EachPromptTellsOnStandardErrorThatItCannotAsk) {
  const QString emptyInput = InFolder(dir.path(), QStringLiteral("empty"));
  const QString messages = InFolder(dir.path(), QStringLiteral("messages"));
  ASSERT_TRUE(WriteBytes(emptyInput, QByteArray()));
  {
    // The inner block ends the life of both redirections before the messages file is read back
    // below.
    StreamOnFile input(STDIN_FILENO, emptyInput, O_RDONLY);
    StreamOnFile errors(STDERR_FILENO, messages, O_WRONLY | O_CREAT | O_TRUNC);
    ASSERT_TRUE(input.isValid() && errors.isValid());
    EXPECT_FALSE(prompts.AskYesNo(QStringLiteral("Karuvel-s11"), QStringLiteral("上書きしますか")));
    EXPECT_EQ(prompts.ShowOpenFileDialog(QStringLiteral("MakeData.s11を指定してください"),
                                         QStringLiteral("S11ファイル (*.S11)"),
                                         QStringLiteral("MakeData.s11")),
              QString());
    EXPECT_EQ(prompts.ChooseTableFile(QStringLiteral("表(CSV)に書き出す"), dir.path(),
                                      QStringLiteral("MakeData.csv"), true),
              QString());
    EXPECT_FALSE(prompts.ShowReport(QStringLiteral("表(CSV)から読み込む"),
                                    QStringLiteral("書き込みますか"), {QStringLiteral("報告")},
                                    true));
    // Row 0 is a real choice in the list, so cancelling is told apart by -1.
    EXPECT_EQ(prompts.PickFromList(QStringLiteral("別の枠に保存"),
                                   QStringLiteral("保存先の枠を選んでください"),
                                   {QStringLiteral("001")}, 0),
              -1);
  }
  QString error;
  const std::optional<QByteArray> written = ReadWholeFile(messages, &error);
  ASSERT_TRUE(written) << error.toStdString();
  // Five prompts give seven lines, because the report takes three: its question, its one report
  // line and the answer. Skipping empty parts drops the piece after the final line end.
  EXPECT_EQ(
      QString::fromUtf8(*written).split(u'\n', Qt::SkipEmptyParts),
      (QStringList{
          QStringLiteral("Karuvel-s11: 上書きしますか → いいえ(画面がありません)"),
          QStringLiteral(
              "MakeData.s11を指定してください: 画面がないため、MakeData.s11を選べません"),
          QStringLiteral("表(CSV)に書き出す: 画面がないため、ファイルを選べません"),
          QStringLiteral("表(CSV)から読み込む: 書き込みますか"),
          QStringLiteral("報告"),
          QStringLiteral("→ キャンセル(画面がありません)"),
          QStringLiteral("別の枠に保存: 保存先の枠を選んでください → キャンセル(画面がありません)"),
      }));
}

}  // namespace
}  // namespace karuvel
