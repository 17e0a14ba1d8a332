// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts in Japanese: with the translation the program installs at
// start-up, the real dialogs of QtUserPrompts and a real text box's context
// menu speak Japanese. ctest runs this once more under LANG=C, where Qt
// itself would pick no translation.

#include "ModalDialogs.h"
#include "QtTestApp.h"
#include "TestFiles.h"
#include "app/QtJapanese.h"
#include "app/frmMain.h"
#include "platform/widgets/QtUserPrompts.h"
#include "app/Captions.h"
#include "datafile/FileFormat.h"
#include "widgets/TextBox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace karuvel {
namespace {

using testing::WhenShown;

// Holds kana or kanji: a Japanese text, not Qt's English one.
bool IsJapanese(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if ((u >= 0x3040 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF)) return true;
  }
  return false;
}

class QtJapaneseTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testing::EnsureQApplication();
    QString error;
    ASSERT_TRUE(InstallQtJapanese(&error)) << error.toStdString();
  }

  frmMain form;
  QtUserPrompts prompts{&form};
};

TEST_F(QtJapaneseTest, TheTranslationIsBuiltIntoTheProgram) {
  // Read from the resources, not from Qt's translations folder.
  EXPECT_TRUE(QFile::exists(kQtJapaneseResource));
  EXPECT_TRUE(InstallQtJapanese());  // a second call keeps the first
}

TEST_F(QtJapaneseTest, BackupQuestionButtons) {
  QStringList seen;
  WhenShown<QMessageBox>([&](QMessageBox* box) {
    seen << box->button(QMessageBox::Yes)->text() << box->button(QMessageBox::No)->text();
    box->button(QMessageBox::No)->click();
  });
  EXPECT_FALSE(prompts.AskYesNo(kWindowCaption, QStringLiteral("バックアップしますか？")));
  ASSERT_EQ(seen.size(), 2);
  EXPECT_TRUE(seen[0].contains(QStringLiteral("はい"))) << seen[0].toStdString();
  EXPECT_TRUE(seen[1].contains(QStringLiteral("いいえ"))) << seen[1].toStdString();
}

TEST_F(QtJapaneseTest, FileDialogLabelsButtonsAndToolTips) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(testing::WriteBytes(testing::InFolder(dir.path(), kDataFileName), "x"));
  bool seen = false;
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    seen = true;
    // The title and the filter are the program's own.
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("MakeData.s11を指定してください"));
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->currentText(), QStringLiteral("S11ファイル (*.S11)"));

    for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
      auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(name));
      ASSERT_NE(label, nullptr) << name;
      EXPECT_TRUE(IsJapanese(label->text())) << name << ": " << label->text().toStdString();
    }
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    for (QDialogButtonBox::StandardButton which : {QDialogButtonBox::Open, QDialogButtonBox::Cancel}) {
      QPushButton* button = buttons->button(which);
      ASSERT_NE(button, nullptr);
      EXPECT_TRUE(IsJapanese(button->text())) << button->text().toStdString();
    }
    for (const char* name : {"backButton", "forwardButton", "toParentButton", "newFolderButton",
                             "listModeButton", "detailModeButton"}) {
      auto* button = dialog->findChild<QToolButton*>(QString::fromLatin1(name));
      ASSERT_NE(button, nullptr) << name;
      EXPECT_TRUE(IsJapanese(button->toolTip())) << name << ": " << button->toolTip().toStdString();
    }
    dialog->reject();
  });
  EXPECT_EQ(prompts.ShowOpenFileDialog(QStringLiteral("MakeData.s11を指定してください"),
                                       QStringLiteral("S11ファイル (*.S11)"), kDataFileName),
            QString());
  EXPECT_TRUE(seen);
}

TEST_F(QtJapaneseTest, TextBoxContextMenu) {
  TextBox* box = form.txtName[0];
  box->setText(QStringLiteral("曹操"));
  box->selectAll();
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(box, &event);
  QMenu* menu = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu != nullptr;
  }));
  QStringList texts;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    texts << action->text();
    EXPECT_TRUE(IsJapanese(action->text())) << action->text().toStdString();
  }
  const QString all = texts.join(u'|');
  for (const char* word : {"元に戻す", "切り取り", "コピー", "貼り付け"}) {
    EXPECT_TRUE(all.contains(QString::fromUtf8(word))) << word << " in " << all.toStdString();
  }
  menu->close();
}

}  // namespace
}  // namespace karuvel
