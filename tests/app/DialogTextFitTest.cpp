// SPDX-License-Identifier: GPL-3.0-or-later
// The program's dialogs show every text whole, in Qt's Japanese and the
// installed faces, at whatever scale factor the test program runs under
// (tests/CMakeLists.txt runs these tests again at 1.25, 1.5 and 2).

#include "ModalDialogs.h"
#include "QtPrinters.h"
#include "QtTestApp.h"
#include "TextFit.h"
#include "app/QtJapanese.h"
#include "platform/widgets/FirstStartDialog.h"
#include "platform/widgets/QtUserPrompts.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace karuvel {
namespace {

using testing::WhenShown;

class DialogTextFitTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testing::EnsureQApplication();
    ASSERT_TRUE(InstallQtJapanese());
  }

  // Every text of the dialog that does not fit, one a line; empty when all fit.
  static std::string CutTextsOf(QWidget* dialog) {
    return testing::Describe(testing::CutTexts(dialog));
  }

  QWidget owner;
  QtUserPrompts prompts{&owner};
};

TEST_F(DialogTextFitTest, FileDialogShowsJapaneseDetailsWhole) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The places the search finds, two of them named alike.
  const QStringList places{dir.filePath(QStringLiteral(".steam/steam")),
                           dir.filePath(QStringLiteral(".local/share/Steam")),
                           dir.filePath(QStringLiteral("compatdata"))};
  for (const QString& place : places) ASSERT_TRUE(QDir().mkpath(place));
  const QString folder = places[1];
  ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("SAVE")));
  QFile data(QDir(folder).filePath(QStringLiteral("MakeData.s11")));
  ASSERT_TRUE(data.open(QIODevice::WriteOnly));
  ASSERT_TRUE(data.write(QByteArray(113640, '\0')) == 113640);
  data.close();

  bool seen = false;
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    seen = true;
    dialog->setViewMode(QFileDialog::Detail);
    auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(tree, nullptr);
    QAbstractItemModel* model = tree->model();
    QModelIndex file;
    QModelIndex subfolder;
    ASSERT_TRUE(QTest::qWaitFor([&] {
      const QModelIndex root = tree->rootIndex();
      for (int row = 0; row < model->rowCount(root); ++row) {
        const QModelIndex name = model->index(row, 0, root);
        if (name.data().toString() == QStringLiteral("MakeData.s11")) file = name;
        if (name.data().toString() == QStringLiteral("SAVE")) subfolder = name;
      }
      return file.isValid() && subfolder.isValid() &&
             !file.siblingAtColumn(1).data().toString().isEmpty();
    }));
    EXPECT_EQ(file.siblingAtColumn(1).data().toString(), QStringLiteral("111 KB"));
    EXPECT_EQ(subfolder.siblingAtColumn(2).data().toString(), QStringLiteral("フォルダ"));
    // The date as the Japanese write it: year first.
    EXPECT_TRUE(file.siblingAtColumn(3).data().toString().startsWith(
        QString::number(QFileInfo(data).lastModified().date().year())))
        << file.siblingAtColumn(3).data().toString().toStdString();
    QTest::qWait(50);  // the sidebar's and the list's icons
    EXPECT_EQ(CutTextsOf(dialog), "");
    dialog->reject();
  });
  prompts.ShowOpenFileDialog(QStringLiteral("MakeData.s11を指定してください"),
                             QStringLiteral("S11ファイル (*.S11)"), QStringLiteral("MakeData.s11"),
                             OpenFilePlaces{folder, QStringLiteral("MakeData.s11"), places});
  EXPECT_TRUE(seen);
}

