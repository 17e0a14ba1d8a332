// The search for the data file in fake homes laid out as Steam, Proton, Wine,
// Lutris, Heroic, Bottles and PlayOnLinux lay them out: what is found, in
// what order, and that the depth, loop, permission and time limits hold.

#include "ConfigFixture.h"
#include "FakeHome.h"
#include "QtPrinters.h"
#include "config/DataFileSearch.h"

#include <gtest/gtest.h>

#include <QFile>
#include <sys/stat.h>

namespace karuvel {
namespace {

using testing::FakeHome;

const QString kName = QStringLiteral("MakeData.s11");

class DataFileSearchTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(home.valid()); }

  DataFileSearchResult Search(const QString& winePrefix = {}, DataFileSearchLimits limits = {}) {
    return SearchForDataFile(kName, qEnvironmentVariable("HOME"), winePrefix, limits);
  }

  // Paths as a reader writes them: ~ for the home, @ for the folder beside it.
  QStringList Short(const QStringList& paths) const {
    QStringList shown;
    for (QString path : paths) {
      if (path.startsWith(home.home() + u'/')) {
        path.replace(0, home.home().size(), QStringLiteral("~"));
      } else if (path.startsWith(home.outside({}) + u'/')) {
        path.replace(0, home.outside({}).size() + 1, QStringLiteral("@"));
      }
      shown << path;
    }
    return shown;
  }
  QStringList Finds(const DataFileSearchResult& result) const {
    QStringList paths;
    for (const DataFileFind& find : result.finds) paths << find.path;
    return Short(paths);
  }

  FakeHome home;
};

TEST_F(DataFileSearchTest, SteamLibrariesAndProtonPrefixes) {
  const QString root = home.Folder(QStringLiteral(".local/share/Steam"));
  home.Link(QStringLiteral(".steam/steam"), root);
  home.Link(QStringLiteral(".steam/root"), root);
  const QString second = home.outside(QStringLiteral("disk2/SteamLibrary"));
  home.File(root + QStringLiteral("/steamapps/libraryfolders.vdf"), 0,
            "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + root.toUtf8() +
                "\"\n\t\t\"label\"\t\t\"\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"1\"\n\t\t}\n"
                "\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
                second.toUtf8() + "\"\n\t}\n}\n");
  home.File(second + QStringLiteral("/steamapps/common/Strategy/Data/MakeData.s11"), 10);
  const QString pfx = root + QStringLiteral("/steamapps/compatdata/4242/pfx");
  home.File(pfx + QStringLiteral("/drive_c/users/steamuser/Documents/Maker/Strategy/Save/") + kName,
            20);
  // Wine's own folder is never searched; a folder of the name is no find.
  home.File(pfx + QStringLiteral("/drive_c/windows/MakeData.s11"), 30);
  home.Folder(root + QStringLiteral("/steamapps/common/Other/MakeData.s11"));

  const DataFileSearchResult result = Search();
  EXPECT_EQ(Finds(result),
            (QStringList{QStringLiteral("~/.local/share/Steam/steamapps/compatdata/4242/pfx/drive_c/"
                                        "users/steamuser/Documents/Maker/Strategy/Save/MakeData.s11"),
                         QStringLiteral("@disk2/SteamLibrary/steamapps/common/Strategy/Data/"
                                        "MakeData.s11")}));
  // Three roots that are one folder, and the library the list names again.
  EXPECT_EQ(Short(result.places),
            (QStringList{QStringLiteral("~/.local/share/Steam"),
                         QStringLiteral("@disk2/SteamLibrary")}));
  EXPECT_FALSE(result.timedOut);
}

