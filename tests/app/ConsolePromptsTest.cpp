#include "app/ConsolePrompts.h"

#include "TestFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <QDir>
#include <QTemporaryDir>

namespace karuvel {
namespace {

using testing::InFolder;
using testing::WriteBytes;

// Standard input read from a file while the object lives, as when a script
// starts the program with `< answers`.
class StandardInputFrom {
 public:
  explicit StandardInputFrom(const QString& path)
      : saved_(::dup(STDIN_FILENO)), fd_(::open(path.toLocal8Bit().constData(), O_RDONLY)) {
    if (fd_ >= 0) ::dup2(fd_, STDIN_FILENO);
  }
  ~StandardInputFrom() {
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
    if (fd_ >= 0) ::close(fd_);
  }
  StandardInputFrom(const StandardInputFrom&) = delete;
  StandardInputFrom& operator=(const StandardInputFrom&) = delete;
  bool isValid() const { return saved_ >= 0 && fd_ >= 0; }

 private:
  int saved_;
  int fd_;
};

class ConsolePromptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("game data")));
    ASSERT_TRUE(WriteBytes(dataFile, QByteArray(90, '\0')));
    ASSERT_TRUE(WriteBytes(InFolder(dir.path(), QStringLiteral("Other.s11")), "x"));
  }
  // What the dialog answers, one call per entry, with `input` on standard input.
  QStringList Answers(const QByteArray& input, int calls) {
    const QString inputFile = InFolder(dir.path(), QStringLiteral("input"));
    EXPECT_TRUE(WriteBytes(inputFile, input));
    StandardInputFrom redirected(inputFile);
    EXPECT_TRUE(redirected.isValid());
    QStringList answers;
    for (int i = 0; i < calls; ++i) {
      answers << prompts.ShowOpenFileDialog(QStringLiteral("MakeData.s11を指定してください"),
                                            QStringLiteral("S11ファイル (*.S11)"),
                                            QStringLiteral("MakeData.s11"));
    }
    return answers;
  }

  QTemporaryDir dir;
  const QString dataFile = InFolder(dir.path(), QStringLiteral("game data/MAKEDATA.S11"));
  ConsolePrompts prompts;
};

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
    EXPECT_EQ(Answers(c.input, 1), QStringList{c.expected});
  }
}

TEST_F(ConsolePromptsTest, EachDialogTakesOneLineAndTheEndCancels) {
  const QByteArray line = dataFile.toLocal8Bit() + "\n";
  EXPECT_EQ(Answers(line + line, 3), (QStringList{dataFile, dataFile, QString()}));
}

TEST_F(ConsolePromptsTest, RelativePathCountsFromTheCurrentFolder) {
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(InFolder(dir.path(), QStringLiteral("game data"))));
  const QStringList answers = Answers("MAKEDATA.S11\n", 1);
  QDir::setCurrent(before);
  EXPECT_EQ(answers, QStringList{dataFile});
}

}  // namespace
}  // namespace karuvel
