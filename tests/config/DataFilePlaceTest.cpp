// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/DataFilePlace.h"

#include <gtest/gtest.h>

namespace karuvel {
namespace {

// Each place the search looks in, said as the player knows it.
TEST(DataFilePlace, EachPlaceIsSaidAsThePlayerKnowsIt) {
  const QString home = QStringLiteral("/home/player");
  const struct {
    const char* path;
    const char* place;
  } cases[] = {
      {"/home/player/.local/share/Steam/steamapps/compatdata/4242/pfx/drive_c/users/steamuser/"
       "Documents/Maker/Game/MakeData.s11",
       "Proton のプレフィックス(アプリID 4242、Steamライブラリ ~/.local/share/Steam)"},
      {"/mnt/disk2/SteamLibrary/steamapps/compatdata/99/pfx/drive_c/Game/MAKEDATA.S11",
       "Proton のプレフィックス(アプリID 99、Steamライブラリ /mnt/disk2/SteamLibrary)"},
      {"/home/player/.steam/steam/steamapps/common/Strategy/Data/MakeData.s11",
       "Steamライブラリ ~/.steam/steam のゲーム Strategy"},
      {"/home/player/.wine/drive_c/Games/Strategy/MakeData.s11", "Wine のプレフィックス ~/.wine"},
      {"/opt/prefixes/game/drive_c/MakeData.s11", "Wine のプレフィックス /opt/prefixes/game"},
      {"/home/player/Games/strategy-game/drive_c/Program Files/MakeData.s11",
       "Lutris のプレフィックス strategy-game"},
      {"/home/player/Games/strategy-game/Data/MakeData.s11",
       "Lutris のゲームフォルダ strategy-game"},
      {"/home/player/Games/Heroic/Prefixes/Strategy/drive_c/MakeData.s11",
       "Heroic のプレフィックス Strategy"},
      {"/home/player/.local/share/bottles/bottles/Games/drive_c/MakeData.s11",
       "Bottles のボトル Games"},
      {"/home/player/.var/app/com.usebottles.bottles/data/bottles/bottles/Strat/drive_c/"
       "MakeData.s11",
       "Bottles (Flatpak) のボトル Strat"},
      {"/home/player/.PlayOnLinux/wineprefix/Strategy/drive_c/MakeData.s11",
       "PlayOnLinux のプレフィックス Strategy"},
      {"/home/player/Documents/MakeData.s11", "フォルダ ~/Documents"},
      {"/home/playerx/MakeData.s11", "フォルダ /home/playerx"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DescribeDataFilePlace(QString::fromUtf8(c.path), home), QString::fromUtf8(c.place))
        << c.path;
  }
}

}  // namespace
}  // namespace karuvel
