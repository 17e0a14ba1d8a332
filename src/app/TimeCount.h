// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The time-count mode's texts: how long the edit of a record took, in
// seconds with three decimals, and the comment chosen by that time.

#include <QString>
#include <cstdint>

namespace karuvel {

// Log lines of the F12 switch.
inline const QString kTimeCountOnMessage = QStringLiteral("タイムカウントモード オン(*_*)ｷﾗｰﾝ");
inline const QString kTimeCountOffMessage = QStringLiteral("タイムカウント オフ(x_x)");

// The elapsed milliseconds as seconds, "0.000", passed once through a
// single-precision number: above about 16384 seconds the last decimal can
// differ by one from the exact count.
QString TimeText(uint32_t elapsedMilliseconds);

// TimeText for the edit that began at tick count start and ends at now. The
// difference is taken modulo 2^32, so it stays right when the system's tick
// count wraps around between the two readings.
QString TimeTextBetween(uint32_t start, uint32_t now);

// Sets comment to the comment for the time text, ending in "(*_*)". The
// three decimals are tested first (all zero, then all alike), then the value
// against strict bounds. A text that does not read as a number counts as 0.
void TimeCountComment(const QString& timeText, QString& comment);

}  // namespace karuvel
