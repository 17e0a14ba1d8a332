// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FirstStart.h"

#include "app/Captions.h"
#include "config/DataFilePlace.h"
#include "datafile/FileFormat.h"
#include "platform/FileSystem.h"

#include <QDateTime>

namespace karuvel {

namespace {

// Turns the finds of the data file search into the text of the first start's page.
// MakeFirstStartPage writes one line per find through FindLine, which has SizeText measure the
// file on disk at that moment and compare it with the full size; a file that cannot be measured
// still gets its line. The rest of the page is taken over from the dialog places and the name
// file's state.
QString SizeText(const QString& path) {
  QString error;
  const std::optional<int64_t> length = FileLength(path, &error);
  if (!length) return QStringLiteral("大きさを調べられません");
  if (*length == kFullFileSize) return QStringLiteral("大きさは正常 (%1バイト)").arg(*length);
  return QStringLiteral("大きさが違います (%1バイト、正常は%2バイト)")
      .arg(*length)
      .arg(kFullFileSize);
}

}  // namespace

QString FindLine(const DataFileFind& find, const QString& home) {
  // Nanoseconds to milliseconds: 1500000000 becomes 1500. The rest that the division drops is far
  // below the minute shown.
  const QDateTime modified = QDateTime::fromMSecsSinceEpoch(find.modifiedNs / 1000000);
  return QStringLiteral("%1 / 更新 %2 / %3 / %4")
      .arg(DescribeDataFilePlace(find.path, home),
           modified.toString(QStringLiteral("yyyy/MM/dd HH:mm")), SizeText(find.path), find.path);
}

FirstStartPage MakeFirstStartPage(const std::vector<DataFileFind>& finds,
                                  const OpenFilePlaces& places, const QString& home,
                                  const NameFileState& nameFile) {
  FirstStartPage page;
  page.title = kErrorBoxTitle + QStringLiteral(" : はじめての起動");
  page.heading = finds.empty() ? QStringLiteral(
                                     "ゲームの%1が見つかりませんでした。"
                                     "「他の場所から選ぶ...」で選んでください。")
                                     .arg(kDataFileName)
                               : QStringLiteral(
                                     "ゲームの%1が見つかりました。編集するファイルを選んで"
                                     "「開く」を押してください(一番上が最も新しいファイルです)。")
                                     .arg(kDataFileName);
  // The two lists grow together, so a line's index is also its path's. The order of `finds` is
  // kept, because the heading calls the top one the newest.
  for (const DataFileFind& find : finds) {
    page.findLines << FindLine(find, home);
    page.findPaths << find.path;
  }
  page.openTitle = kDataFileName + QStringLiteral("を指定してください");
  page.filterDescription = QStringLiteral("S11ファイル (*.S11)");
  page.fileName = kDataFileName;
  page.places = places;
  page.showsNameFile = true;
  page.nameFileMissing = nameFile.missing;
  page.nameFileText = nameFile.text;
  page.nameFileFolder = nameFile.folder;
  return page;
}

}  // namespace karuvel
