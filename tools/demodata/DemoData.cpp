// SPDX-License-Identifier: GPL-3.0-or-later
#include "demodata/DemoData.h"

#include "datafile/RecordLayout.h"
#include "text/Cp932.h"

#include <QDir>
#include <QSaveFile>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>

namespace karuvel::demo {
namespace {

// One row of the table of invented officers. Text is UTF-8, and an empty string stands for a name
// part the officer does not have. What a row does not give is computed from its place in the
// table, not from its slot.
struct DemoOfficer {
  int slot;
  const char* family;   // 姓
  const char* given;    // 名
  const char* azana;    // 字
  const char* reading;  // 姓名読み
  const char* azanaReading;
  int sex;  // optSei button
  int birth;
};

// Invented officers. Their option groups, numbers and relations follow from
// their place in this table (see FieldsFor).
const std::vector<DemoOfficer>& Officers() {
  // Built on the first call and shared by reference afterwards. The order matters: FieldsFor uses
  // fixed places and takes the last row as an officer that others refer to, so a new row in the
  // middle changes the data of the rows after it.
  static const std::vector<DemoOfficer> officers{
      {1, "佐藤", "一郎", "伯文", "サトウイチロウ", "ハクブン", 0, 161},
      {2, "鈴木", "次郎", "仲武", "スズキジロウ", "チュウブ", 0, 165},
      {3, "山田", "太郎", "", "ヤマダタロウ", "", 0, 170},
      {4, "高橋", "健", "公達", "タカハシケン", "コウタツ", 0, 158},
      {5, "田中", "花子", "", "タナカハナコ", "", 1, 175},
      {7, "伊藤", "誠", "文和", "イトウマコト", "ブンワ", 0, 180},
      {9, "渡辺", "剛", "季遠", "ワタナベツヨシ", "キエン", 0, 168},
      {12, "中村", "翔", "叔平", "ナカムラショウ", "シュクヘイ", 0, 185},
      {20, "小林", "海斗", "徳輝", "コバヤシカイト", "トクキ", 0, 190},
      {50, "加藤", "陽子", "", "カトウヨウコ", "", 1, 172},  // speaks as 張飛
      {100, "吉田", "優", "士衡", "ヨシダユウ", "シコウ", 0, 2000},
      {kDemoOutOfTableSlot, "松本", "蓮", "", "マツモトレン", "", 0, 195},
  };
  return officers;
}

int OfficerNumber(int slot) { return 849 + slot; }

QString Number(int value) { return QString::number(value); }
QString NoOfficer() { return Number(kNoOfficer); }

// The editor's fields for officer i of the table. Each code table is walked
// row by row along the officers, so every code of every table occurs.
OfficerFields FieldsFor(size_t i) {
  const std::vector<DemoOfficer>& officers = Officers();
  const DemoOfficer& o = officers[i];
  const int n = int(i);
  OfficerFields f;
  f.txtName = {QString::fromUtf8(o.family), QString::fromUtf8(o.given), QString::fromUtf8(o.azana),
               QString::fromUtf8(o.reading), QString::fromUtf8(o.azanaReading)};
  // The values lie between 30 and 100: for n = 2 and k = 1, 74 + 23 = 97, which leaves 26 after
  // the modulo and gives 56.
  for (int k = 0; k < 5; ++k) f.txtParam[size_t(k)] = Number(30 + (n * 37 + k * 23) % 71);
  f.txtParam[5] = Number((n * 5) % 40);
  // The third field stays blank. Place 5, born 180, gets 180, 196, blank and 180 + 40 + 5 = 225.
  f.txtYY = {Number(o.birth), Number(o.birth + 16), QString(), Number(o.birth + 40 + (n * 7) % 30)};
  for (int k = 0; k < 8; ++k) f.txtModel[size_t(k)] = Number((n * 3 + k) % 20);
  f.txtModel[8] = Number(n % 8);
  for (int k = 0; k < 6; ++k) f.txtTekisei[size_t(k)] = Number((n + k) % 4);

  f.optSei = o.sex;
  // The modulo starts a short table again; with twelve officers, a table of more than twelve rows
  // would not be walked to its end. Both growth buttons come from one row, since the row pairs
  // them.
  const CodeRow& growth = GrowthCodes().rows[i % GrowthCodes().rows.size()];
  f.optSeichou = growth.buttons[0];
  f.optNouryoku = growth.buttons[1];
  f.optSeikaku = PersonalityCodes().rows[i % PersonalityCodes().rows.size()].buttons[0];
  f.optOnsei = VoiceCodes().rows[i % VoiceCodes().rows.size()].buttons[0];
  f.optKuchou = SpeechCodes().rows[i % SpeechCodes().rows.size()].buttons[0];
  f.optKanshitsu = KanshitsuCodes().rows[i % KanshitsuCodes().rows.size()].buttons[0];

  // Face number, then relations to the game's officers (0-799) and to the
  // other new officers (850-999).
  std::array<QString, 18>& b = f.txtB_No;
  // The lines below overwrite some of the 18 entries; the rest keep the number for no officer.
  b.fill(NoOfficer());
  b[0] = Number(100 + n * 9);
  if (n % 3 != 0) b[1] = Number(OfficerNumber(officers[i - 1].slot));
  b[2] = Number(5 + n * 12);
  b[3] = n == 0 ? QStringLiteral("000") : Number((n * 67) % 800);  // officer 0
  if (n % 2 == 0) b[4] = Number((n * 131 + 5) % 800);
  if (n == 2) b[5] = Number(OfficerNumber(officers[4].slot));
  if (n == 4) b[5] = Number(OfficerNumber(officers[2].slot));
  if (n < 3) {
    b[6] = Number(OfficerNumber(officers[(i + 1) % 3].slot));
    b[7] = Number(OfficerNumber(officers[(i + 2) % 3].slot));
  }
  for (int k = 0; k <= n % 5; ++k) b[size_t(8 + k)] = Number((n * 97 + k * 151) % 800);
  // Comes after the loop because it replaces the loop's b[8]: place 7 gets 679, 30 and 181, then
  // 851 for slot 2 in place of 679.
  if (n >= 6) b[8] = Number(OfficerNumber(officers[i - 6].slot));
  // The last officer is at place 11, which is odd, so it does not name itself.
  if (n % 2 == 0) b[13] = Number(OfficerNumber(officers.back().slot));
  if (n == 7) b[14] = Number(799);
  return f;
}

// Filler for the bytes the editor does not interpret: never zero.
uint8_t Filler(int slot, int offset) { return uint8_t((offset * 37 + slot * 11) % 251 + 1); }

// QSaveFile writes to a temporary file and replaces the target at commit, so a failed write leaves
// an earlier file as it was. error may be null.
bool WriteFile(const QString& path, const QByteArray& bytes, QString* error) {
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) {
    return true;
  }
  if (error)
    *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
  return false;
}

QByteArray Encoded(const QString& text) { return EncodeCp932(text).value_or(QByteArray()); }

}  // namespace

