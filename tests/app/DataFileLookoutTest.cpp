// SPDX-License-Identifier: GPL-3.0-or-later
// Asking for the data file on a player's machine: the look in the Steam and
// Wine folders of a fake home, where the dialog then opens, what the log
// says, and that "FILEPATH" is written only once the user accepts.

#include "app/DataFileLookout.h"
#include "app/ProgramFiles.h"
#include "config/DataFolder.h"

#include "ConfigFixture.h"
#include "FakeHome.h"
#include "FirstStartPages.h"
#include "ModalDialogs.h"
#include "QtPrinters.h"
#include "QtTestApp.h"
#include "ScriptedPrompts.h"
#include "platform/widgets/QtUserPrompts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QCursor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

namespace karuvel {
namespace {

using testing::FakeHome;
using testing::ScriptedPrompts;

// Builds a fake home with Steam and Wine folders, then follows the question for the data file from
// the search to the stored setting. The first tests call LookForDataFile directly and check the
// places it offers and the log lines it adds. The later ones go through GetDataFolder, first with
// scripted prompts and then with the real Qt page and file dialog driven by key presses. They
// share one layout with three finds, where the Proton prefix's file is the newest and so the one
// expected to be offered first.
const QString kName = QStringLiteral("MakeData.s11");

class DataFileLookoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::EnsureQApplication(); }
  void SetUp() override {
    ASSERT_TRUE(home.valid());
    ASSERT_TRUE(program.isValid());
    state.ProgramFolder = program.path();
    // A WINEPREFIX inherited from the machine that runs the tests could bring in a folder outside
    // the fake home.
    qunsetenv("WINEPREFIX");
  }

  // A Steam root with a second library and a Proton prefix, and ~/.wine.
  void LayOutAPlayersHome() {
    steamRoot = home.Folder(QStringLiteral(".local/share/Steam"));
    // The link makes the same Steam root reachable by two paths. The expected side bar names it
    // once, so a search that did not recognise it as one folder would fail.
    home.Link(QStringLiteral(".steam/steam"), steamRoot);
    library = home.outside(QStringLiteral("disk2/SteamLibrary"));
    // The second library is reached through the path written in libraryfolders.vdf, so this file
    // has to name the same folder that the find is placed in below.
    home.File(steamRoot + QStringLiteral("/steamapps/libraryfolders.vdf"), 0,
              "\"libraryfolders\" { \"1\" { \"path\" \"" + library.toUtf8() + "\" } }");
    protonFolder = steamRoot + QStringLiteral("/steamapps/compatdata/4242/pfx/drive_c/users/"
                                              "steamuser/Documents/Maker/Strategy/Save");
    // The last argument orders the files by time, and a larger number means newer: 30 here comes
    // before 20 in the library and 10 under ~/.wine. The odd letter case checks that the search
    // ignores case and reports the name as it is on disk.
    home.File(protonFolder + QStringLiteral("/makedata.S11"), 30);
    libraryFolder = library + QStringLiteral("/steamapps/common/Strategy/Data");
    home.File(libraryFolder + u'/' + kName, 20);
    wineFolder = home.at(QStringLiteral(".wine/drive_c/Games/Strategy"));
    home.File(wineFolder + u'/' + kName, 10);
  }

  // The first start takes the Proton prefix's file and stores its folder.
  void ExpectTheProtonFindTaken(UserPrompts& prompts) {
    // The result is checked in memory and then read back from the configuration, since a start
    // that only set state.DataFolder would ask again the next time.
    EXPECT_EQ(GetDataFolder(state, prompts), 0);
    EXPECT_EQ(state.DataFolder, protonFolder);
    std::optional<QString> stored;
    EXPECT_EQ(ReadStoredDataFolder(program.path(), state.Failures, stored), 0);
    EXPECT_EQ(stored, std::optional<QString>(protonFolder));
  }

  FakeHome home;
  QTemporaryDir program;
  ProgramState state;
  QString steamRoot, library, protonFolder, libraryFolder, wineFolder;
};

