// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A single-line text box with the program's text-box behaviour on top of
// QLineEdit:
//  - textLimit(): the maximum length, 0 for no limit. Changing it never cuts
//    text already in the box; it only refuses user input that would make the
//    text longer than the limit (typed characters, paste, drops are off, and
//    input-method commits, which are cut to what fits). QLineEdit's own
//    maxLength is left at its default and must not be used.
//  - textChanged (QLineEdit's) fires for programmatic sets too, and a handler
//    may set the text again from inside it (the nested change fires again).
//  - keyDown: every key press, before the box acts on it.
//  - characterKey: the character a key types (13 for either Enter key), after
//    keyDown; a handler sets *swallow to keep the key from the box. A swallowed
//    Enter fires neither returnPressed nor editingFinished.
//  - focusGained / focusLost, and SelectAllText() that also holds for a focus
//    given by a mouse click.
//  - setText, as QLineEdit's, skips a set that would leave the box exactly as
//    it is: the same text, the cursor at its end, nothing selected, no undo
//    or redo and no focus (so no input-method composition). Showing an
//    officer sets some sixty boxes, most of them to what they already hold,
//    and each set would lay the text out and repaint the box again. (The one
//    difference: QLineEdit's next loss of focus after a set emits
//    editingFinished; the program does not use that signal.)
//  - setTextFromStart: setText with the cursor put at the beginning, so that
//    a text wider than the box shows its start; skipped in the same way when
//    the box already shows the text so.
//  - a text wider than the box shows whole as the box's tooltip.
//  - an input-method mode, applied again whenever the box gains the focus. With
//    the input method disabled the box tells the platform so (QLineEdit itself
//    answers from its enabled and read-only states only) and takes no
//    composition.

#include "platform/widgets/InputMethodMode.h"

#include <QClipboard>
#include <QLineEdit>
#include <optional>

namespace karuvel {

class TextBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit TextBox(QWidget* parent = nullptr);

  // Hides QLineEdit::setText (see above); a call through a QLineEdit pointer
  // sets the text as it always did.
  void setText(const QString& text);
  void setTextFromStart(const QString& text);

  int textLimit() const { return textLimit_; }
  void setTextLimit(int limit) { textLimit_ = limit < 0 ? 0 : limit; }

  // Selects the whole text (start 0, length = text length), now and once more
  // after the pending events, so that the mouse press that gave the focus
  // cannot undo it.
  void SelectAllText();

  // Records the mode and applies it now and whenever the box gains the focus.
  void setInputMethodMode(InputMethodMode mode);
  std::optional<InputMethodMode> inputMethodMode() const { return InputMethodModeOf(this); }

  // Inserts text at the cursor the way a paste does: only what fits the limit.
  void insertAsInput(const QString& text);

  // The width the box draws its text in, in pixels.
  qreal textRoom() const;

 signals:
  void focusGained();
  void focusLost();
  void keyDown(int key, Qt::KeyboardModifiers modifiers);
  void characterKey(int character, bool* swallow);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // How many characters user input may add while `replaced` characters of the
  // text are being replaced; -1 when there is no limit.
  int room(qsizetype replaced) const;
  // `text` cut to `room` characters, never inside a surrogate pair.
  static QString cutTo(const QString& text, int room);
  void pasteFrom(QClipboard::Mode mode);
  // True when a set of `text` would leave the box exactly as it is, the
  // cursor standing at `cursor`.
  bool alreadyShows(const QString& text, qsizetype cursor) const;

  int textLimit_ = 0;
};

}  // namespace karuvel
