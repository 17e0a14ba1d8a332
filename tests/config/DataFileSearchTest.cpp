// SPDX-License-Identifier: GPL-3.0-or-later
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
  // A link back to the home, which holds the prefix: it leaves the prefix.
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
  // drive_c, Game, Data, users, me, Documents, Maker, Strategy: each folder
  // listed once, and the home behind Home not at all.
  EXPECT_EQ(result.foldersListed, 8);
}

// A link is followed only inside the place it is found in: the library, the
// prefix, the game's folder. Wine's own links from drive_c/users/<user> into
// the home (above) are the one exception.
TEST_F(DataFileSearchTest, LinksThatLeaveThePlaceAreNotFollowed) {
  // Another program's temporary folder, with a newer file of the name.
  const QString elsewhere = home.outside(QStringLiteral("tmp/other-program"));
  home.File(elsewhere + QStringLiteral("/MakeData.s11"), 50);
  const QString common = home.Folder(QStringLiteral(".local/share/Steam/steamapps/common"));
  home.File(common + QStringLiteral("/Strategy/Data/MakeData.s11"), 1);
  const QString pfx = home.Folder(QStringLiteral(".local/share/Steam/steamapps/compatdata/7/pfx"));
  struct Case {
    const char* name;
    QString link;
    QString target;
  };
  const Case cases[] = {
      {"a game folder's link to /", common + QStringLiteral("/Strategy/root"), QStringLiteral("/")},
      {"a game folder's link elsewhere", common + QStringLiteral("/Strategy/Data/tmp"), elsewhere},
      {"a library's game that is a link", common + QStringLiteral("/Other"), elsewhere},
      {"a Proton prefix's link", pfx + QStringLiteral("/drive_c/Game/cache"), elsewhere},
      {"a Wine prefix's link to its parent", QStringLiteral(".wine/drive_c/up"), home.home()},
      {"a Wine user's folder of no home", QStringLiteral(".wine/drive_c/users/me/Temp"), elsewhere},
      {"a link to the file itself", QStringLiteral(".wine/drive_c/Game/MakeData.s11"),
       elsewhere + QStringLiteral("/MakeData.s11")},
      {"a game outside its prefix", QStringLiteral("Games/strategy/shared"), elsewhere},
  };
  for (const Case& c : cases) {
    home.Link(c.link, c.target);
    int asked = 0;
    DataFileSearchLimits limits;
    limits.timeUp = [&] { return ++asked > 10'000; };
    const DataFileSearchResult result = Search({}, limits);
    EXPECT_EQ(Finds(result),
              QStringList{QStringLiteral(
                  "~/.local/share/Steam/steamapps/common/Strategy/Data/MakeData.s11")})
        << c.name;
    EXPECT_FALSE(result.timedOut) << c.name;
    EXPECT_LT(result.foldersListed, 20) << c.name;
    QFile::remove(c.link);
  }

  // Inside its place a link is followed: a game's data kept in another game's folder.
  home.File(common + QStringLiteral("/Shared/Save/MakeData.s11"), 2);
  home.Link(common + QStringLiteral("/Strategy/Save"), common + QStringLiteral("/Shared/Save"));
  home.Link(pfx + QStringLiteral("/drive_c/Save"), common + QStringLiteral("/Shared/Save"));
  EXPECT_EQ(Finds(Search()),
            (QStringList{QStringLiteral("~/.local/share/Steam/steamapps/common/Shared/Save/"
                                        "MakeData.s11"),
                         QStringLiteral("~/.local/share/Steam/steamapps/common/Strategy/Data/"
                                        "MakeData.s11")}));
}

// The games of the libraries and the prefixes' Program Files come first,
// and one huge folder takes its turns beside the others instead of using up
// the time before them.
TEST_F(DataFileSearchTest, LikelyPlacesFirstAndHugeFoldersInTurns) {
  const QString common = home.Folder(QStringLiteral(".local/share/Steam/steamapps/common"));
  const QString driveC = home.Folder(QStringLiteral(".wine/drive_c"));
  for (int n = 0; n < 300; ++n) {
    home.Folder(common + QStringLiteral("/A Big Tool/part%1").arg(n));
    home.Folder(driveC + QStringLiteral("/A Big Folder/part%1").arg(n));
    home.Folder(driveC + QStringLiteral("/Program Files (x86)/A Big Program/part%1").arg(n));
  }
  home.File(common + QStringLiteral("/Strategy/Data/MakeData.s11"), 2);
  home.File(driveC + QStringLiteral("/Program Files (x86)/Maker/Strategy/Data/MakeData.s11"), 1);

  int asked = 0;
  DataFileSearchLimits limits;
  limits.timeUp = [&] { return ++asked > 60; };
  const DataFileSearchResult result = Search({}, limits);
  EXPECT_EQ(Finds(result),
            (QStringList{
                QStringLiteral("~/.local/share/Steam/steamapps/common/Strategy/Data/MakeData.s11"),
                QStringLiteral("~/.wine/drive_c/Program Files (x86)/Maker/Strategy/Data/"
                               "MakeData.s11")}));
  EXPECT_TRUE(result.timedOut);  // far from every folder was listed
}

// Steam's list of libraries is read once however many roots lead to it, no
// more of it than a real one holds, and within the time limit, as is the
// naming of the libraries and prefixes it leads to.
TEST_F(DataFileSearchTest, LibraryListsAndPrefixesWithinTheLimits) {
  const QString root = home.Folder(QStringLiteral(".local/share/Steam"));
  home.Link(QStringLiteral(".steam/steam"), root);
  home.Link(QStringLiteral(".steam/root"), root);
  const QString flatpak =
      home.Folder(QStringLiteral(".var/app/com.valvesoftware.Steam/data/Steam"));
  home.Link(flatpak + QStringLiteral("/steamapps"), root + QStringLiteral("/steamapps"));
  const QString near = home.outside(QStringLiteral("near/SteamLibrary"));
  const QString far = home.outside(QStringLiteral("far/SteamLibrary"));
  home.Folder(near);
  home.Folder(far);
  QByteArray vdf =
      "\"libraryfolders\"\n{\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + near.toUtf8() + "\"\n\t}\n";
  // Two megabytes of apps, then a library no real list would still name.
  while (vdf.size() < 2 * 1024 * 1024) vdf += "\t\"apps\" { \"228980\" \"1\" }\n";
  vdf += "\t\"2\"\n\t{\n\t\t\"path\"\t\t\"" + far.toUtf8() + "\"\n\t}\n}\n";
  home.File(root + QStringLiteral("/steamapps/libraryfolders.vdf"), 0, vdf);

  const DataFileSearchResult whole = Search();
  EXPECT_EQ(whole.libraryListsRead, 1);
  EXPECT_EQ(Short(whole.places), (QStringList{QStringLiteral("~/.local/share/Steam"),
                                              QStringLiteral("@near/SteamLibrary"),
                                              QStringLiteral("~/.var/app/com.valvesoftware.Steam/"
                                                             "data/Steam")}));

  // Many libraries and many prefixes: once the time is up, no more of them
  // are resolved.
  QByteArray many = "\"libraryfolders\" {\n";
  for (int n = 0; n < 1000; ++n) {
    const QString library = home.outside(QStringLiteral("libraries/%1").arg(n));
    home.Folder(library + QStringLiteral("/steamapps/common"));
    many += "\"" + QByteArray::number(n) + "\" { \"path\" \"" + library.toUtf8() + "\" }\n";
  }
  home.File(root + QStringLiteral("/steamapps/libraryfolders.vdf"), 0, many + "}\n");
  for (int n = 0; n < 300; ++n) {
    home.Folder(root + QStringLiteral("/steamapps/compatdata/%1/pfx/drive_c").arg(n));
  }
  const DataFileSearchResult unlimited = Search();
  EXPECT_EQ(unlimited.places.size(), 1002);
  // Every library's games, and the prefixes that both roots lead to.
  EXPECT_EQ(unlimited.placesEntered, 1000 + 2 * 300);

  int asked = 0;
  DataFileSearchLimits limits;
  limits.timeUp = [&] { return ++asked > 0; };
  const DataFileSearchResult limited = Search({}, limits);
  EXPECT_TRUE(limited.timedOut);
  EXPECT_EQ(asked, 1);
  // A few dozen small steps between two looks at the clock.
  EXPECT_LT(limited.places.size(), 100);
  EXPECT_LT(limited.placesEntered, 100);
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
       "\t\t\"label\"\t\t\"\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"10\"\t\t\"/not/a/"
       "library\"\n\t\t}\n\t}\n"
       "\t\"1\"\n\t{\n\t\t\"path\"\t\t\"/mnt/games/SteamLibrary\"\n\t}\n}\n",
       {QStringLiteral("/home/me/.local/share/Steam"), QStringLiteral("/mnt/games/SteamLibrary")}},
      {"old",
       "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1700000000\"\n"
       "\t\"1\"\t\t\"/mnt/games/SteamLibrary\"\n}\n",
       {QStringLiteral("/mnt/games/SteamLibrary")}},
      {"escapes and a comment",
       "// written by Steam\n\"libraryfolders\" { \"0\" { \"path\" \"/mnt/my \\\"games\\\"\\\\x\" "
       "} }",
       {QStringLiteral("/mnt/my \"games\"\\x")}},
      {"relative or outside an entry",
       "\"libraryfolders\" { \"path\" \"/top/level\" \"0\" { \"path\" \"relative\" } }",
       {}},
      {"cut short", "\"libraryfolders\" { \"0\" { \"path\" \"/mnt/g", {}},
      {"named twice",
       "\"libraryfolders\" { \"0\" { \"path\" \"/b\" } \"1\" { \"path\" \"/a\" } "
       "\"2\" { \"path\" \"/b\" } }",
       {QStringLiteral("/b"), QStringLiteral("/a")}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SteamLibraryPaths(c.vdf), c.paths) << c.name;
}

}  // namespace
}  // namespace karuvel