TEST_F(DataFileLookoutTest, OpensOnTheNewestFindWithEveryPlaceInTheSideBar) {
  LayOutAPlayersHome();
  QList<bool> busy;
  DataFileSearchLimits limits;
  // The search calls timeUp while it runs, which gives the test a look at the cursor from inside.
  // Returning false lets the search go on to its end.
  limits.timeUp = [&] {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    busy << (cursor && cursor->shape() == Qt::WaitCursor);
    return false;
  };
  QStringList log;
  const OpenFilePlaces places = LookForDataFile(kName, home.home(), {}, limits, log);

  EXPECT_EQ(places.startFolder, protonFolder);
  EXPECT_EQ(places.selectedFile, QStringLiteral("makedata.S11"));  // its real name
  // The folders of the finds come first, newest to oldest, then the home folder, and last the
  // Steam root, its second library and the Wine prefix. That makes seven entries, the number the
  // real dialog's side bar is checked for further down.
  EXPECT_EQ(places.sideBar,
            (QStringList{protonFolder, libraryFolder, wineFolder, home.home(), steamRoot, library,
                         home.at(QStringLiteral(".wine"))}));
  EXPECT_EQ(log, (QStringList{
                     QStringLiteral("MakeData.s11が見つかりました : ") + protonFolder +
                         QStringLiteral("/makedata.S11"),
                     QStringLiteral("MakeData.s11が見つかりました : ") + libraryFolder + u'/' + kName,
                     QStringLiteral("MakeData.s11が見つかりました : ") + wineFolder + u'/' + kName}));
  // Busy all through the search, and only then.
  ASSERT_FALSE(busy.isEmpty());
  // A list with no entries would pass this check too, which is why the line above first makes sure
  // that timeUp was called.
  EXPECT_FALSE(busy.contains(false));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(DataFileLookoutTest, WithoutAFindItOpensInTheHomeFolder) {
  home.Folder(QStringLiteral(".local/share/Steam/steamapps/common"));
  home.Folder(QStringLiteral(".wine/drive_c/windows"));
  // A file of the right name below drive_c/windows does not count as a find, so the log stays
  // empty and the dialog falls back to the home folder. The Steam and Wine folders are still
  // offered in the side bar.
  home.File(QStringLiteral(".wine/drive_c/windows/MakeData.s11"));
  QStringList log;
  const OpenFilePlaces places = LookForDataFile(kName, log);
  EXPECT_EQ(places.startFolder, home.home());
  EXPECT_TRUE(places.selectedFile.isEmpty());
  EXPECT_EQ(places.sideBar,
            (QStringList{home.home(), home.at(QStringLiteral(".local/share/Steam")),
                         home.at(QStringLiteral(".wine"))}));
  EXPECT_TRUE(log.isEmpty());
}

TEST_F(DataFileLookoutTest, TheLogSaysWhenTheTimeRanOut) {
  LayOutAPlayersHome();
  DataFileSearchLimits limits;
  // Time is up at the first call, so none of the three files laid out above is reported. The log
  // then holds just the line about the time.
  limits.timeUp = [] { return true; };
  QStringList log;
  const OpenFilePlaces places = LookForDataFile(kName, home.home(), {}, limits, log);
  EXPECT_EQ(places.startFolder, home.home());
  EXPECT_EQ(log, QStringList{QStringLiteral(
                     "MakeData.s11を探す時間が切れたため、探せなかったフォルダがあります")});
}

TEST_F(DataFileLookoutTest, ManyFindsAreCountedAfterTheFirstFive) {
  for (int i = 0; i < 7; ++i) {
    // The files get the values 10 down to 4, so Game0 is the newest and must lead the log. Of the
    // seven finds five have a line of their own, and the sixth line counts the remaining two.
    home.File(QStringLiteral(".wine/drive_c/Game%1/MakeData.s11").arg(i), 10 - i);
  }
  QStringList log;
  LookForDataFile(kName, log);
  // This has to stop the test on failure, because the lines below index the log up to entry 5.
  ASSERT_EQ(log.size(), 6);
  EXPECT_TRUE(log[0].endsWith(QStringLiteral("/Game0/MakeData.s11")));
  EXPECT_EQ(log[5], QStringLiteral("MakeData.s11はほかに2か所で見つかりました"));
}

// The start-up's question, as a player meets it: the dialog opens on the
// find, Enter accepts it, and only then is its folder stored.
TEST_F(DataFileLookoutTest, StartUpAsksOnTheFindAndStoresOnlyWhatIsAccepted) {
  LayOutAPlayersHome();
  // Stands in for a user who accepts or cancels what the dialog offers, and reads the
  // configuration file while the question is still open. That moment is what shows that nothing is
  // stored ahead of the answer.
  class PressesEnter : public ScriptedPrompts {
   public:
    explicit PressesEnter(QString config) : config_(std::move(config)) {}
    bool accept = true;
    QByteArray configWhenAsked;
    QString ShowOpenFileDialog(const QString& title, const QString& filter, const QString& name,
                               const OpenFilePlaces& places = {}) override {
      // The base class records the call in shown, which the test reads back afterwards. Its own
      // answer is dropped in favour of the one below.
      ScriptedPrompts::ShowOpenFileDialog(title, filter, name, places);
      configWhenAsked = testing::ReadBytes(config_);
      return accept ? places.startFolder + u'/' + places.selectedFile : QString();
    }

   private:
    QString config_;
  };
  const QString config = testing::InFolder(program.path(), QStringLiteral("San11.ini"));
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept ? "accepted" : "cancelled");
    // Both rounds start from the same configuration without a FILEPATH line, so that the second
    // round has to ask again.
    testing::WriteConfig(program.path(), {QStringLiteral("B_FILENAME=names.txt")});
    const QByteArray before = testing::ReadBytes(config);
    PressesEnter prompts(config);
    prompts.accept = accept;
    // The state is shared by both rounds. Without this the accepted round could find the notice
    // left by the cancelled one and pass without a search of its own.
    state.PendingNotices.clear();

    EXPECT_EQ(GetDataFolder(state, prompts), accept ? 0 : -1);
    // The next line takes the first entry of shown, so the test must stop here if the dialog was
    // not asked.
    ASSERT_EQ(prompts.count(QStringLiteral("open")), 1);
    const ScriptedPrompts::Shown& asked = prompts.shown.front();
    EXPECT_EQ(asked.title, QStringLiteral("MakeData.s11を指定してください"));
    EXPECT_EQ(asked.text, QStringLiteral("S11ファイル (*.S11)"));
    EXPECT_EQ(asked.places.startFolder, protonFolder);
    EXPECT_EQ(prompts.configWhenAsked, before);
    EXPECT_TRUE(state.PendingNotices.contains(QStringLiteral("MakeData.s11が見つかりました : ") +
                                              protonFolder + QStringLiteral("/makedata.S11")));
    if (accept) {
      EXPECT_EQ(state.DataFolder, protonFolder);
      // Comparing all the bytes shows that the accepted folder is added as one line at the end,
      // with a Windows line end, and that the lines before it are unchanged.
      EXPECT_EQ(testing::ReadBytes(config),
                before + "FILEPATH=" + protonFolder.toUtf8() + "\r\n");
    } else {
      EXPECT_EQ(state.Failures.LastErrorMessage,
                QStringLiteral("ファイルパスの取得が出来ませんでした(x_x)"));
      EXPECT_EQ(testing::ReadBytes(config), before);
    }
  }
}

