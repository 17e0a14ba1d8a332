// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The relations panel: the face number and the officers the new officer is
// related to, in the number boxes txtB_No(0..17) with the names beside them
// in txtB_Name(1..17), the pick buttons cmdB_No(0..9) and the ticks of the
// reference list lstB_No.
//
// The name beside a relation always belongs to the number in its box: every
// change of the number, typed, picked or shown, looks the name up again.

#include "config/NameList.h"
#include "state/FailureState.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace karuvel {

struct OfficerControls;
class MessageLog;

// One ticked entry taken for a pick: characters 1 to 3 of the entry and
// characters 5 to 8.
struct RefPickRow {
  QString number;
  QString name;
};

class RelationsPanel : public QObject {
  Q_OBJECT

 public:
  RelationsPanel(OfficerControls& form, FailureState& failures, MessageLog& log,
                 QObject* parent = nullptr);

  // Buttons 0 to 8 pick the ticked entries into their fields; 9 removes the ticks.
  void cmdB_No_Click(int index);

  // Fills RefPickTable with the ticked entries in list order, n rows at most.
  // -1 with the message in LastErrorMessage when more than n are ticked.
  int16_t CheckSelectionCount(int16_t n);
  void ClearRefSelection();

  // txtB_Name(k) (k from 1 to 17) from the number in txtB_No(k): the name the
  // reference list gives it, empty for a number that names no officer ("0"
  // among them: it is saved as no officer).
  void ShowRelationName(int k);

  // The texts of the reference list's entries.
  QStringList ReferenceEntries() const;

  const std::vector<RefPickRow>& RefPickTable() const { return refPickTable_; }

 private:
  void txtB_No_Change(int k);
  void SetRelationName(size_t k, const QString& name);
  const OfficerNameIndex& NameIndex();

  OfficerControls& form_;
  FailureState& failures_;
  MessageLog& log_;
  std::vector<RefPickRow> refPickTable_;
  // The reference list's entries indexed by number; dropped whenever an
  // entry's text changes or entries come or go, built again on the next use.
  std::optional<OfficerNameIndex> nameIndex_;
};

}  // namespace karuvel
