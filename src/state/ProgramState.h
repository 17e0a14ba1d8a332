#pragma once
// Program-wide state: one struct, owned by the window and passed by reference.
// Member names are the program's own names.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <utility>

namespace karuvel {

constexpr int kHeaderSize = 90;
constexpr int kRecordSize = 757;
constexpr int kSlotCount = 150;
constexpr qint64 kFullFileSize = qint64(kHeaderSize) + qint64(kSlotCount) * kRecordSize;
constexpr int32_t kNoOfficer = 65535;

inline const QString kConfigFileName = QStringLiteral("San11.ini");
inline const QString kDataFileName = QStringLiteral("MakeData.s11");
inline const QString kBackupPrefix = QStringLiteral("BackUp_");
inline const QString kErrorBoxTitle = QStringLiteral("Karuvels11");
inline const QString kWindowCaption = QStringLiteral("Karuvel-s11");

using RecordBytes = std::array<uint8_t, kRecordSize>;

// What a failing procedure leaves behind: its own ready message, or the
// description of an unexpected failure (which ShowLastError ends with "(x_x)").
struct FailureState {
  QString LastErrorMessage;
  QString LastFailureDescription;

  // Records an unexpected failure and returns -1, so a procedure can
  // `return failures.Fail(...)`.
  int16_t Fail(QString description) {
    LastFailureDescription = std::move(description);
    return -1;
  }
};

struct ProgramState {
  // Folder of the program; "San11.ini" and the name file lie here.
  QString ProgramFolder;
  // Folder that holds the data file, without a trailing separator.
  QString DataFolder;
  // The current record as read from the file; GatherRecord writes over it.
  RecordBytes RecordBuffer{};
  // True only while RecordBuffer holds the selected slot as it was read.
  bool RecordBufferValid = false;
  FailureState Failures;
  bool TimeCountMode = false;
  uint32_t TimeCountStart = 0;
  QString NameFileName;
  QString TFileName;
  QByteArray NameFileBytes;
  // Lines for the message log that are not failures (a short data file, a
  // folder that could not be stored); the window appends and empties them.
  QStringList PendingNotices;
};

}  // namespace karuvel
