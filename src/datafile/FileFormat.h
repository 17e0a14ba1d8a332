// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data file's framing: a 90-byte header, then 150 slots of 757 bytes.

#include <QString>
#include <QtGlobal>
#include <array>
#include <cstdint>

namespace karuvel {

constexpr int kHeaderSize = 90;
constexpr int kRecordSize = 757;
constexpr int kSlotCount = 150;
constexpr qint64 kFullFileSize = qint64(kHeaderSize) + qint64(kSlotCount) * kRecordSize;
// The officer number that means no officer.
constexpr int32_t kNoOfficer = 65535;
// The file's officers follow the game's own numbers: slot n is officer 849 + n.
constexpr int32_t kFirstNewOfficer = 850;
constexpr int32_t kLastNewOfficer = kFirstNewOfficer + kSlotCount - 1;  // 999
constexpr int32_t OfficerNumberOfSlot(int slot) { return kFirstNewOfficer + slot - 1; }
constexpr int SlotOfOfficerNumber(int32_t number) { return int(number - kFirstNewOfficer) + 1; }

inline const QString kDataFileName = QStringLiteral("MakeData.s11");
inline const QString kBackupPrefix = QStringLiteral("BackUp_");

using RecordBytes = std::array<uint8_t, kRecordSize>;

// The years of a record, by their boxes txtYY: 生年 登場年 寿命 没年. 寿命 is
// derived and never stored.
inline constexpr int kBirthYear = 0;
inline constexpr int kFirstYear = 1;
inline constexpr int kLifespan = 2;
inline constexpr int kDeathYear = 3;
inline constexpr std::array<int, 3> kStoredYears = {kBirthYear, kFirstYear, kDeathYear};

}  // namespace karuvel