const std::vector<int>& DemoUsedSlots() {
  static const std::vector<int> used = [] {
    std::vector<int> list;
    for (const DemoOfficer& o : Officers()) list.push_back(o.slot);
    return list;
  }();
  return used;
}

QByteArray MakeDemoHeader() {
  // After these nine characters each byte follows from its position and is from 1 to 255; position
  // 9 gives 272 % 255 + 1 = 18.
  QByteArray header = QByteArrayLiteral("KRVL-DEMO");
  while (header.size() < kHeaderSize) header.append(char((header.size() * 29 + 11) % 255 + 1));
  return header;
}

RecordBytes MakeDemoRecord(int slot) {
  RecordBytes record{};
  const std::vector<DemoOfficer>& officers = Officers();
  const auto it = std::find_if(officers.begin(), officers.end(),
                               [slot](const DemoOfficer& o) { return o.slot == slot; });
  if (it == officers.end()) return record;

  // The filler goes in first and EncodeRecord writes the fields over it, so the bytes outside the
  // fields keep their filler.
  for (int offset = 0; offset < kRecordSize; ++offset)
    record[size_t(offset)] = Filler(slot, offset);
  const std::optional<FieldFailure> failure =
      EncodeRecord(FieldsFor(size_t(it - officers.begin())), record);
  if (failure) qFatal("demo officer in slot %d: %s", slot, qPrintable(failure->message));
  if (slot == kDemoOutOfTableSlot) {
    // Written after encoding, since FieldsFor has already chosen a button for this field and the
    // later write has to win.
    record[size_t(FieldForControl({Control::optKuchou, -1})->offset)] = 7;
  }
  return record;
}

