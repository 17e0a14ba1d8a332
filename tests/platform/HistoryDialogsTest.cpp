// The write journal's real dialogs: the question before a slot that another
// program changed is overwritten, and the history.

#include "platform/widgets/QtUserPrompts.h"

#include "ModalDialogs.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace karuvel {
namespace {

using testing::WhenShown;

class HistoryDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QApplication::instance()) {
      static int argc = 1;
      static char name[] = "test_platform";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);
    }
  }

  QWidget owner;
  QtUserPrompts prompts{&owner};
};

// Cancel is the default and Escape's answer; the fields that differ are
// shown in the box.
TEST_F(HistoryDialogs, ChangedSlotQuestionDefaultsToCancel) {
  struct Case {
    const char* what;
    std::function<void(QMessageBox*)> answer;
    ChangedSlotAnswer expected;
  };
  const auto click = [](const char* name) {
    return [name](QMessageBox* box) {
      box->findChild<QPushButton*>(QString::fromLatin1(name))->click();
    };
  };
  const Case cases[] = {
      {"Enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); },
       ChangedSlotAnswer::Cancel},
      {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); },
       ChangedSlotAnswer::Cancel},
      {"overwrite", click("overwriteButton"), ChangedSlotAnswer::Overwrite},
      {"reload", click("reloadButton"), ChangedSlotAnswer::Reload},
  };
  for (const Case& c : cases) {
    WhenShown<QMessageBox>([&](QMessageBox* box) {
      EXPECT_EQ(box->icon(), QMessageBox::Warning) << c.what;
      EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("やめる")) << c.what;
      EXPECT_TRUE(box->informativeText().contains(QStringLiteral("統率 80→7"))) << c.what;
      EXPECT_EQ(box->parentWidget(), &owner);
      c.answer(box);
    });
    EXPECT_EQ(
        prompts.AskChangedSlot(QStringLiteral("Karuvels11"), QStringLiteral("書き換えられています"),
                               {QStringLiteral("1番目の枠 (佐藤一郎) : 統率 80→7")}),
        c.expected)
        << c.what;
  }
}

// The shown slot's list first; the switch shows all; "この時点に戻す" is
// enabled only once an entry is chosen, and hands back which list and row.
TEST_F(HistoryDialogs, HistoryHandsBackTheChosenEntry) {
  const QStringList shownSlot{QStringLiteral("3番目の枠 統率 30→80")};
  const QStringList all{QStringLiteral("4番目の枠 武力 1→2"),
                        QStringLiteral("3番目の枠 統率 30→80")};
  WhenShown<QDialog>([&](QDialog* dialog) {
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lstHistory"));
    auto* restore = dialog->findChild<QPushButton*>(QStringLiteral("restoreButton"));
    ASSERT_TRUE(list && restore);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("変更履歴"));
    EXPECT_EQ(list->accessibleName(), QStringLiteral("変更履歴"));
    ASSERT_EQ(list->count(), 1);
    EXPECT_FALSE(restore->isEnabled());
    dialog->findChild<QRadioButton*>(QStringLiteral("optAllSlots"))->click();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), all[0]);
    list->setCurrentRow(1);
    EXPECT_TRUE(restore->isEnabled());
    restore->click();
  });
  const std::optional<HistoryChoice> choice =
      prompts.ShowHistory(QStringLiteral("変更履歴"), shownSlot, all);
  ASSERT_TRUE(choice);
  EXPECT_TRUE(choice->allSlots);
  EXPECT_EQ(choice->index, 1);

  WhenShown<QDialog>([&](QDialog* dialog) {
    dialog->findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
  });
  EXPECT_FALSE(prompts.ShowHistory(QStringLiteral("変更履歴"), shownSlot, all));
}

}  // namespace
}  // namespace karuvel
