// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/FirstStartDialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace karuvel {

// Builds the first-start page and turns what the user did on it into a `FirstStartChoice`. The
// constructor makes the widgets from the page, and the two callbacks supply paths from other
// dialogs. A data file chosen elsewhere is stored and accepts the dialog at once, while a chosen
// name file is only kept behind its radio button until the dialog is accepted. `choice()` then
// reads the stored paths and the state of the widgets, so the dialog must still exist when it is
// called.
FirstStartDialog::FirstStartDialog(const FirstStartPage& page,
                                   std::function<QString()> chooseElsewhere,
                                   std::function<QString()> chooseNameFile, QWidget* owner)
    : QDialog(owner),
      page_(page),
      chooseElsewhere_(std::move(chooseElsewhere)),
      chooseNameFile_(std::move(chooseNameFile)) {
  setWindowTitle(page.title);
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel(page.heading, this);
  heading->setWordWrap(true);
  layout->addWidget(heading);

  finds_ = new QListWidget(this);
  finds_->setObjectName(QStringLiteral("finds"));
  finds_->setAccessibleName(QStringLiteral("見つかったデータファイル"));
  // Rows keep the order of `findLines`, which lets `choice()` use the row as an index into
  // `findPaths`.
  finds_->addItems(page.findLines);
  // A line wider than the list (a deep prefix's path) is whole in its tooltip.
  for (int row = 0; row < finds_->count(); ++row) {
    finds_->item(row)->setToolTip(finds_->item(row)->text());
  }
  finds_->setSelectionMode(QAbstractItemView::SingleSelection);
  heading->setBuddy(finds_);
  layout->addWidget(finds_);
  if (page.findLines.isEmpty()) {
    finds_->hide();
    auto* none = new QLabel(QStringLiteral("%1は見つかりませんでした。").arg(page.fileName), this);
    none->setObjectName(QStringLiteral("noFinds"));
    layout->addWidget(none);
  } else {
    finds_->setCurrentRow(0);
  }

  auto* elsewhere = new QPushButton(QStringLiteral("他の場所から選ぶ..."), this);
  elsewhere->setObjectName(QStringLiteral("elsewhere"));
  // A push button in a dialog is an auto-default one unless told otherwise, and would take Enter
  // from the open button while it has the focus.
  elsewhere->setAutoDefault(false);
  connect(elsewhere, &QPushButton::clicked, this, &FirstStartDialog::chooseElsewhere);
  layout->addWidget(elsewhere, 0, Qt::AlignLeft);

  if (page.showsNameFile) {
    auto* names = new QGroupBox(QStringLiteral("名前ファイル"), this);
    auto* namesLayout = new QVBoxLayout(names);
    auto* state = new QLabel(page.nameFileText, names);
    state->setObjectName(QStringLiteral("nameFileState"));
    state->setWordWrap(true);
    namesLayout->addWidget(state);
    // The radio buttons exist only in this case; otherwise both pointers stay null, which
    // `chooseNameFile()` and `choice()` test for.
    if (page.nameFileMissing) {
      withoutNames_ = new QRadioButton(QStringLiteral("名前なしで続ける"), names);
      withoutNames_->setObjectName(QStringLiteral("withoutNames"));
      withoutNames_->setChecked(true);
      namesLayout->addWidget(withoutNames_);
      withNameFile_ = new QRadioButton(QStringLiteral("選んだ名前ファイルを使う"), names);
      withNameFile_->setObjectName(QStringLiteral("withNameFile"));
      // Disabled until a file was chosen, so the user cannot select it while `nameFile_` is still
      // empty.
      withNameFile_->setEnabled(false);
      namesLayout->addWidget(withNameFile_);
      auto* choose = new QPushButton(QStringLiteral("選ぶ..."), names);
      choose->setObjectName(QStringLiteral("chooseNameFile"));
      choose->setAccessibleName(QStringLiteral("名前ファイルを選ぶ"));
      choose->setAutoDefault(false);
      connect(choose, &QPushButton::clicked, this, &FirstStartDialog::chooseNameFile);
      namesLayout->addWidget(choose, 0, Qt::AlignLeft);
    }
    layout->addWidget(names);
  }

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* open = buttons->addButton(QStringLiteral("開く"), QDialogButtonBox::AcceptRole);
  open->setObjectName(QStringLiteral("open"));
  buttons->addButton(QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(finds_, &QListWidget::itemActivated, this, &QDialog::accept);
  layout->addWidget(buttons);
  // Enter takes the best find; with none, it opens the open-file dialog.
  if (page.findLines.isEmpty()) {
    // Accepting now would give an empty `dataFile`, which reads as a cancelled page; the way on is
    // the other button, whose own slot accepts.
    open->setEnabled(false);
    elsewhere->setAutoDefault(true);
    elsewhere->setDefault(true);
    elsewhere->setFocus();
  } else {
    open->setDefault(true);
    finds_->setFocus();
  }
  // Wide enough for the longest find where the screen has the room.
  int widest = 0;
  for (const QString& line : page.findLines) {
    widest = std::max(widest, finds_->fontMetrics().horizontalAdvance(line));
  }
  const QMargins margins = layout->contentsMargins();
  // What the row's width does not include: margins, list frame, a vertical scroll bar and a little
  // slack.
  const int chrome = margins.left() + margins.right() + 2 * finds_->frameWidth() +
                     style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
  int wanted = std::max(720, widest + chrome);
  if (const QScreen* shown = screen()) {
    // The screen's limit comes last and beats even the 720 minimum: a longest find of 1000 with 60
    // around it wants 1060, but gets 900 on a screen 1000 wide.
    wanted = std::min(wanted, shown->availableGeometry().width() * 9 / 10);
  }
  resize(wanted, sizeHint().height());
}

void FirstStartDialog::chooseElsewhere() {
  // An empty `std::function` throws when called, so a missing callback is treated like a cancelled
  // dialog and the page stays open.
  const QString path = chooseElsewhere_ ? chooseElsewhere_() : QString();
  if (path.isEmpty()) return;
  // Stored before `accept()`, so the path is there when the caller asks for the choice.
  elsewhere_ = path;
  accept();
}

void FirstStartDialog::chooseNameFile() {
  const QString path = chooseNameFile_ ? chooseNameFile_() : QString();
  if (path.isEmpty() || !withNameFile_) return;
  nameFile_ = path;
  withNameFile_->setText(QStringLiteral("選んだ名前ファイルを使う : %1").arg(path));
  withNameFile_->setEnabled(true);
  // Radio buttons with the same parent exclude each other, so this also unchecks going on without
  // names. The user can still switch back; the path is then kept but not reported.
  withNameFile_->setChecked(true);
}

// The dialog's result is not looked at: after Cancel this would still return the selected find, so
// ask only once the dialog was accepted.
FirstStartChoice FirstStartDialog::choice() const {
  FirstStartChoice choice;
  // A path from the other dialog wins over the list, where a row is usually still selected.
  if (!elsewhere_.isEmpty()) {
    choice.dataFile = elsewhere_;
  } else if (const int row = finds_->currentRow(); row >= 0 && row < page_.findPaths.size()) {
    choice.dataFile = page_.findPaths[row];
  }
  if (withNameFile_ && withNameFile_->isChecked()) choice.nameFile = nameFile_;
  return choice;
}

}  // namespace karuvel
