// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Input-method modes of text boxes. Windows sets the input method's
// conversion mode per box; Qt has no such setting on Linux (the input method
// framework owns the mode), so the mode is recorded on the widget and what Qt
// can do is done: a disabled box (the number boxes) takes no composed text
// at all and hints digits to on-screen keyboards; the others accept the
// input method with no hint that would steer it to Latin.
//
// QLineEdit turns input methods back on by itself in setReadOnly(false) and
// setEchoMode(); apply the mode after those.

#include <optional>

class QWidget;

namespace karuvel {

enum class InputMethodMode { Disabled, Hiragana, FullWidthKatakana };

// The dynamic property that holds the mode, as int(InputMethodMode).
inline constexpr char kInputMethodModeProperty[] = "karuvelImeMode";

void ApplyInputMethodMode(QWidget* widget, InputMethodMode mode);

// The mode last applied to `widget`, nullopt when none was.
std::optional<InputMethodMode> InputMethodModeOf(const QWidget* widget);

}  // namespace karuvel
