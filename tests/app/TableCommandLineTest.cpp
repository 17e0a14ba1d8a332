// SPDX-License-Identifier: GPL-3.0-or-later
// The table options of the command line: what each argument list asks for,
// and the combinations that are refused. tests/install/table_command_line_test.sh
// runs the real program with them.

#include "ConfigFixture.h"
#include "TestFiles.h"
#include "app/CommandLine.h"
#include "app/TableCli.h"
#include "demodata/DemoData.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QDir>
#include <QTemporaryDir>

namespace karuvel {
namespace {

using Action = CommandLine::Action;

struct TableCase {
  const char* name;
  QStringList arguments;
  Action action;
  const char* tableFile;
  const char* dataFolder;
  bool dryRun;
  const char* refusalHolds;  // for Action::Refuse
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class TableCommandLineTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(TableCommandLineTest, ActionAndValues) {
  const TableCase& c = GetParam();
  const CommandLine command =
      ParseCommandLine(QStringList{QStringLiteral("/opt/karuvel/karuvel")} + c.arguments);
  EXPECT_EQ(command.action, c.action);
  if (c.action == Action::Refuse) {
    EXPECT_TRUE(command.text.contains(QString::fromUtf8(c.refusalHolds)))
        << command.text.toStdString();
    EXPECT_FALSE(command.text.contains(u'\n'));
    return;
  }
  EXPECT_EQ(command.tableFile, QString::fromUtf8(c.tableFile));
  EXPECT_EQ(command.dataFolder, QString::fromUtf8(c.dataFolder));
  EXPECT_EQ(command.dryRun, c.dryRun);
  if (c.action == Action::InstallNameFile) {
    EXPECT_EQ(command.nameFile, QStringLiteral("names.txt"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Options, TableCommandLineTest,
    ::testing::Values(
        TableCase{
            "Export", {"--export-csv", "out.csv"}, Action::ExportTable, "out.csv", "", false, ""},
        TableCase{"ExportFromAFolder",
                  {"--export-csv", "/tmp/a b.csv", "--data-folder", "/games/s11"},
                  Action::ExportTable,
                  "/tmp/a b.csv",
                  "/games/s11",
                  false,
                  ""},
        TableCase{
            "Import", {"--import-csv", "in.csv"}, Action::ImportTable, "in.csv", "", false, ""},
        TableCase{"DryRun",
                  {"--dry-run", "--import-csv", "in.csv"},
                  Action::ImportTable,
                  "in.csv",
                  "",
                  true,
                  ""},
        TableCase{
            "HelpWins", {"--help", "--export-csv", "x.csv"}, Action::Print, "", "", false, ""},
        TableCase{"Both",
                  {"--export-csv", "a.csv", "--import-csv", "b.csv"},
                  Action::Refuse,
                  "",
                  "",
                  false,
                  "一緒に使えません"},
        TableCase{"DryRunAlone", {"--dry-run"}, Action::Refuse, "", "", false, "--dry-run"},
        TableCase{"DryRunWithExport",
                  {"--export-csv", "a.csv", "--dry-run"},
                  Action::Refuse,
                  "",
                  "",
                  false,
                  "--dry-run"},
        TableCase{"FolderAlone",
                  {"--data-folder", "/games"},
                  Action::Refuse,
                  "",
                  "",
                  false,
                  "--data-folder"},
        TableCase{"NoFileName", {"--export-csv"}, Action::Refuse, "", "", false, "--export-csv"},
        TableCase{"EmptyFileName",
                  {"--import-csv", ""},
                  Action::Refuse,
                  "",
                  "",
                  false,
                  "オプション --import-csv に値がありません"},
        TableCase{"EmptyExportName",
                  {"--export-csv", "", "--data-folder", "/games"},
                  Action::Refuse,
                  "",
                  "",
                  false,
                  "オプション --export-csv に値がありません"},
        TableCase{"InstallNameFile",
                  {"--install-name-file", "names.txt", "--dry-run"},
                  Action::InstallNameFile,
                  "",
                  "",
                  true,
                  ""},
        TableCase{"InstallNameFileWithImport",
                  {"--install-name-file", "names.txt", "--import-csv", "in.csv"},
                  Action::Refuse,
                  "",
                  "",
                  false,
                  "--install-name-file は"},
        TableCase{"InstallNameFileFromAFolder",
                  {"--install-name-file", "names.txt", "--data-folder", "/games"},
                  Action::Refuse,
                  "",
                  "",
                  false,
                  "--data-folder"},
        TableCase{"EmptyNameFile",
                  {"--install-name-file", ""},
                  Action::Refuse,
                  "",
                  "",
                  false,
                  "オプション --install-name-file に値がありません"},
        TableCase{"EmptyFolder",
                  {"--import-csv", "in.csv", "--data-folder", ""},
                  Action::Refuse,
                  "",
                  "",
                  false,
                  "オプション --data-folder に値がありません"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableCommandLineHelpTest, NamesTheTableOptions) {
  const CommandLine help = ParseCommandLine({QStringLiteral("karuvel"), QStringLiteral("--help")});
  for (const char* option :
       {"--export-csv <FILE>", "--import-csv <FILE>", "--dry-run", "--data-folder <DIR>"}) {
    EXPECT_TRUE(help.text.contains(QString::fromUtf8(option))) << option;
  }
}

// --export-csv onto one of the program's files, under any letter case, or
// onto a file the user may not write: refused on stderr, nothing written.
TEST(TableCliExportTest, RefusesTheProgramsFilesAndAFileTheUserMayNotWrite) {
  QTemporaryDir dir;
  QString error;
  ASSERT_TRUE(demo::LayOutDemo(dir.path(), &error)) << error.toStdString();
  const auto in = [&](const char* name) {
    return QDir(dir.path()).filePath(QString::fromUtf8(name));
  };
  const QStringList files{in("San11.ini"), in("OfficerNames.txt"), in("data/MakeData.s11")};
  QList<QByteArray> before;
  for (const QString& file : files) before.append(testing::ReadBytes(file));
  const QByteArray old("an old table\r\n");
  ASSERT_TRUE(testing::WriteBytes(in("officers.csv"), old));
  testing::SetPermissions(dir.path(), QFile::Permissions(0x7777));
  testing::OpenToOthers(in("data"));
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(QFile::encodeName(in("officers.csv")).constData(), 65534, ::getegid()), 0);
  }
  testing::SetPermissions(in("officers.csv"), testing::kReadOnlyForAll);

  struct Case {
    const char* target;
    const char* message;
  };
  const Case cases[] = {
      {"SAN11.ini",
       "SAN11.iniは設定ファイルの名前です。この名前の表は設定ファイルと取り違えられるため、"
       "書き出しませんでした。別のファイル名を指定してください(x_x)"},
      {"OfficerNames.txt",
       "OfficerNames.txtは名前ファイルです。表で上書きすると武将の名前の一覧が失われるため、"
       "書き出しませんでした。別のファイル名を指定してください(x_x)"},
      {"data/makedata.S11",
       "makedata.S11はデータファイルの名前です。この名前の表はデータファイルと取り違えられるため、"
       "書き出しませんでした。別のファイル名を指定してください(x_x)"},
      {"officers.csv",
       "officers.csvは書き込みが許可されていないファイルのため、書き出しませんでした(x_x)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    CommandLine command;
    command.action = CommandLine::Action::ExportTable;
    command.tableFile = in(c.target);
    TableCliOutput output;
    {
      testing::AsOrdinaryUser ordinary;
      EXPECT_EQ(RunTableCli(command, dir.path(), output), kTableFailedStatus);
    }
    EXPECT_EQ(output.err, QStringList{QString::fromUtf8(c.message)});
    EXPECT_TRUE(output.out.isEmpty());
    for (qsizetype i = 0; i < files.size(); ++i) EXPECT_EQ(testing::ReadBytes(files[i]), before[i]);
    EXPECT_EQ(testing::ReadBytes(in("officers.csv")), old);
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
            (QStringList{"OfficerNames.txt", "officers.csv", "San11.ini"}));
  EXPECT_EQ(QDir(in("data")).entryList(QDir::Files), QStringList{"MakeData.s11"});
}

// A script's author learns from --help alone what an exit status of 3 left
// in the file and which backup a run of imports keeps.
TEST(TableCommandLineHelpTest, SaysWhatExitThreeWroteAndWhichBackupIsKept) {
  const CommandLine help = ParseCommandLine({QStringLiteral("karuvel"), QStringLiteral("--help")});
  for (const char* text :
       {"終了コード:", "  3  受け付けない行がありました。受け付けた行は書き込み、受け付けない行は",
        "最初の読み込みの前のバックアップをそのまま残します"}) {
    EXPECT_TRUE(help.text.contains(QString::fromUtf8(text))) << text;
  }
}

}  // namespace
}  // namespace karuvel
