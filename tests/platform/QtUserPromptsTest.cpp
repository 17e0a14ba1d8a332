// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/InputMethodMode.h"
#include "platform/widgets/QtUserPrompts.h"

#include "ModalDialogs.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDialog>
#include <QRadioButton>
#include <QListWidget>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace karuvel {
namespace {

using testing::WhenShown;

class RealDialogs : public ::testing::Test {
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

TEST_F(RealDialogs, ErrorBoxHasTheCriticalIconAndOk) {
  bool seen = false;
  WhenShown<QMessageBox>([&](QMessageBox* box) {
    seen = true;
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Karuvels11"));
    EXPECT_EQ(box->text(), QStringLiteral("San11.iniが存在しません(x_x)"));
    EXPECT_EQ(box->parentWidget(), &owner);
    box->button(QMessageBox::Ok)->click();
  });
  prompts.ShowErrorBox(QStringLiteral("Karuvels11"),
                       QStringLiteral("San11.iniが存在しません(x_x)"));
  EXPECT_TRUE(seen);
}

TEST_F(RealDialogs, QuestionHasYesAsDefaultAndEscapeSaysNo) {
  struct Case {
    const char* what;
    std::function<void(QMessageBox*)> answer;
    bool expected;
  };
  const Case cases[] = {
      {"Enter takes the default", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); },
       true},
      {"No clicked", [](QMessageBox* box) { box->button(QMessageBox::No)->click(); }, false},
      {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, false},
  };
  for (const Case& c : cases) {
    WhenShown<QMessageBox>([&](QMessageBox* box) {
      EXPECT_EQ(box->icon(), QMessageBox::Warning) << c.what;
      EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No) << c.what;
      EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::Yes))
          << c.what;
      c.answer(box);
    });
    EXPECT_EQ(prompts.AskYesNo(QStringLiteral("Karuvel-s11"), QStringLiteral("よろしいですか")),
              c.expected)
        << c.what;
  }
}

class RealFileDialog : public RealDialogs {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    for (const QString& name : {QStringLiteral("makedata.S11"), QStringLiteral("other.s11"),
                                QStringLiteral("MakeData.s11.bak")}) {
      ASSERT_TRUE(testing::WriteBytes(Path(name), "x"));
    }
  }
  QString Path(const QString& name) const { return testing::InFolder(dir.path(), name); }

  QString Ask() {
    return prompts.ShowOpenFileDialog(QStringLiteral("MakeData.s11を指定してください"),
                                      QStringLiteral("S11ファイル (*.S11)"),
                                      QStringLiteral("MakeData.s11"));
  }

  // Opens `folder` in the dialog and waits until its files are listed.
  static QStringList ListedFiles(QFileDialog* dialog, const QString& folder) {
    dialog->setDirectory(folder);
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    EXPECT_NE(view, nullptr);
    if (!view) return {};
    QStringList names;
    EXPECT_TRUE(QTest::qWaitFor([&] {
      names.clear();
      const QModelIndex root = view->rootIndex();
      for (int row = 0; row < view->model()->rowCount(root); ++row) {
        names << view->model()->index(row, 0, root).data().toString();
      }
      return !names.isEmpty();
    }));
    return names;
  }

  // QFileDialog's own accept(), with its checks, through the public slot.
  static void Accept(QDialog* dialog) { dialog->accept(); }

  QTemporaryDir dir;
};

TEST_F(RealFileDialog, ListsTheFileWhateverItsCaseAndReturnsItsRealPath) {
  bool seen = false;
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    seen = true;
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("MakeData.s11を指定してください"));
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_TRUE(dialog->isModal());
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->currentText(), QStringLiteral("S11ファイル (*.S11)"));
    EXPECT_EQ(ListedFiles(dialog, dir.path()), QStringList{QStringLiteral("makedata.S11")});
    // As the user does it: the name typed, then the open button.
    auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_TRUE(nameEdit && buttons);
    QTest::keyClicks(nameEdit, QStringLiteral("makedata.S11"));
    buttons->button(QDialogButtonBox::Open)->click();
  });
  EXPECT_EQ(Ask(), Path(QStringLiteral("makedata.S11")));
  EXPECT_TRUE(seen);
}

