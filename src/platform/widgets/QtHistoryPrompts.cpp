// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs of the write journal: the question before a slot that changed
// on disk is overwritten, and the history.
#include "platform/widgets/QtUserPrompts.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace karuvel {

// Builds two modal dialogs on the stack, runs each to its end and turns the button or row the user
// left into a plain answer. The changed-slot question maps the clicked button to an enum value,
// with Cancel for whatever is not one of the other two buttons. The history dialog switches one
// list widget between two sets of entries, and the radio button "all" decides in each handler, and
// again after closing, which set the rows refer to.
ChangedSlotAnswer QtUserPrompts::AskChangedSlot(const QString& title, const QString& text,
                                                const QStringList& lines) {
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, owner_);
  box.setObjectName(QStringLiteral("changedSlotBox"));
  box.setInformativeText(lines.join(u'\n'));
  QPushButton* overwrite = box.addButton(QStringLiteral("上書きする"), QMessageBox::AcceptRole);
  QPushButton* reload = box.addButton(QStringLiteral("枠を読み込み直す"), QMessageBox::ActionRole);
  QPushButton* cancel = box.addButton(QStringLiteral("やめる"), QMessageBox::RejectRole);
  overwrite->setObjectName(QStringLiteral("overwriteButton"));
  reload->setObjectName(QStringLiteral("reloadButton"));
  cancel->setObjectName(QStringLiteral("cancelButton"));
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  // With custom buttons the return value of exec() does not name the button, so the pointers are
  // compared.
  if (box.clickedButton() == overwrite) return ChangedSlotAnswer::Overwrite;
  if (box.clickedButton() == reload) return ChangedSlotAnswer::Reload;
  return ChangedSlotAnswer::Cancel;
}

std::optional<HistoryChoice> QtUserPrompts::ShowHistory(const QString& title,
                                                        const QStringList& shownSlotEntries,
                                                        const QStringList& allEntries) {
  QDialog dialog(owner_);
  dialog.setObjectName(QStringLiteral("historyDialog"));
  dialog.setWindowTitle(title);
  auto* layout = new QVBoxLayout(&dialog);
  auto* shownSlot = new QRadioButton(QStringLiteral("表示中の枠"), &dialog);
  auto* all = new QRadioButton(QStringLiteral("すべての枠"), &dialog);
  shownSlot->setObjectName(QStringLiteral("optShownSlot"));
  all->setObjectName(QStringLiteral("optAllSlots"));
  auto* scope = new QButtonGroup(&dialog);
  scope->addButton(shownSlot);
  scope->addButton(all);
  // Checked before fill() first runs and before the toggle signal is connected, so the list opens
  // on the shown slot and is filled once.
  shownSlot->setChecked(true);
  auto* scopeRow = new QHBoxLayout;
  scopeRow->addWidget(shownSlot);
  scopeRow->addWidget(all);
  scopeRow->addStretch();
  layout->addLayout(scopeRow);
  auto* list = new QListWidget(&dialog);
  list->setObjectName(QStringLiteral("lstHistory"));
  list->setAccessibleName(QStringLiteral("変更履歴"));
  list->setMinimumSize(560, 320);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* restore =
      buttons->addButton(QStringLiteral("この時点に戻す"), QDialogButtonBox::AcceptRole);
  restore->setObjectName(QStringLiteral("restoreButton"));
  QPushButton* close = buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
  close->setObjectName(QStringLiteral("closeButton"));
  close->setDefault(true);
  layout->addWidget(buttons);

  // Captures the locals by reference; this holds because exec() below returns before any of them
  // goes out of scope.
  const auto fill = [&] {
    list->clear();
    const QStringList& entries = all->isChecked() ? allEntries : shownSlotEntries;
    if (entries.isEmpty()) {
      auto* none = new QListWidgetItem(QStringLiteral("(変更の記録はありません)"), list);
      // Enabled but not selectable, so the notice reads as normal text and cannot be highlighted
      // as an entry.
      none->setFlags(Qt::ItemIsEnabled);
    }
    list->addItems(entries);
    // A refill drops the former choice, so restoring has to wait for the next row change.
    restore->setEnabled(false);
  };
  fill();
  QObject::connect(scope, &QButtonGroup::buttonToggled, &dialog, [&](QAbstractButton*, bool on) {
    // Changing the scope toggles two buttons, one off and one on; reacting to the second alone
    // fills the list once, after the new state is in place.
    if (on) fill();
  });
  QObject::connect(list, &QListWidget::currentRowChanged, &dialog, [&](int row) {
    const QStringList& entries = all->isChecked() ? allEntries : shownSlotEntries;
    // The bound is the number of entries, not of list items: with no entries the notice is row 0,
    // and 0 < 0 keeps the button disabled.
    restore->setEnabled(row >= 0 && row < entries.size());
  });
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList& entries = all->isChecked() ? allEntries : shownSlotEntries;
  const int row = list->currentRow();
  if (row < 0 || row >= entries.size()) return std::nullopt;
  // The row counts within the set the flag names: row 2 with the flag true means allEntries[2],
  // which may be another change than shownSlotEntries[2].
  return HistoryChoice{all->isChecked(), row};
}

}  // namespace karuvel
