// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules the editor's boxes apply while the user types and moves between
// them: the clamp after every change, select-all on focus, the Enter paths,
// the name boxes' maximum lengths, the derived 寿命 and the attack and
// defence preview. The rules run on programmatic sets too, so showing a
// record leaves every box repaired.

#include <QObject>
#include <QString>
#include <cstdint>

#include "datafile/RecordLayout.h"
#include "widgets/KeyCharacter.h"

namespace karuvel {

struct OfficerControls;
class TextBox;

// Sets `repaired` as the box's text when it differs. Writing the text fires
// the box's change rule again, which then finds nothing to repair; the caret
// stands after the new text.
void RepairText(TextBox& box, const QString& repaired);

// Runs `action` when Enter (either key) reaches `control` and keeps the key
// from it, so that neither returnPressed nor editingFinished fire.
template <typename Control, typename Action>
void OnEnterKey(Control* control, QObject* context, Action action) {
  QObject::connect(control, &Control::characterKey, context,
                   [action](int character, bool* swallow) {
                     if (character != kEnterCharacter) return;
                     action();
                     *swallow = true;
                   });
}

class FieldRules : public QObject {
  Q_OBJECT

 public:
  explicit FieldRules(OfficerControls& form, QObject* parent = nullptr);

  // The twelve preview captions from 統率, 武力 and the six aptitudes.
  void UpdateCombatPreview();
  // 寿命 = 没年 − 生年; its own clamp shows a negative difference as 0.
  void DeriveLifespan();

 private:
  void connectClamp(TextBox* box, FieldBounds bounds);
  void connectSelectAll(TextBox* box);
  void connectNameLength(int index);

  OfficerControls& form_;
};

}  // namespace karuvel
