// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedPrompts.h"
#include "app/ProgramFiles.h"
#include "config/NameList.h"
#include "demodata/DemoData.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace karuvel {
namespace {

// The window's start-up on the demo folder: the data folder from the
// configuration, the 800 names, then the 150 slots after them.
TEST(DemoFolder, StartUpFillsBothListsInOrder) {
  QTemporaryDir dir;
  QString error;
  ASSERT_TRUE(demo::LayOutDemo(dir.path(), &error)) << error.toStdString();
  ProgramState state;
  state.ProgramFolder = dir.path();
  testing::ScriptedPrompts prompts;

  ASSERT_EQ(GetDataFolder(state, prompts), 0);
  std::vector<SlotListing> listing;
  ASSERT_EQ(ReadSlotListing(state, prompts, listing), 0);
  QStringList entries;
  ASSERT_EQ(FillNameList(state, prompts, entries), 0);
  for (const SlotListing& slot : listing) entries.append(slot.entry);

  ASSERT_EQ(entries.size(), 950);
  EXPECT_EQ(entries[0], ReferenceEntry(0, demo::DemoOfficerName(0)));
  EXPECT_EQ(entries[demo::kDemoEmptyNameLine], QStringLiteral("012 "));
  EXPECT_EQ(entries[799], ReferenceEntry(799, demo::DemoOfficerName(799)));
  EXPECT_EQ(listing[2].line, QStringLiteral("山田太郎"));
  EXPECT_EQ(entries[802], QStringLiteral("852 山田太郎"));
  EXPECT_EQ(LookupOfficerName(entries, 852), QStringLiteral("山田太郎"));
  EXPECT_TRUE(prompts.shown.isEmpty());
  EXPECT_TRUE(state.PendingNotices.isEmpty());

  ASSERT_EQ(ReadOfficerRecord(state, prompts, 3), 0);
  EXPECT_EQ(state.RecordBuffer, demo::MakeDemoRecord(3));
}

}  // namespace
}  // namespace karuvel
