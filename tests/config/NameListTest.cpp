// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/NameList.h"

#include "NameFileFixture.h"
#include "SystemTexts.h"
#include "TestFiles.h"
#include "platform/FileSystem.h"
#include "text/Numeric.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <vector>

namespace karuvel {
namespace {

using testing::InFolder;
using testing::NameFileOf;
using testing::NameOf;
using testing::Sjis;
using testing::SystemText;
using testing::WriteBytes;
using testing::WriteConfig;

// The name file's fields with what reading it is handed.
struct NameListRun : NameFile {
  QString ProgramFolder;
  FailureState Failures;
};

// The name file read and its entries made, as start-up does once it has
// found San11.ini: ReadNameFile's result; the lines FillNameEntries found
// go to `lines`.
int16_t ReadAndFill(NameListRun& run, QStringList& entries, int* lines = nullptr) {
  const int16_t read = ReadNameFile(run.ProgramFolder, run.Failures, run);
  if (read != 0) return read;
  const int found = FillNameEntries(run, entries);
  if (lines) *lines = found;
  return 0;
}

class NameListTest : public testing::NameFolderFixture<NameListRun> {};

// Windows (CR LF), Linux (LF) and CR-only name files give the same clean
// names; text after the 800th line is ignored.
TEST_F(NameListTest, EightHundredLinesWithAnyLineEnd) {
  for (const QByteArray& lineEnd : {QByteArray("\r"), QByteArray("\r\n"), QByteArray("\n")}) {
    SCOPED_TRACE(lineEnd.toHex().toStdString());
    QByteArray bytes = NameFileOf(800, lineEnd);
    bytes += Sjis(QStringLiteral("余計な行")) + lineEnd + "more";
    WriteNameFile(bytes);
    entries.clear();

    EXPECT_EQ(ReadAndFill(state, entries), 0);
    ASSERT_EQ(entries.size(), 800);
    EXPECT_EQ(entries[0], QStringLiteral("000 武将0"));
    EXPECT_EQ(entries[1], QStringLiteral("001 武将1"));
    EXPECT_EQ(entries[799], QStringLiteral("799 武将799"));
    for (const QString& entry : entries) {
      ASSERT_FALSE(entry.contains(QLatin1Char('\r')) || entry.contains(QLatin1Char('\n')))
          << entry.toStdString();
    }
    EXPECT_EQ(state.NameFileName, QStringLiteral("names.txt"));
    EXPECT_EQ(state.TFileName, QStringLiteral("t.txt"));
    EXPECT_EQ(state.NameFileBytes, bytes);
  }
}

TEST_F(NameListTest, LineContentsBecomeNamesWithoutTrailingHalfWidthSpaces) {
  QList<QByteArray> lines(800, QByteArray("x"));
  lines[5] = Sjis(QStringLiteral("小野寺健太  "));
  lines[12] = "   ";
  lines[13] = "";
  lines[14] = Sjis(QStringLiteral("　全角 空白　 "));  // only the half-width blanks go
  lines[15] = "\x81";                                  // a lead byte without its trail byte
  WriteNameFile(lines.join("\r\n") + "\r\n");

  EXPECT_EQ(ReadAndFill(state, entries), 0);
  ASSERT_EQ(entries.size(), 800);
  EXPECT_EQ(entries[5], QStringLiteral("005 小野寺健太"));
  EXPECT_EQ(entries[12], QStringLiteral("012 "));
  EXPECT_EQ(entries[13], QStringLiteral("013 "));
  EXPECT_EQ(entries[14], QStringLiteral("014 　全角 空白　"));
  EXPECT_EQ(entries[15], QStringLiteral("015 \uFFFD"));
  EXPECT_EQ(entries[16], QStringLiteral("016 x"));
}

// A short name file gives its lines; the officers after them are numbers
// without names. A last line without its end is a line.
TEST_F(NameListTest, ShortNameFileGivesItsLinesAndEmptyNamesAfter) {
  struct Case {
    const char* what;
    QByteArray bytes;
    int lines;
  };
  const Case cases[] = {
      {"799 lines", NameFileOf(799, "\r\n"), 799},
      {"800th line not ended", NameFileOf(799, "\r") + Sjis(NameOf(799)), 800},
      {"no line end at all", Sjis(NameOf(0)), 1},
      {"a megabyte in one line", QByteArray(1 << 20, 'A'), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteNameFile(c.bytes);
    NameListRun run;
    run.ProgramFolder = dir.path();
    QStringList list{QStringLiteral("before")};
    int lines = -1;
    EXPECT_EQ(ReadAndFill(run, list, &lines), 0);
    EXPECT_EQ(lines, c.lines);
    ASSERT_EQ(list.size(), 801);
    EXPECT_EQ(list[0], QStringLiteral("before"));
    if (c.lines > 1) {
      EXPECT_EQ(list[c.lines - 1],
                QStringLiteral("%1 武将%2").arg(FormatThreeDigits(c.lines - 2)).arg(c.lines - 2));
    }
    for (int i = c.lines; i < 800; ++i) {
      ASSERT_EQ(list[i + 1], FormatThreeDigits(i) + u' ') << i;
    }
    EXPECT_TRUE(run.Failures.LastErrorMessage.isEmpty());
    EXPECT_TRUE(run.Failures.LastFailureDescription.isEmpty());
  }
}

// With no bytes at all, the 800 entries are numbers and a blank.
TEST(FillNameEntries, NoNameFileGivesNumbersOnly) {
  QStringList entries;
  EXPECT_EQ(FillNameEntries({}, entries), 0);
  ASSERT_EQ(entries.size(), 800);
  EXPECT_EQ(entries[0], QStringLiteral("000 "));
  EXPECT_EQ(entries[799], QStringLiteral("799 "));
}

// One huge line is an entry like any other; lookups take its first four
// characters.
TEST_F(NameListTest, HugeLineIsKeptWholeAndLookedUpByItsStart) {
  const QString huge = QStringLiteral("長") + QString(1 << 20, QLatin1Char('A'));
  WriteNameFile(Sjis(huge) + "\r" + NameFileOf(799, "\r"));
  EXPECT_EQ(ReadAndFill(state, entries), 0);
  ASSERT_EQ(entries.size(), 800);
  EXPECT_EQ(entries[0], QStringLiteral("000 ") + huge);
  EXPECT_EQ(entries[1], QStringLiteral("001 武将0"));
  EXPECT_EQ(LookupOfficerName(entries, 0), QStringLiteral("長AAA"));
}

TEST_F(NameListTest, NameFileFoundWhateverItsLetterCase) {
  ASSERT_TRUE(WriteBytes(InFolder(dir.path(), QStringLiteral("NAMES.TXT")), NameFileOf(800, "\r\n")));
  EXPECT_EQ(ReadAndFill(state, entries), 0);
  EXPECT_EQ(entries.size(), 800);
}

// A name file that is not there is left to the caller to tell; nothing is
// recorded and no entry is made.
TEST_F(NameListTest, MissingNameFileIsLeftToTheCaller) {
  state.Failures.LastErrorMessage = QStringLiteral("前のメッセージ");
  EXPECT_EQ(ReadAndFill(state, entries), kNameFileMissing);
  EXPECT_EQ(state.NameFileName, QStringLiteral("names.txt"));
  EXPECT_EQ(state.Failures.LastErrorMessage, QStringLiteral("前のメッセージ"));
  EXPECT_TRUE(state.Failures.LastFailureDescription.isEmpty());
  EXPECT_TRUE(state.NameFileBytes.isEmpty());
  EXPECT_TRUE(entries.isEmpty());
}

// Failures while loading leave a description; the
// configuration and the name file keep their bytes.
TEST_F(NameListTest, UnusableNameFileLeavesADescription) {
  struct Case {
    const char* what;
    QByteArray config;
    std::function<void(const QString& folder)> prepare;
    QString description;  // %1: the program's folder
  };
  const auto nameFile = [](const QByteArray& bytes) {
    return [bytes](const QString& folder) {
      WriteBytes(InFolder(folder, QStringLiteral("names.txt")), bytes);
    };
  };
  const Case cases[] = {
      {"empty name file", "[PATH]\r\nB_FILENAME=names.txt\r\n", nameFile({}),
       QStringLiteral("names.txtが空です")},
      {"empty B_FILENAME", "[PATH]\r\nB_FILENAME=\r\n", nameFile(NameFileOf(800, "\r")),
       QStringLiteral("San11.iniのB_FILENAMEに名前ファイルが指定されていません")},
      {"no section PATH", "[OTHER]\r\nB_FILENAME=names.txt\r\n", nameFile(NameFileOf(800, "\r")),
       QStringLiteral("San11.iniのB_FILENAMEに名前ファイルが指定されていません")},
      {"folder in place of the name file", "[PATH]\r\nB_FILENAME=names.txt\r\n",
       [](const QString& folder) { QDir(folder).mkdir(QStringLiteral("names.txt")); },
       QStringLiteral("名前ファイルを読み込めませんでした : %1/names.txt: ") +
           SystemText(EISDIR)},
      {"San11.ini cannot be read", "[PATH]\r\nB_FILENAME=names.txt\r\n",
       [nameFile](const QString& folder) {
         nameFile(NameFileOf(800, "\r"))(folder);
         const QString config = InFolder(folder, QStringLiteral("San11.ini"));
         SetFileFaultHook([config](FileStep step, const QString& path) {
           return step == FileStep::Open && path == config;
         });
       },
       QStringLiteral("San11.iniを読み込めませんでした : %1/San11.ini: ") + SystemText(EIO)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir folder;
    const QString configPath = InFolder(folder.path(), QStringLiteral("San11.ini"));
    WriteBytes(configPath, c.config);
    c.prepare(folder.path());
    const QByteArray names =
        testing::ReadBytes(InFolder(folder.path(), QStringLiteral("names.txt")));
    NameListRun run;
    run.ProgramFolder = folder.path();
    QStringList list;
    EXPECT_EQ(ReadAndFill(run, list), -1);
    SetFileFaultHook({});
    EXPECT_TRUE(run.Failures.LastErrorMessage.isEmpty());
    EXPECT_EQ(run.Failures.LastFailureDescription, c.description.arg(folder.path()));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(testing::ReadBytes(configPath), c.config);
    EXPECT_EQ(testing::ReadBytes(InFolder(folder.path(), QStringLiteral("names.txt"))), names);
  }
}

// An entry is the number as FormatThreeDigits writes it, a blank and the
// name, for numbers of three digits and for any other.
TEST(ReferenceEntry, NumberInThreeDigitsABlankAndTheName) {
  const struct {
    int32_t number;
    const char16_t* entry;
  } cases[] = {
      {0, u"000 山田"},          {7, u"007 山田"},      {42, u"042 山田"},
      {999, u"999 山田"},        {1000, u"1000 山田"},  {65535, u"65535 山田"},
      {-7, u"-007 山田"},        {-1000, u"-1000 山田"}, {INT32_MIN, u"-2147483648 山田"},
      {INT32_MAX, u"2147483647 山田"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReferenceEntry(c.number, u"山田"), QString::fromUtf16(c.entry)) << c.number;
  }
  EXPECT_EQ(ReferenceEntry(850, QString()), QStringLiteral("850 "));
}

TEST(LookupOfficerName, FirstEntryWithTheNumberGivesItsFirstFourCharacters) {
  const QStringList entries{
      ReferenceEntry(0, QStringLiteral("青木")),
      ReferenceEntry(1, QString()),
      ReferenceEntry(799, QStringLiteral("最後")),
      ReferenceEntry(850, QStringLiteral("小野寺健太")),
      ReferenceEntry(850, QStringLiteral("二番目")),
      ReferenceEntry(999, QStringLiteral("山田太郎")),
  };
  EXPECT_EQ(entries[3], QStringLiteral("850 小野寺健太"));
  EXPECT_EQ(LookupOfficerName(entries, 0), QStringLiteral("青木"));
  EXPECT_EQ(LookupOfficerName(entries, 1), QString());
  EXPECT_EQ(LookupOfficerName(entries, 850), QStringLiteral("小野寺健"));
  EXPECT_EQ(LookupOfficerName(entries, 999), QStringLiteral("山田太郎"));
  EXPECT_EQ(LookupOfficerName(entries, 820), QString());
  EXPECT_EQ(LookupOfficerName(entries, 65535), QString());
  EXPECT_EQ(LookupOfficerName(entries, -1), QString());
}

// A single look-up and the index built once give the same name for every
// number, whatever the entries hold: numbers given twice, texts that are no
// plain three digits, entries too short for a name, the whole reference list.
TEST(LookupOfficerName, GivesWhatTheIndexGivesForEveryNumber) {
  QStringList referenceList;
  for (int32_t i = 0; i < 950; ++i) referenceList.append(ReferenceEntry(i, NameOf(i % 800)));
  referenceList.append(ReferenceEntry(12, QStringLiteral("後の重複")));
  struct Case {
    const char* what;
    QStringList entries;
  };
  const Case cases[] = {
      {"no entries", {}},
      {"numbers given twice",
       {QStringLiteral("850 小野寺健太"), QStringLiteral("850 二番目"), QStringLiteral("000 青木"),
        QStringLiteral("000 ")}},
      {"texts that are no plain three digits",
       {QStringLiteral("abc 名前"), QStringLiteral(" 12 空白"), QStringLiteral("+12 符号"),
        QStringLiteral("-01 負数"), QStringLiteral("1.5 小数"), QStringLiteral("1e2 指数"),
        QStringLiteral("9e8 大きな指数"), QStringLiteral("０１２ 全角"), QStringLiteral("012 普通")}},
      {"entries too short for a name",
       {QString(), QStringLiteral("7"), QStringLiteral("12 "), QStringLiteral("013"),
        QStringLiteral("014 長")}},
      {"the reference list with a later entry for a number", referenceList},
  };
  // 65535 is the number of no officer.
  std::vector<int32_t> numbers{INT32_MIN, -1000, INT32_MAX, 65535, 65534, 900000000};
  for (int32_t n = -200; n < 1000; ++n) numbers.push_back(n);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OfficerNameIndex index(c.entries);
    for (const int32_t number : numbers) {
      ASSERT_EQ(LookupOfficerName(c.entries, number), index.NameOf(number)) << number;
    }
  }
  EXPECT_EQ(LookupOfficerName(referenceList, 12), NameOf(12).left(4));
}

}  // namespace
}  // namespace karuvel
