// The table options of the command line: what each argument list asks for,
// and the combinations that are refused. tests/install/table_command_line_test.sh
// runs the real program with them.

#include "app/CommandLine.h"

#include <gtest/gtest.h>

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
