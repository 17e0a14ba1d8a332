// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Watches the data file while the window is open. When another program (the
// game, another window) changes it, the log says so once, until F5 reads
// the file again. The program's own writes are told apart by the journal:
// a change that the newest journalled writes explain is no one else's.

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace karuvel {

class MessageLog;
struct JournalEntry;

inline const QString kChangedByAnotherProgram = QStringLiteral(
    "データファイルがほかのプログラム(ゲームなど)に書き換えられました。"
    "F5 (再読込) で新しい内容を表示します");

class DataFileWatch : public QObject {
  Q_OBJECT

 public:
  // `dataPath` and `journalFolder` are asked at each look, since the data
  // folder can change.
  DataFileWatch(std::function<QString()> dataPath, std::function<QString()> journalFolder,
                MessageLog& log);

  // The file as it is now is the one the window shows: after start-up and
  // after each reload.
  void Settle();

 private:
  void Look();
  uint64_t NewestSequence(const QString& path, std::vector<JournalEntry>* entries);

  std::function<QString()> dataPath_;
  std::function<QString()> journalFolder_;
  MessageLog& log_;
  QFileSystemWatcher watcher_;
  QString watched_;
  QByteArray seen_;
  uint64_t seenSequence_ = 0;
  bool told_ = false;
};

}  // namespace karuvel
