#include "config/DataFolder.h"

#include "ConfigFixture.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace karuvel {
namespace {

using testing::WriteConfig;

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  QTemporaryDir dir;
};

TEST_F(DataFolderTest, ReadConfigKeyCutsAtTheBufferAndTellsTheCount) {
  WriteConfig(dir.path(), {QStringLiteral("FILEPATH=") + QString(1500, QLatin1Char('a')),
                           QStringLiteral("B_FILENAME=武将.txt")});
  uint32_t copied = 0;
  EXPECT_EQ(ReadConfigKey(dir.path(), "FILEPATH", &copied), QString(1023, QLatin1Char('a')));
  EXPECT_EQ(copied, 1023u);
  EXPECT_EQ(ReadConfigKey(dir.path(), "b_filename", &copied), QStringLiteral("武将.txt"));
  EXPECT_EQ(copied, 8u);
  EXPECT_EQ(ReadConfigKey(dir.path(), "T_FILENAME", &copied), QString());
  EXPECT_EQ(copied, 0u);
}

}  // namespace
}  // namespace karuvel