TEST_F(DataFileSearchTest, WinePrefixesOfEveryKindWhateverTheLetterCase) {
  const QString custom = home.outside(QStringLiteral("prefixes/custom"));
  home.File(custom + QStringLiteral("/drive_c/Game/MakeData.s11"), 1);
  home.File(QStringLiteral(".wine/drive_c/Program Files (x86)/Maker/Strategy/Data/makedata.S11"), 5);
  home.File(QStringLiteral(".local/share/bottles/bottles/Strategy/drive_c/Games/MAKEDATA.S11"), 5);
  home.File(QStringLiteral(".var/app/com.usebottles.bottles/data/bottles/bottles/Other/drive_c/"
                           "MakeData.s11"),
            7);
  home.File(QStringLiteral(".PlayOnLinux/wineprefix/Strategy/drive_c/MakeData.s11"), 2);
  home.File(QStringLiteral("Games/Heroic/Prefixes/Strategy/drive_c/users/me/MakeData.s11"), 3);
  home.File(QStringLiteral("Games/Heroic/Strategy/Data/MakeData.s11"), 4);  // outside its prefix
  home.File(QStringLiteral("Games/strategy/drive_c/Program Files/MakeData.s11"), 6);
  home.File(QStringLiteral("Documents/MakeData.s11"), 99);  // no place of the game's

  const DataFileSearchResult result = Search(custom);
  // Newest first; the two of minute 5 in the order of their places.
  EXPECT_EQ(Finds(result),
            (QStringList{
                QStringLiteral("~/.var/app/com.usebottles.bottles/data/bottles/bottles/Other/"
                               "drive_c/MakeData.s11"),
                QStringLiteral("~/Games/strategy/drive_c/Program Files/MakeData.s11"),
                QStringLiteral("~/.wine/drive_c/Program Files (x86)/Maker/Strategy/Data/"
                               "makedata.S11"),
                QStringLiteral("~/.local/share/bottles/bottles/Strategy/drive_c/Games/MAKEDATA.S11"),
                QStringLiteral("~/Games/Heroic/Strategy/Data/MakeData.s11"),
                QStringLiteral("~/Games/Heroic/Prefixes/Strategy/drive_c/users/me/MakeData.s11"),
                QStringLiteral("~/.PlayOnLinux/wineprefix/Strategy/drive_c/MakeData.s11"),
                QStringLiteral("@prefixes/custom/drive_c/Game/MakeData.s11")}));
  EXPECT_EQ(Short(result.places),
            (QStringList{QStringLiteral("@prefixes/custom"), QStringLiteral("~/.wine"),
                         QStringLiteral("~/Games/Heroic/Prefixes/Strategy"),
                         QStringLiteral("~/Games/strategy"),
                         QStringLiteral("~/.local/share/bottles/bottles/Strategy"),
                         QStringLiteral("~/.var/app/com.usebottles.bottles/data/bottles/bottles/Other"),
                         QStringLiteral("~/.PlayOnLinux/wineprefix/Strategy")}));

  // $WINEPREFIX naming ~/.wine, or a relative folder, adds nothing.
  EXPECT_EQ(Search(home.at(QStringLiteral(".wine"))).finds.size(), result.finds.size() - 1);
  EXPECT_EQ(Search(QStringLiteral("prefixes/custom")).finds.size(), result.finds.size() - 1);
}

TEST_F(DataFileSearchTest, NothingWhereNoGameIs) {
  home.File(QStringLiteral("MakeData.s11"));
  home.Folder(QStringLiteral(".steam"));
  const DataFileSearchResult result = Search();
  EXPECT_TRUE(result.finds.empty());
  EXPECT_TRUE(result.places.isEmpty());
  EXPECT_TRUE(SearchForDataFile(kName, QString(), QString()).finds.empty());
}

// Steam's list of libraries is read only as a regular file: a pipe in its
// place is not waited on, and the root is searched all the same.
TEST_F(DataFileSearchTest, APipeForTheLibraryListIsNotWaitedOn) {
  const QString root = home.Folder(QStringLiteral(".local/share/Steam/steamapps"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(root + QStringLiteral("/libraryfolders.vdf")).constData(),
                     0600),
            0);
  home.File(root + QStringLiteral("/common/Strategy/MakeData.s11"));
  EXPECT_EQ(Search().finds.size(), 1u);
}

TEST_F(DataFileSearchTest, LinksAreFollowedButNoLoop) {
  const QString driveC = home.Folder(QStringLiteral(".wine/drive_c"));
  home.File(driveC + QStringLiteral("/Game/Data/MakeData.s11"));
  home.Link(driveC + QStringLiteral("/Game/Data/again"), driveC);  // a loop
  // A link back to the home, which holds the prefix.
  home.Link(driveC + QStringLiteral("/users/me/Home"), home.home());
  // The home's Documents, where a game under Wine keeps its data.
  home.File(QStringLiteral("Documents/Maker/Strategy/MakeData.s11"), 1);
  home.Link(driveC + QStringLiteral("/users/me/Documents"), home.at(QStringLiteral("Documents")));
  // A drive letter that is / itself is never entered.
  home.Link(driveC + QStringLiteral("/Game/dosdevices/z:"), QStringLiteral("/"));

  const DataFileSearchResult result = Search();
  EXPECT_EQ(Finds(result),
            (QStringList{QStringLiteral("~/.wine/drive_c/users/me/Documents/Maker/Strategy/"
                                        "MakeData.s11"),
                         QStringLiteral("~/.wine/drive_c/Game/Data/MakeData.s11")}));
  // drive_c, Game, Data, users, me, Documents, Maker, Strategy, Home and the
  // home's .wine: each folder listed once.
  EXPECT_EQ(result.foldersListed, 10);
}

