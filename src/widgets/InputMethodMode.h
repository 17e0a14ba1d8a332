#pragma once
// Input-method modes of the text boxes. The mode is always recorded on the
// widget (dynamic property "karuvelImeMode"), so that it can be read back;
// on this platform only "disabled" changes anything: the box then takes no
// input-method composition at all. The kana modes switch the input method on.

#include <QWidget>

namespace karuvel::widgets {

enum class InputMethodMode { Disabled, Hiragana, FullWidthKatakana };

inline constexpr char kImeModeProperty[] = "karuvelImeMode";

void ApplyInputMethodMode(QWidget* widget, InputMethodMode mode);

}  // namespace karuvel::widgets
