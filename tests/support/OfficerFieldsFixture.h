// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An officer whose every field a save takes.

#include "datafile/RecordLayout.h"

namespace karuvel::testing {

// Fills the texts and option groups of an officer form with one fixed set of values and returns it
// by value, so a test can alter a single field of its own copy.
inline OfficerFields ValidOfficerFields() {
  OfficerFields f;
  f.txtName = {QStringLiteral("山田"), QStringLiteral("太郎"), QStringLiteral("子文"),
               QStringLiteral("ヤマダタロウ"), QStringLiteral("シブン")};
  f.txtParam.fill(QStringLiteral("50"));
  // The third year stays empty, so the set also holds a year box without a value.
  f.txtYY = {QStringLiteral("180"), QStringLiteral("195"), QString(), QStringLiteral("240")};
  f.txtModel.fill(QStringLiteral("1"));
  f.txtTekisei.fill(QStringLiteral("3"));
  f.txtB_No.fill(QStringLiteral("65535"));
  f.optSei = f.optSeichou = f.optNouryoku = f.optSeikaku = 0;
  f.optOnsei = f.optKuchou = f.optKanshitsu = 0;
  return f;
}

}  // namespace karuvel::testing