TEST_F(DialogTextFitTest, ReportShowsItsQuestionAndButtonsWhole) {
  bool seen = false;
  WhenShown<QDialog>([&](QDialog* dialog) {
    seen = true;
    EXPECT_EQ(CutTextsOf(dialog), "");
    dialog->reject();
  });
  prompts.ShowReport(QStringLiteral("表(CSV)から読み込む : 武将一覧.csv"),
                     QStringLiteral("この表から3人の武将をデータファイルに書き込みます。"
                                    "書き込む前にバックアップを取ります。よろしいですか。"),
                     {QStringLiteral("  2行目 「統率」 \"300\" → \"255\"")}, true);
  EXPECT_TRUE(seen);
}

TEST_F(DialogTextFitTest, FirstStartPageShowsItsFindsAndTheNameFileWhole) {
  FirstStartPage page;
  page.title = QStringLiteral("Karuvels11 : はじめての起動");
  page.heading = QStringLiteral(
      "ゲームのMakeData.s11が見つかりました。編集するファイルを選んで"
      "「開く」を押してください(一番上が最も新しいファイルです)。");
  const QString path = QStringLiteral(
      "/home/deck/.local/share/Steam/steamapps/compatdata/1234560/pfx/drive_c/users/steamuser/"
      "Documents/Game/MakeData.s11");
  page.findLines << QStringLiteral(
                        "Proton のプレフィックス (アプリ ID 1234560、ホームの Steam) / 更新 "
                        "2026/12/25 06:40 / 大きさは正常 (113640バイト) / ") +
                        path;
  page.findPaths << path;
  page.showsNameFile = true;
  page.nameFileMissing = true;
  page.nameFileText = QStringLiteral(
      "OfficerNames.txtが見つかりません。/home/deck/.config/karuvel に置いてください。");
  bool seen = false;
  WhenShown<FirstStartDialog>([&](FirstStartDialog* dialog) {
    seen = true;
    // A path deeper than the screen is wide reads whole as its line's tooltip.
    std::vector<testing::CutText> cuts = testing::CutTexts(dialog);
    std::erase_if(cuts, [](const testing::CutText& cut) {
      return cut.where.startsWith(QStringLiteral("finds row")) && cut.wholeInToolTip;
    });
    EXPECT_TRUE(cuts.empty()) << testing::Describe(cuts);
    dialog->reject();
  });
  prompts.ShowFirstStart(page);
  EXPECT_TRUE(seen);
}

TEST_F(DialogTextFitTest, SlotPickerShowsEveryEntryWhole) {
  QStringList entries;
  for (int slot = 1; slot <= 150; ++slot)
    entries.append(QStringLiteral("%1 %2")
                       .arg(slot, 3, 10, QLatin1Char('0'))
                       .arg(slot % 2 ? QStringLiteral("鈴木次郎") : QStringLiteral("(空き)")));
  bool seen = false;
  WhenShown<QInputDialog>([&](QInputDialog* dialog) {
    seen = true;
    EXPECT_EQ(CutTextsOf(dialog), "");
    dialog->reject();
  });
  prompts.PickFromList(QStringLiteral("別の枠に保存"), QStringLiteral("保存先の枠を選んでください"),
                       entries, 0);
  EXPECT_TRUE(seen);
}

TEST_F(DialogTextFitTest, MessageBoxesShowTheirTextsWhole) {
  int seen = 0;
  auto check = [&](QMessageBox* box) {
    ++seen;
    EXPECT_EQ(CutTextsOf(box), "");
    box->reject();
  };
  WhenShown<QMessageBox>(check);
  prompts.AskYesNo(QStringLiteral("Karuvel-s11"),
                   QStringLiteral("150番目の枠の「鈴木次郎」に上書きしますが、よろしいですか"));
  WhenShown<QMessageBox>(check);
  prompts.ShowErrorBox(
      QStringLiteral("MakeData.s11を指定してください"),
      QStringLiteral("パスが長すぎます : /home/deck/.local/share/Steam/steamapps/compatdata/"
                     "1234560/pfx/drive_c/Program Files/game/SAVE/MakeData.s11"));
  EXPECT_EQ(seen, 2);
}

}  // namespace
}  // namespace karuvel