QByteArray MakeDemoDataFile() {
  QByteArray file = MakeDemoHeader();
  file.reserve(int(kFullFileSize));
  // Records follow the header in slot order without gaps, so slot s starts at kHeaderSize + (s -
  // 1) * kRecordSize.
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const RecordBytes record = MakeDemoRecord(slot);
    file.append(reinterpret_cast<const char*>(record.data()), kRecordSize);
  }
  return file;
}

QString DemoOfficerName(int number) {
  static const QStringList families = QStringLiteral(
                                          "佐藤 鈴木 高橋 田中 伊藤 渡辺 山本 中村 小林 加藤 吉田 "
                                          "山口 松本 井上 木村 林 斎藤 清水 山崎 森")
                                          .split(QLatin1Char(' '));
  static const QStringList givens = QStringLiteral(
                                        "健 誠 剛 翔 蓮 大和 悠真 陽斗 湊 樹 蒼 律 颯 亮 徹 聡 浩 "
                                        "進 勇 博 明 茂 実 豊 清 勝 昇 正 武 隆 "
                                        "花 葵 結衣 凛 陽菜 咲 楓 栞 遥 舞")
                                        .split(QLatin1Char(' '));
  static const QStringList longFamilies =
      QStringLiteral("長谷川 佐々木 五十嵐 大和田").split(QLatin1Char(' '));
  static const QStringList longGivens =
      QStringLiteral("大和 悠真 陽斗 結衣").split(QLatin1Char(' '));

  if (number == kDemoEmptyNameLine) return {};
  // Number 123 gives f = 3 and g = 6 + 9 = 15, so 田中聡. Twenty family names and 40 given names make
  // 800 pairs, after which the pairs start again.
  const int f = number % int(families.size());
  // For each family name the given names run through all 40, so no name repeats.
  const int g = (number / int(families.size()) + 3 * f) % int(givens.size());
  if (number % 100 == 57) {  // a few names of five characters
    // k / 4 moves the given name on by one when the families start again: k = 1 gives 佐々木悠真 and k
    // = 5 gives 佐々木陽斗.
    const int k = number / 100;
    return longFamilies[k % 4] + longGivens[(k + k / 4) % 4];
  }
  return families[f] + givens[g];
}

QByteArray MakeDemoNameFile() {
  QByteArray bytes;
  for (int number = 0; number < kDemoNameCount; ++number) {
    bytes += Encoded(DemoOfficerName(number));
    bytes += '\r';
  }
  bytes += Encoded(QStringLiteral("以下余白"));  // after the 800th line: never read
  bytes += '\r';
  return bytes;
}

QByteArray MakeDemoConfig(const QString& nameFile, const QString& dataFolder) {
  // The three-argument arg fills the places in one pass, so a folder name holding %2 is left as it
  // is.
  const QString text = QStringLiteral("[PATH]\r\nFILEPATH=%1\r\nB_FILENAME=%2\r\nT_FILENAME=%3\r\n")
                           .arg(dataFolder, nameFile, kDemoTFileName);
  return Encoded(text);
}

bool LayOutDemo(const QString& dir, QString* error) {
  const QDir root(QDir(dir).absolutePath());
  const QString dataFolder = root.filePath(kDemoDataFolderName);
  if (!QDir().mkpath(dataFolder)) {
    if (error)
      *error = QStringLiteral("%1: フォルダを作れません").arg(QDir::toNativeSeparators(dataFolder));
    return false;
  }
  // Built before a file is written: a path that cannot be encoded gives an empty config and ends
  // here, with the data folder made but no file written.
  const QByteArray config = MakeDemoConfig(kDemoNameFileName, QDir::toNativeSeparators(dataFolder));
  if (config.isEmpty()) {
    if (error) {
      *error = QStringLiteral("%1: シフトJISで表せないパスです")
                   .arg(QDir::toNativeSeparators(dataFolder));
    }
    return false;
  }
  // Stops at the first failure, whose message is then in error; files written before it stay.
  return WriteFile(root.filePath(kConfigFileName), config, error) &&
         WriteFile(root.filePath(kDemoNameFileName), MakeDemoNameFile(), error) &&
         WriteFile(QDir(dataFolder).filePath(kDataFileName), MakeDemoDataFile(), error);
}

}  // namespace karuvel::demo
