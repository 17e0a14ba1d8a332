// SPDX-License-Identifier: GPL-3.0-or-later
// The real dialogs of the table commands: Qt's file dialog for a table file,
// the report before a write, and the list a slot is picked from.

#include "platform/widgets/QtUserPrompts.h"

#include "ModalDialogs.h"
#include "QtTestApp.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace karuvel {
namespace {

using testing::WhenShown;

class TableDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::EnsureQApplication(); }

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"officers.csv", "OLD.CSV", "MakeData.s11", "notes.txt"}) {
      ASSERT_TRUE(testing::WriteBytes(Path(QString::fromUtf8(name)), "x"));
    }
  }
  QString Path(const QString& name) const { return testing::InFolder(dir.path(), name); }

  static QStringList Listed(QFileDialog* dialog) {
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    EXPECT_NE(view, nullptr);
    QStringList names;
    if (!view) return names;
    EXPECT_TRUE(QTest::qWaitFor([&] {
      names.clear();
      const QModelIndex root = view->rootIndex();
      for (int row = 0; row < view->model()->rowCount(root); ++row) {
        names << view->model()->index(row, 0, root).data().toString();
      }
      return names.size() >= 2;
    }));
    names.sort();
    return names;
  }

  QTemporaryDir dir;
  QWidget owner;
  QtUserPrompts prompts{&owner};
};

TEST_F(TableDialogs, SavingStartsInTheFolderWithTheNameAndAddsTheSuffix) {
  bool seen = false;
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    seen = true;
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("表(CSV)に書き出す"));
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->currentText(), QStringLiteral("CSVファイル"));
    EXPECT_EQ(Listed(dialog),
              (QStringList{QStringLiteral("OLD.CSV"), QStringLiteral("officers.csv")}));
    auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(nameEdit, nullptr);
    EXPECT_EQ(nameEdit->text(), QStringLiteral("MakeData.csv"));
    nameEdit->clear();
    QTest::keyClicks(nameEdit, QStringLiteral("cast"));
    QTest::keyClick(nameEdit, Qt::Key_Return);
  });
  EXPECT_EQ(prompts.ChooseTableFile(QStringLiteral("表(CSV)に書き出す"), dir.path(),
                                    QStringLiteral("MakeData.csv"), true),
            Path(QStringLiteral("cast.csv")));
  EXPECT_TRUE(seen);
}

TEST_F(TableDialogs, OpeningTakesAnExistingTableOrNothing) {
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(nameEdit, nullptr);
    QTest::keyClicks(nameEdit, QStringLiteral("OLD.CSV"));
    QTest::keyClick(nameEdit, Qt::Key_Return);
  });
  EXPECT_EQ(
      prompts.ChooseTableFile(QStringLiteral("表(CSV)から読み込む"), dir.path(), QString(), false),
      Path(QStringLiteral("OLD.CSV")));

  WhenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
  EXPECT_EQ(
      prompts.ChooseTableFile(QStringLiteral("表(CSV)から読み込む"), dir.path(), QString(), false),
      QString());
}

TEST_F(TableDialogs, ReportShowsItsLinesAndGoesOnOnlyWithOk) {
  struct Case {
    const char* what;
    bool canGoOn;
    QDialogButtonBox::StandardButtons buttons;
    std::function<void(QDialog*, QDialogButtonBox*)> answer;
    bool expected;
  };
  const Case cases[] = {
      {"OK", true, QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
       [](QDialog*, QDialogButtonBox* box) { box->button(QDialogButtonBox::Ok)->click(); }, true},
      {"Cancel", true, QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
       [](QDialog*, QDialogButtonBox* box) { box->button(QDialogButtonBox::Cancel)->click(); },
       false},
      {"Escape", true, QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
       [](QDialog* dialog, QDialogButtonBox*) { QTest::keyClick(dialog, Qt::Key_Escape); }, false},
      {"Close only", false, QDialogButtonBox::Close,
       [](QDialog*, QDialogButtonBox* box) { box->button(QDialogButtonBox::Close)->click(); },
       false},
  };
  const QStringList lines{QStringLiteral("書き込む武将 : 1人"),
                          QStringLiteral("  4行目 枠3 山田太郎 : 統率 70→80")};
  for (const Case& c : cases) {
    bool seen = false;
    WhenShown<QDialog>([&](QDialog* dialog) {
      seen = true;
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("表(CSV)から読み込む")) << c.what;
      EXPECT_EQ(dialog->parentWidget(), &owner);
      auto* report = dialog->findChild<QPlainTextEdit*>(QStringLiteral("report"));
      ASSERT_NE(report, nullptr);
      EXPECT_TRUE(report->isReadOnly());
      EXPECT_EQ(report->toPlainText(), lines.join(u'\n'));
      auto* box = dialog->findChild<QDialogButtonBox*>();
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->standardButtons(), c.buttons) << c.what;
      c.answer(dialog, box);
    });
    EXPECT_EQ(prompts.ShowReport(QStringLiteral("表(CSV)から読み込む"),
                                 QStringLiteral("よろしいですか"), lines, c.canGoOn),
              c.expected)
        << c.what;
    EXPECT_TRUE(seen) << c.what;
  }
}

TEST_F(TableDialogs, SlotListStartsAtTheCurrentEntryAndGivesTheChosenOne) {
  const QStringList entries{QStringLiteral("001 佐藤一郎"), QStringLiteral("002 (空き)"),
                            QStringLiteral("003 山田太郎")};
  WhenShown<QInputDialog>([&](QInputDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("別の枠に保存"));
    EXPECT_EQ(dialog->labelText(), QStringLiteral("保存先の枠を選んでください"));
    EXPECT_EQ(dialog->textValue(), entries[2]);
    auto* list = dialog->findChild<QListView*>();
    ASSERT_NE(list, nullptr);
    // Up once, as the user does, then OK.
    QTest::keyClick(list, Qt::Key_Up);
    dialog->accept();
  });
  EXPECT_EQ(prompts.PickFromList(QStringLiteral("別の枠に保存"),
                                 QStringLiteral("保存先の枠を選んでください"), entries, 2),
            1);
  WhenShown<QInputDialog>([](QInputDialog* dialog) { dialog->reject(); });
  EXPECT_EQ(prompts.PickFromList(QStringLiteral("別の枠に保存"),
                                 QStringLiteral("保存先の枠を選んでください"), entries, 0),
            -1);
}

}  // namespace
}  // namespace karuvel
