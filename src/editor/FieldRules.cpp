// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/FieldRules.h"

#include "editor/OfficerControls.h"
#include "datafile/ClampRule.h"
#include "editor/CombatPreview.h"
#include "widgets/OptionButton.h"
#include "widgets/TextBox.h"

#include <QLabel>

namespace karuvel {

namespace {

void MoveFocusTo(QWidget* target) { target->setFocus(Qt::OtherFocusReason); }

}  // namespace

void RepairText(TextBox& box, const QString& repaired) {
  if (box.text() != repaired) box.setText(repaired);
}

FieldRules::FieldRules(OfficerControls& form, QObject* parent) : QObject(parent), form_(form) {
  // Abilities 統率 武力 知力 政治 魅力 特技: Enter goes to the next one, from
  // 特技 to the growth option 維持.
  for (int i = 0; i < int(form_.txtParam.size()); ++i) {
    TextBox* box = form_.txtParam[size_t(i)];
    connectClamp(box, Control::txtParam.bounds);
    connectSelectAll(box);
    QWidget* next = i + 1 < int(form_.txtParam.size())
                        ? static_cast<QWidget*>(form_.txtParam[size_t(i + 1)])
                        : form_.optSeichou[0];
    OnEnterKey(box, this, [next] { MoveFocusTo(next); });
    connect(box, &TextBox::focusLost, this, &FieldRules::UpdateCombatPreview);
  }

  // Aptitudes: Enter has no meaning here and goes on to the box.
  for (TextBox* box : form_.txtTekisei) {
    connectClamp(box, Control::txtTekisei.bounds);
    connectSelectAll(box);
    connect(box, &TextBox::focusLost, this, &FieldRules::UpdateCombatPreview);
  }

  // Years: Enter goes 生年 → 登場年 → 没年 → 統率, past the disabled 寿命.
  for (TextBox* box : form_.txtYY) {
    connectClamp(box, Control::txtYY.bounds);
    connectSelectAll(box);
    connect(box, &TextBox::focusLost, this, &FieldRules::DeriveLifespan);
  }
  OnEnterKey(form_.txtYY[kBirthYear], this, [this] { MoveFocusTo(form_.txtYY[kFirstYear]); });
  OnEnterKey(form_.txtYY[kFirstYear], this, [this] { MoveFocusTo(form_.txtYY[kDeathYear]); });
  OnEnterKey(form_.txtYY[kDeathYear], this, [this] { MoveFocusTo(form_.txtParam[0]); });

  // Model parts: like the aptitudes.
  for (TextBox* box : form_.txtModel) {
    connectClamp(box, Control::txtModel.bounds);
    connectSelectAll(box);
  }

  // Names 姓 名 字 姓名読み 字読み: Enter goes 姓 → 名 → 字 → 姓名読み → 男.
  // 字読み, the last name box, hands the focus to 男 as well: it follows
  // 字読み in the tab order.
  for (int i = 0; i < int(form_.txtName.size()); ++i) {
    TextBox* box = form_.txtName[size_t(i)];
    connectSelectAll(box);
    connectNameLength(i);
    QWidget* next = i < 3 ? static_cast<QWidget*>(form_.txtName[size_t(i + 1)]) : form_.optSei[0];
    OnEnterKey(box, this, [next] { MoveFocusTo(next); });
  }

  // Sex: Enter on 男 or 女 goes to 統率.
  for (OptionButton* option : form_.optSei) {
    OnEnterKey(option, this, [this] { MoveFocusTo(form_.txtParam[0]); });
  }
}

void FieldRules::connectClamp(TextBox* box, FieldBounds bounds) {
  connect(box, &TextBox::textChanged, this, [box, bounds] {
    RepairText(*box, ClampText(box->text(), bounds.minimum, bounds.maximum));
  });
}

void FieldRules::connectSelectAll(TextBox* box) {
  connect(box, &TextBox::focusGained, box, &TextBox::SelectAllText);
}

void FieldRules::connectNameLength(int index) {
  TextBox* box = form_.txtName[size_t(index)];
  // While a key is down there is no limit; after every change the limit is
  // what the record holds. A lower limit never cuts the text already there.
  connect(box, &TextBox::keyDown, this, [box] { box->setTextLimit(kNameMaxLengthOnKeyDown); });
  connect(box, &TextBox::textChanged, this,
          [box, index] { box->setTextLimit(NameMaxLengthAfterChange(index)); });
}

void FieldRules::UpdateCombatPreview() {
  std::array<QString, kTroopTypeCount> aptitudes;
  for (size_t i = 0; i < aptitudes.size(); ++i) aptitudes[i] = form_.txtTekisei[i]->text();
  const CombatPreviewValues values =
      karuvel::UpdateCombatPreview(form_.txtParam[0]->text(), form_.txtParam[1]->text(), aptitudes);
  for (size_t i = 0; i < aptitudes.size(); ++i) {
    form_.lblKougeki[i]->setText(values.lblKougeki[i]);
    form_.lblBougyo[i]->setText(values.lblBougyo[i]);
  }
}

void FieldRules::DeriveLifespan() {
  // The difference may be negative; the 寿命 box's clamp makes it 0.
  form_.txtYY[kLifespan]->setText(
      LifespanText(form_.txtYY[kBirthYear]->text(), form_.txtYY[kDeathYear]->text()));
}

}  // namespace karuvel
