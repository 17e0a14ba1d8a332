// SPDX-License-Identifier: GPL-3.0-or-later
// The command line as read before any window exists: what each argument list
// asks for, the one-line refusals, and when a window has somewhere to appear.
// tests/install/command_line_test.sh runs the real program with them.

#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace karuvel {
namespace {

using Action = CommandLine::Action;

// Feeds argument lists to ParseCommandLine and compares the action and text that come back,
// without starting the program or opening a window. The table at the bottom supplies the cases,
// and one parameterised test body checks them all, with extra rules for refusals. Two plain tests
// follow: one looks at what the help text mentions, the other at how DisplayReachable weighs a
// -platform option against the display settings. Those settings go in as plain strings, so the
// tests leave the process environment alone.
struct ParseCase {
  const char* name;
  QStringList arguments;  // after the program's name
  Action action;
  const char* textHolds;  // a piece of `text`; "" when the text must be empty
};

// GoogleTest finds this overload through the argument's namespace and uses it when it prints a
// parameter, so a failure shows the case name and not the raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class CommandLineParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineParseTest, ActionAndText) {
  const ParseCase& c = GetParam();
  // The path has a folder and a space in it, so the "karuvel: " prefix checked below can only come
  // from cutting the path down to its file name.
  const CommandLine command =
      ParseCommandLine(QStringList{QStringLiteral("/opt/My Karuvel/karuvel")} + c.arguments);
  EXPECT_EQ(command.action, c.action);
  const QString piece = QString::fromUtf8(c.textHolds);
  // Every string contains the empty string, so contains() would pass whatever the text was. An
  // empty piece therefore asks for an empty text instead.
  if (piece.isEmpty()) {
    EXPECT_TRUE(command.text.isEmpty()) << command.text.toStdString();
  } else {
    EXPECT_TRUE(command.text.contains(piece)) << command.text.toStdString();
  }
  if (c.action == Action::Refuse) {
    // One line that names the program by its file name and points to --help.
    EXPECT_FALSE(command.text.contains(u'\n')) << command.text.toStdString();
    EXPECT_TRUE(command.text.startsWith(QStringLiteral("karuvel: ")));
    EXPECT_TRUE(command.text.contains(QStringLiteral("karuvel --help")));
  }
}

// The lambda at the end turns each case name into part of the test name, as in
// Arguments/CommandLineParseTest.ActionAndText/LongHelp. GoogleTest needs those names unique and
// made of letters, digits and underscores, so keep to that when adding a case.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineParseTest,
    ::testing::Values(
        ParseCase{"None", {}, Action::OpenWindow, ""},
        ParseCase{"LongHelp", {QStringLiteral("--help")}, Action::Print, "使い方: karuvel"},
        ParseCase{"ShortHelp", {QStringLiteral("-h")}, Action::Print, "使い方: karuvel"},
        ParseCase{"HelpBeforeVersion",
                  {QStringLiteral("--version"), QStringLiteral("--help")},
                  Action::Print,
                  "使い方"},
        ParseCase{"Version", {QStringLiteral("--version")}, Action::Print, "Karuvel 0."},
        ParseCase{"UnknownLong", {QStringLiteral("--bogus")}, Action::Refuse, "--bogus"},
        ParseCase{"UnknownShort", {QStringLiteral("-x")}, Action::Refuse, "-x"},
        ParseCase{"UnknownBesideHelp",
                  {QStringLiteral("--help"), QStringLiteral("--bogus")},
                  Action::Refuse,
                  "--bogus"},
        ParseCase{"StrayArgument", {QStringLiteral("MakeData.s11")}, Action::Refuse,
                  "MakeData.s11"},
        ParseCase{"QtOptionWithoutItsValue", {QStringLiteral("-platform")}, Action::Refuse,
                  "-platform"},
        // Qt's own options are QApplication's to read, single dash or double.
        ParseCase{"QtOptions",
                  {QStringLiteral("-platform"), QStringLiteral("offscreen"),
                   QStringLiteral("-reverse"), QStringLiteral("--style=fusion")},
                  Action::OpenWindow,
                  ""},
        ParseCase{"QtOptionBesideVersion",
                  {QStringLiteral("-style"), QStringLiteral("fusion"),
                   QStringLiteral("--version")},
                  Action::Print,
                  "Karuvel"}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(CommandLineHelpTest, NamesTheFilesTheProgramUses) {
  const QString help = ParseCommandLine({QStringLiteral("karuvel"), QStringLiteral("--help")}).text;
  for (const char* piece : {"--help", "-h", "--version", "San11.ini", "本体と同じフォルダ",
                            "名前ファイル", "B_FILENAME", "データフォルダ", "FILEPATH",
                            "MakeData.s11", "BackUp_MakeData.s11", "Steam", "Wine"}) {
    EXPECT_TRUE(help.contains(QString::fromUtf8(piece))) << piece;
  }
  // Qt's options belong to Qt's own documentation, not to this help.
  EXPECT_FALSE(help.contains(QStringLiteral("platform")));
  // The help is printed as it stands, so the text has to bring its own final line end.
  EXPECT_TRUE(help.endsWith(u'\n'));
}

TEST(CommandLineDisplayTest, AWindowNeedsADisplayOrAChosenPlatform) {
  struct Case {
    const char* name;
    bool platformOption;
    const char* display;
    const char* wayland;
    const char* qpa;
    bool reachable;
  };
  // The first row is the only one that sets nothing, and the only one that expects no display.
  // Each other row sets a single source, which shows that one alone is enough.
  const Case cases[] = {
      {"nothing", false, "", "", "", false},
      {"X11", false, ":0", "", "", true},
      {"Wayland", false, "", "wayland-0", "", true},
      {"QT_QPA_PLATFORM", false, "", "", "offscreen", true},
      {"-platform", true, "", "", "", true},
  };
  for (const Case& c : cases) {
    CommandLine command;
    // The flag is set by hand here, so the table tests DisplayReachable apart from the parser. The
    // check after the loop shows that parsing "-platform xcb" sets the same flag.
    command.platformGiven = c.platformOption;
    EXPECT_EQ(DisplayReachable(command, QString::fromUtf8(c.display), QString::fromUtf8(c.wayland),
                               QString::fromUtf8(c.qpa)),
              c.reachable)
        << c.name;
  }
  EXPECT_TRUE(ParseCommandLine({QStringLiteral("karuvel"), QStringLiteral("-platform"),
                                QStringLiteral("xcb")})
                  .platformGiven);
  EXPECT_FALSE(NoDisplayLine().contains(u'\n'));
  EXPECT_TRUE(NoDisplayLine().contains(QStringLiteral("DISPLAY")));
}

}  // namespace
}  // namespace karuvel