TEST_F(DataFileSearchTest, UnreadableFoldersAreSkipped) {
  home.File(QStringLiteral(".wine/drive_c/Locked/MakeData.s11"), 9);
  home.File(QStringLiteral(".wine/drive_c/Open/MakeData.s11"), 1);
  const QString locked = home.at(QStringLiteral(".wine/drive_c/Locked"));
  ASSERT_TRUE(QFile::setPermissions(locked, QFile::WriteOwner | QFile::ExeOwner));
  // Root reads every folder; the walk runs with an ordinary user's file rights.
  {
    testing::AsOrdinaryUser ordinary;
    const DataFileSearchResult result = Search();
    EXPECT_EQ(Finds(result), QStringList{QStringLiteral("~/.wine/drive_c/Open/MakeData.s11")});
    EXPECT_EQ(result.foldersUnreadable, 1);
  }
  QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(DataFileSearchTest, DepthLimitHoldsInEveryPlace) {
  struct Case {
    const char* folder;  // below the place's own folder
    int maxDepth;
    bool found;
  };
  const Case cases[] = {
      {"", 0, true},
      {"1", 0, false},
      {"1/2/3/4/5/6", 6, true},
      {"1/2/3/4/5/6/7", 6, false},
      {"1/2", 2, true},
      {"1/2/3", 2, false},
  };
  for (const Case& c : cases) {
    for (const char* place : {".wine/drive_c", ".local/share/Steam/steamapps/common"}) {
      FakeHome fresh;
      fresh.File(QStringLiteral("%1/%2/MakeData.s11").arg(QLatin1String(place), QLatin1String(c.folder)));
      DataFileSearchLimits limits;
      limits.maxDepth = c.maxDepth;
      const DataFileSearchResult result = SearchForDataFile(kName, fresh.home(), {}, limits);
      EXPECT_EQ(result.finds.size(), c.found ? 1u : 0u) << place << "/" << c.folder;
    }
  }
  // The default reaches a game's folder inside Program Files and a user's
  // Documents.
  EXPECT_GE(DataFileSearchLimits{}.maxDepth, 6);
}

TEST_F(DataFileSearchTest, TimeLimitStopsTheSearchAndKeepsWhatItFound) {
  home.File(QStringLiteral(".local/share/Steam/steamapps/common/Strategy/MakeData.s11"), 1);
  home.File(QStringLiteral(".wine/drive_c/Strategy/MakeData.s11"), 2);
  int asked = 0;
  DataFileSearchLimits counting;
  counting.timeUp = [&] { return ++asked > 1'000'000; };
  ASSERT_EQ(Search({}, counting).finds.size(), 2u);
  const int needed = asked;

  struct Case {
    int budget;  // folders the clock allows
    size_t finds;
    bool timedOut;
  };
  // Steam's two folders first, then the prefix's two.
  const Case cases[] = {{needed, 2, false}, {needed - 1, 1, true}, {2, 1, true}, {0, 0, true}};
  for (const Case& c : cases) {
    asked = 0;
    DataFileSearchLimits limits;
    limits.timeUp = [&] { return ++asked > c.budget; };
    const DataFileSearchResult result = Search({}, limits);
    EXPECT_EQ(result.finds.size(), c.finds) << c.budget;
    EXPECT_EQ(result.timedOut, c.timedOut) << c.budget;
    // Once the time is up, it is not asked again.
    EXPECT_LE(asked, c.budget + 1) << c.budget;
  }
  EXPECT_TRUE(DeadlineAfter(0)());
  EXPECT_FALSE(DeadlineAfter(60'000)());
}

TEST(SteamLibraryListTest, PathsOfBothFormats) {
  struct Case {
    const char* name;
    QByteArray vdf;
    QStringList paths;
  };
  const Case cases[] = {
      {"current",
       "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/me/.local/share/Steam\"\n"
       "\t\t\"label\"\t\t\"\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"10\"\t\t\"/not/a/library\"\n\t\t}\n\t}\n"
       "\t\"1\"\n\t{\n\t\t\"path\"\t\t\"/mnt/games/SteamLibrary\"\n\t}\n}\n",
       {QStringLiteral("/home/me/.local/share/Steam"), QStringLiteral("/mnt/games/SteamLibrary")}},
      {"old", "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1700000000\"\n"
              "\t\"1\"\t\t\"/mnt/games/SteamLibrary\"\n}\n",
       {QStringLiteral("/mnt/games/SteamLibrary")}},
      {"escapes and a comment",
       "// written by Steam\n\"libraryfolders\" { \"0\" { \"path\" \"/mnt/my \\\"games\\\"\\\\x\" } }",
       {QStringLiteral("/mnt/my \"games\"\\x")}},
      {"relative or outside an entry",
       "\"libraryfolders\" { \"path\" \"/top/level\" \"0\" { \"path\" \"relative\" } }", {}},
      {"cut short", "\"libraryfolders\" { \"0\" { \"path\" \"/mnt/g", {}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SteamLibraryPaths(c.vdf), c.paths) << c.name;
}

}  // namespace
}  // namespace karuvel
