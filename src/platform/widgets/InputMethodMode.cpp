// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/InputMethodMode.h"

#include <QVariant>
#include <QWidget>

namespace karuvel {

// Records the mode in a dynamic property and derives the widget's input-method attribute and hints
// from it; InputMethodModeOf reads the property back and checks its range.
void ApplyInputMethodMode(QWidget* widget, InputMethodMode mode) {
  if (!widget) return;
  widget->setProperty(kInputMethodModeProperty, int(mode));
  const bool disabled = mode == InputMethodMode::Disabled;
  widget->setAttribute(Qt::WA_InputMethodEnabled, !disabled);
  widget->setInputMethodHints(disabled ? Qt::ImhDigitsOnly | Qt::ImhPreferNumbers : Qt::ImhNone);
}

std::optional<InputMethodMode> InputMethodModeOf(const QWidget* widget) {
  if (!widget) return std::nullopt;
  bool ok = false;
  // An unset property converts with ok false, which keeps it apart from a stored 0, the value of
  // Disabled.
  const int value = widget->property(kInputMethodModeProperty).toInt(&ok);
  if (!ok || value < int(InputMethodMode::Disabled) ||
      value > int(InputMethodMode::FullWidthKatakana)) {
    return std::nullopt;
  }
  return InputMethodMode(value);
}

}  // namespace karuvel
