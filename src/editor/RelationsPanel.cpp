// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/RelationsPanel.h"

#include "editor/OfficerControls.h"
#include "config/NameList.h"
#include "datafile/RecordLayout.h"
#include "datafile/ClampRule.h"
#include "editor/FieldRules.h"
#include "editor/MessageLog.h"
#include "widgets/ListBox.h"
#include "widgets/TextBox.h"

#include <QAbstractItemModel>
#include <QPushButton>

namespace karuvel {

namespace {

const QString kTooManyTicked = QStringLiteral("選択数が多すぎます(選択可能数");

constexpr int kClearButton = 9;

// A pick button's limit n and the first field f it fills: fields f to f + n − 1.
struct PickTarget {
  int16_t limit;
  int firstField;
};

PickTarget PickTargetOf(int button) {
  switch (button) {
    case 6:
      return {2, 6};  // 義兄弟
    case 7:
      return {5, 8};  // 親愛武将
    case 8:
      return {5, 13};  // 嫌悪武将
    default:
      return {1, button};  // 顔番号 血縁 相性 父親 母親 配偶者
  }
}

}  // namespace

RelationsPanel::RelationsPanel(OfficerControls& form, FailureState& failures, MessageLog& log,
                               QObject* parent)
    : QObject(parent), form_(form), failures_(failures), log_(log) {
  for (int i = 0; i < int(form_.cmdB_No.size()); ++i) {
    connect(form_.cmdB_No[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdB_No_Click(i); });
  }
  for (int k = 0; k < int(form_.txtB_No.size()); ++k) {
    TextBox* box = form_.txtB_No[size_t(k)];
    connect(box, &TextBox::textChanged, this, [this, k] { txtB_No_Change(k); });
    connect(box, &TextBox::focusGained, box, &TextBox::SelectAllText);
    // Enter means nothing in a number box: it never reaches the box.
    OnEnterKey(box, this, [] {});
  }
  const QAbstractItemModel* entries = form_.lstB_No->model();
  auto dropNameIndex = [this] { nameIndex_.reset(); };
  connect(entries, &QAbstractItemModel::rowsInserted, this, dropNameIndex);
  connect(entries, &QAbstractItemModel::rowsRemoved, this, dropNameIndex);
  connect(entries, &QAbstractItemModel::rowsMoved, this, dropNameIndex);
  connect(entries, &QAbstractItemModel::modelReset, this, dropNameIndex);
  connect(entries, &QAbstractItemModel::layoutChanged, this, dropNameIndex);
  // A tick changes only the check state and keeps the index.
  connect(entries, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
            if (roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole))
              nameIndex_.reset();
          });
}

void RelationsPanel::txtB_No_Change(int k) {
  TextBox& box = *form_.txtB_No[size_t(k)];
  const QString repaired = RelationNumberRule(box.text());
  if (repaired != box.text()) {
    // The nested change that this set fires finishes the work.
    box.setText(repaired);
    return;
  }
  // The face number has no name.
  if (k > 0) ShowRelationName(k);
}

void RelationsPanel::ShowRelationName(int k) {
  const std::optional<int32_t> number = RefNoFromText(form_.txtB_No[size_t(k)]->text());
  SetRelationName(size_t(k), number ? NameIndex().NameOf(*number) : QString());
}

const OfficerNameIndex& RelationsPanel::NameIndex() {
  if (!nameIndex_) nameIndex_.emplace(ReferenceEntries());
  return *nameIndex_;
}

void RelationsPanel::SetRelationName(size_t k, const QString& name) {
  // A name wider than its box shows its beginning, the family name.
  form_.txtB_Name[k]->setTextFromStart(name);
}

QStringList RelationsPanel::ReferenceEntries() const {
  QStringList entries;
  entries.reserve(form_.lstB_No->count());
  for (int row = 0; row < form_.lstB_No->count(); ++row)
    entries.append(form_.lstB_No->entryText(row));
  return entries;
}

void RelationsPanel::cmdB_No_Click(int index) {
  if (index == kClearButton) {
    ClearRefSelection();
    return;
  }
  const PickTarget target = PickTargetOf(index);
  if (CheckSelectionCount(target.limit) != 0) {
    log_.ShowLastError();
    return;
  }
  for (size_t i = 0; i < refPickTable_.size(); ++i) {
    const RefPickRow& row = refPickTable_[i];
    if (row.number.isEmpty()) continue;
    const size_t field = size_t(target.firstField) + i;
    form_.txtB_No[field]->setText(row.number);
    SetRelationName(field, row.name);
  }
  ClearRefSelection();
}

int16_t RelationsPanel::CheckSelectionCount(int16_t n) {
  refPickTable_.assign(size_t(std::max<int16_t>(n, 0)), RefPickRow{});
  size_t filled = 0;
  for (int row = 0; row < form_.lstB_No->count(); ++row) {
    if (!form_.lstB_No->isTicked(row)) continue;
    if (filled >= refPickTable_.size()) {
      failures_.LastErrorMessage = kTooManyTicked + QString::number(n) + QStringLiteral(")");
      return -1;
    }
    const QString entry = form_.lstB_No->entryText(row);
    refPickTable_[filled++] = RefPickRow{entry.left(3), entry.mid(4, 4)};
  }
  return 0;
}

void RelationsPanel::ClearRefSelection() {
  for (int row = 0; row < form_.lstB_No->count(); ++row) {
    if (form_.lstB_No->isTicked(row)) form_.lstB_No->setTicked(row, false);
  }
}

}  // namespace karuvel
