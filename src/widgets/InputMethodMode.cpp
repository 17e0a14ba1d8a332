/*
 * Records a text box's input-method mode as a property and switches the widget's input-method
 * attribute off for Disabled, on for the other modes.
 */
#include "widgets/InputMethodMode.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QVariant>

namespace karuvel::widgets {

void ApplyInputMethodMode(QWidget* widget, InputMethodMode mode) {
  widget->setProperty(kImeModeProperty, static_cast<int>(mode));
  const bool enabled = mode != InputMethodMode::Disabled;
  if (widget->testAttribute(Qt::WA_InputMethodEnabled) == enabled) return;
  widget->setAttribute(Qt::WA_InputMethodEnabled, enabled);
  // Only the focused widget is being asked by the input method, so only then must it query again.
  if (widget->hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

}  // namespace karuvel::widgets