// The real first start's page lists every find, the newest selected and
// said as the Proton prefix of its game, and Enter takes it.
TEST_F(DataFileLookoutTest, TheRealPageListsTheFindsAndEnterTakesTheNewest) {
  LayOutAPlayersHome();
  testing::WriteConfig(program.path(), {QStringLiteral("B_FILENAME=names.txt")});
  QWidget owner;
  QtUserPrompts prompts(&owner);
  bool seen = false;
  // The handler has to be in place before GetDataFolder runs, because the page holds that call
  // until it is answered. The flag seen, checked at the end, proves that the handler ran.
  testing::WhenShown<FirstStartDialog>([&](FirstStartDialog* page) {
    seen = true;
    auto* finds = page->findChild<QListWidget*>(QStringLiteral("finds"));
    ASSERT_NE(finds, nullptr);
    ASSERT_EQ(finds->count(), 3);
    EXPECT_EQ(finds->currentRow(), 0);
    // In the accessibility tree with its name, as every control.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(finds);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("見つかったデータファイル"));
    for (const char* name : {"withoutNames", "withNameFile", "chooseNameFile", "elsewhere", "open"}) {
      auto* control = page->findChild<QAbstractButton*>(QString::fromLatin1(name));
      ASSERT_NE(control, nullptr) << name;
      QAccessibleInterface* button = QAccessible::queryAccessibleInterface(control);
      ASSERT_NE(button, nullptr) << name;
      EXPECT_FALSE(button->text(QAccessible::Name).isEmpty()) << name;
    }
    EXPECT_TRUE(
        finds->item(0)->text().startsWith(QStringLiteral("Proton のプレフィックス(アプリID 4242")))
        << finds->item(0)->text().toStdString();
    // The files of the fake home hold three bytes, so the page remarks on the size. The find can
    // still be chosen, as the Enter below shows.
    EXPECT_TRUE(finds->item(0)->text().contains(QStringLiteral("大きさが違います (3バイト")));
    EXPECT_TRUE(finds->item(1)->text().startsWith(QStringLiteral("Steamライブラリ ")));
    EXPECT_TRUE(finds->item(2)->text().startsWith(QStringLiteral("Wine のプレフィックス ~/.wine")));
    EXPECT_TRUE(page->findChild<QLabel*>(QStringLiteral("nameFileState"))
                    ->text()
                    .startsWith(QStringLiteral("names.txtが見つかりません。")));
    // Enter on the list takes the current row, checked above to be row 0, the Proton find.
    QTest::keyClick(finds, Qt::Key_Return);
  });
  ExpectTheProtonFindTaken(prompts);
  EXPECT_TRUE(seen);
}

// "他の場所から選ぶ..." opens Qt's real dialog on the find's folder and name,
// and Enter takes it.
TEST_F(DataFileLookoutTest, TheRealDialogOpensOnTheFindAndEnterTakesIt) {
  LayOutAPlayersHome();
  testing::WriteConfig(program.path(), {QStringLiteral("B_FILENAME=names.txt")});
  QWidget owner;
  QtUserPrompts prompts(&owner);
  bool seen = false;
  // The page comes up first and the file dialog follows from it, so both handlers are set up
  // before the start-up question is asked.
  testing::ElsewhereOnFirstStartPage();
  testing::WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    seen = true;
    EXPECT_EQ(dialog->directory().path(), protonFolder);
    // Qt gives this object name to the name field of its own file dialog. A dialog drawn by the
    // desktop would have no such child, so finding it shows that Qt's own is open.
    auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(nameEdit, nullptr);
    EXPECT_EQ(nameEdit->text(), QStringLiteral("makedata.S11"));
    EXPECT_EQ(dialog->sidebarUrls().size(), 7);
    QTest::keyClick(nameEdit, Qt::Key_Return);
  });
  ExpectTheProtonFindTaken(prompts);
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace karuvel