TEST_F(RealFileDialog, OpensWhereItIsToldWithTheFileSelectedForEnter) {
  const QString other = Path(QStringLiteral("other place"));
  ASSERT_TRUE(QDir().mkpath(other));
  bool seen = false;
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    seen = true;
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    EXPECT_EQ(dialog->sidebarUrls(),
              (QList<QUrl>{QUrl::fromLocalFile(dir.path()), QUrl::fromLocalFile(other)}));
    auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(nameEdit, nullptr);
    EXPECT_EQ(nameEdit->text(), QStringLiteral("makedata.S11"));
    // The title and the filter stay the program's own.
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("MakeData.s11を指定してください"));
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->currentText(), QStringLiteral("S11ファイル (*.S11)"));
    QTest::keyClick(nameEdit, Qt::Key_Return);
  });
  const OpenFilePlaces places{dir.path(), QStringLiteral("makedata.S11"), {dir.path(), other}};
  EXPECT_EQ(prompts.ShowOpenFileDialog(QStringLiteral("MakeData.s11を指定してください"),
                                       QStringLiteral("S11ファイル (*.S11)"),
                                       QStringLiteral("MakeData.s11"), places),
            Path(QStringLiteral("makedata.S11")));
  EXPECT_TRUE(seen);
}

TEST_F(RealFileDialog, CancelAndOtherNamesGiveNothing) {
  WhenShown<QFileDialog>([&](QFileDialog* dialog) { dialog->reject(); });
  EXPECT_EQ(Ask(), QString());

  // A name typed past the filter is refused after the dialog.
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    dialog->selectFile(Path(QStringLiteral("other.s11")));
    Accept(dialog);
  });
  EXPECT_EQ(Ask(), QString());
}

// A path too long for the buffer is refused and the user is told why in a
// box; a path with characters that have no Shift-JIS form is handed back
// (each such character counts two bytes).
TEST_F(RealFileDialog, PathMustFitTheShiftJisBuffer) {
  // Folder names that bring the whole path to 249 and 250 bytes.
  const int fixed = int((dir.path() + QStringLiteral("//makedata.S11")).toUtf8().size());
  ASSERT_LT(fixed, 200);
  struct Case {
    QString folder;
    bool returned;
  };
  const Case cases[] = {
      {QString(249 - fixed, u'a'), true},
      {QString(250 - fixed, u'b'), false},
      {QStringLiteral("한국"), true},  // no code page 932 form
      {QString(30, u'한') + QString(249 - fixed - 60, u'c'), true},
      {QString(30, u'국') + QString(250 - fixed - 60, u'd'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.toStdString());
    ASSERT_TRUE(QDir(dir.path()).mkdir(c.folder));
    const QString file = Path(c.folder + QStringLiteral("/makedata.S11"));
    ASSERT_TRUE(testing::WriteBytes(file, "x"));
    QString boxTitle, boxText;
    QPointer<QTimer> boxWatch;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
      dialog->selectFile(file);
      boxWatch = WhenShown<QMessageBox>([&](QMessageBox* box) {
        boxTitle = box->windowTitle();
        boxText = box->text();
        box->accept();
      });
      Accept(dialog);
    });
    EXPECT_EQ(Ask(), c.returned ? file : QString());
    delete boxWatch.data();  // still waiting when no box came
    if (c.returned) {
      EXPECT_EQ(boxText, QString());
    } else {
      EXPECT_EQ(boxTitle, QStringLiteral("Karuvels11"));  // as every start-up box
      EXPECT_TRUE(boxText.startsWith(
          QStringLiteral("選ばれたファイルのパスが長すぎます(Shift-JISで249バイトまで)")))
          << boxText.toStdString();
      EXPECT_TRUE(boxText.endsWith(file));
    }
  }
}

TEST_F(RealDialogs, InputMethodModesAreRecordedAndApplied) {
  QLineEdit number, name, reading;
  ApplyInputMethodMode(&number, InputMethodMode::Disabled);
  ApplyInputMethodMode(&name, InputMethodMode::Hiragana);
  ApplyInputMethodMode(&reading, InputMethodMode::FullWidthKatakana);
  EXPECT_EQ(InputMethodModeOf(&number), InputMethodMode::Disabled);
  EXPECT_EQ(InputMethodModeOf(&name), InputMethodMode::Hiragana);
  EXPECT_EQ(InputMethodModeOf(&reading), InputMethodMode::FullWidthKatakana);
  EXPECT_EQ(reading.property("karuvelImeMode").toInt(), int(InputMethodMode::FullWidthKatakana));
  EXPECT_FALSE(number.testAttribute(Qt::WA_InputMethodEnabled));
  EXPECT_TRUE(number.inputMethodHints() & Qt::ImhDigitsOnly);
  EXPECT_TRUE(name.testAttribute(Qt::WA_InputMethodEnabled));
  EXPECT_TRUE(reading.testAttribute(Qt::WA_InputMethodEnabled));

  ApplyInputMethodMode(&number, InputMethodMode::Hiragana);
  EXPECT_TRUE(number.testAttribute(Qt::WA_InputMethodEnabled));
  EXPECT_EQ(InputMethodModeOf(&owner), std::nullopt);
}

// Cancel is the default and Escape's answer; the fields that differ are
// shown in the box.
TEST_F(RealDialogs, ChangedSlotQuestionDefaultsToCancel) {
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
TEST_F(RealDialogs, HistoryHandsBackTheChosenEntry) {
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
