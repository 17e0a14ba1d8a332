// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/TextBox.h"

#include "widgets/KeyCharacter.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QToolTip>

namespace karuvel {

namespace {

// True for a key press that QLineEdit turns into typed text.
bool TypesText(const QKeyEvent& event) {
  const QString text = event.text();
  if (text.isEmpty()) return false;
  const Qt::KeyboardModifiers mods = event.modifiers();
  // Ctrl alone marks a shortcut, but Ctrl with Alt is how AltGr can arrive, and AltGr types
  // characters.
  if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) return false;
  for (QChar c : text) {
    // A character beyond the 16-bit range comes as two surrogates; neither counts as printable, so
    // they are let through explicitly.
    if (!c.isPrint() && !c.isSurrogate()) return false;
  }
  return true;
}

}  // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
  // Dropped text would bypass the limit; the program's boxes take no drops.
  setAcceptDrops(false);
  // QLineEdit keeps 2 pixels of its own between frame and text on each side;
  // the boxes are sized for a five-digit number in 9 points with no such gap.
  setTextMargins(-2, 0, -2, 0);
}

// Beyond text and cursor, this checks what QLineEdit::setText would reset: the selection, the
// modified flag and the undo history.
bool TextBox::alreadyShows(const QString& text, qsizetype cursor) const {
  return text == this->text() && !hasFocus() && !hasSelectedText() && cursorPosition() == cursor &&
         !isModified() && !isUndoAvailable() && !isRedoAvailable();
}

void TextBox::setText(const QString& text) {
  if (!alreadyShows(text, text.size())) QLineEdit::setText(text);
}

void TextBox::setTextFromStart(const QString& text) {
  if (alreadyShows(text, 0)) return;
  QLineEdit::setText(text);
  // Runs after any textChanged handler has returned, so it also moves the cursor of a text such a
  // handler set.
  setCursorPosition(0);
}

void TextBox::SelectAllText() {
  setSelection(0, static_cast<int>(text().size()));
  QTimer::singleShot(0, this, [this] {
    // The text may have changed or the focus moved on by now, so both are read afresh; with `this`
    // as context, a destroyed box gets no call.
    if (hasFocus()) setSelection(0, static_cast<int>(text().size()));
  });
}

void TextBox::setInputMethodMode(InputMethodMode mode) { ApplyInputMethodMode(this, mode); }

int TextBox::room(qsizetype replaced) const {
  if (textLimit_ == 0) return -1;
  const qsizetype kept = text().size() - replaced;
  // Limit 5, "1234" with 2 replaced: 2 kept, room 3. A programmatic set can exceed the limit, and
  // the difference is then held at 0, because cutTo takes a negative room for no limit.
  return static_cast<int>(std::max<qsizetype>(0, textLimit_ - kept));
}

QString TextBox::cutTo(const QString& text, int room) {
  if (room < 0 || text.size() <= room) return text;
  qsizetype end = room;
  // With room 2, a letter followed by a surrogate pair is cut to the letter alone; with room 1, a
  // lone pair gives an empty string.
  if (end > 0 && text.at(end - 1).isHighSurrogate()) --end;
  return text.left(end);
}

void TextBox::insertAsInput(const QString& text) {
  const QString fitted = cutTo(text, room(selectedText().size()));
  // Only text that was cut to nothing is refused, leaving the selection alone. Text empty from the
  // start still reaches insert, which deletes the selection.
  if (fitted.isEmpty() && !text.isEmpty()) {
    QApplication::beep();
    return;
  }
  insert(fitted);
}

qreal TextBox::textRoom() const {
  // QLineEdit keeps two pixels on either side inside its text margins.
  constexpr int kLineEditInnerMargin = 2;
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
  const QMargins margins = textMargins();
  // The constructor's margins of -2 cancel the inner ones: contents 60 wide give 60 + 2 + 2 - 4 =
  // 60.
  return contents.width() - margins.left() - margins.right() - 2 * kLineEditInnerMargin;
}

bool TextBox::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
    // A text cut by the box's width shows whole where the pointer rests.
    auto* help = static_cast<QHelpEvent*>(event);
    if (QFontMetricsF(font()).horizontalAdvance(text()) > textRoom()) {
      QToolTip::showText(help->globalPos(), text(), this);
    } else {
      QToolTip::hideText();
      // Ignoring the event lets Qt offer it to the parent widget.
      event->ignore();
    }
    return true;
  }
  return QLineEdit::event(event);
}

void TextBox::pasteFrom(QClipboard::Mode mode) {
  // QLineEdit::insert writes even into a read-only box, so the check has to stand here.
  if (isReadOnly()) return;
  insertAsInput(QGuiApplication::clipboard()->text(mode));
}

void TextBox::keyPressEvent(QKeyEvent* event) {
  emit keyDown(event->key(), event->modifiers());

  if (CharacterKeySwallowed(event,
                            [this](int c, bool* swallow) { emit characterKey(c, swallow); })) {
    return;
  }

  // Read after both signals, so a handler that changes the limit or locks the box affects this
  // very key.
  if (textLimit_ == 0 || isReadOnly()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    pasteFrom(QClipboard::Clipboard);
    event->accept();
    return;
  }
  if (TypesText(*event)) {
    const QString fitted = cutTo(event->text(), room(selectedText().size()));
    if (fitted.isEmpty()) {
      QApplication::beep();
      // Accepted although nothing was typed, so that the key does not travel on to the parent.
      event->accept();
      return;
    }
    if (fitted != event->text()) {
      QKeyEvent cut(event->type(), event->key(), event->modifiers(), fitted, event->isAutoRepeat());
      QLineEdit::keyPressEvent(&cut);
      event->setAccepted(cut.isAccepted());
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

QVariant TextBox::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImEnabled && !testAttribute(Qt::WA_InputMethodEnabled)) return false;
  return QLineEdit::inputMethodQuery(query);
}

void TextBox::inputMethodEvent(QInputMethodEvent* event) {
  if (!testAttribute(Qt::WA_InputMethodEnabled)) {
    event->ignore();
    return;
  }
  // Composition text alone passes uncut; the limit counts only once something is committed.
  if (textLimit_ == 0 || isReadOnly() || event->commitString().isEmpty()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  // A commit replaces the selection, or else the replacement range it names.
  const qsizetype replaced = hasSelectedText() ? selectedText().size() : event->replacementLength();
  const QString fitted = cutTo(event->commitString(), room(replaced));
  if (fitted == event->commitString()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  QInputMethodEvent cut(event->preeditString(), event->attributes());
  // Sent even when nothing fits, so that QLineEdit still updates its composition text.
  cut.setCommitString(fitted, event->replacementStart(), event->replacementLength());
  QLineEdit::inputMethodEvent(&cut);
  event->setAccepted(cut.isAccepted());
}

void TextBox::focusInEvent(QFocusEvent* event) {
  if (const auto mode = inputMethodMode()) ApplyInputMethodMode(this, *mode);
  QLineEdit::focusInEvent(event);
  // Emitted last, so a selection made by a handler is not overwritten by QLineEdit's own focus
  // handling.
  emit focusGained();
}

void TextBox::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  emit focusLost();
}

void TextBox::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  // The caller owns this menu, and popup returns at once, so the menu deletes itself on closing.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (QAction* action : menu->actions()) {
    if (action->objectName() != QStringLiteral("edit-paste")) continue;
    // Must precede the connect, as it removes every link from this action to the box; QLineEdit's
    // own paste would otherwise also run, without the limit.
    disconnect(action, &QAction::triggered, this, nullptr);
    connect(action, &QAction::triggered, this, [this] { pasteFrom(QClipboard::Clipboard); });
  }
  menu->popup(event->globalPos());
}

void TextBox::mouseReleaseEvent(QMouseEvent* event) {
  // X11 pastes the selection with the middle button.
  if (event->button() == Qt::MiddleButton && textLimit_ != 0 && !isReadOnly() &&
      QGuiApplication::clipboard()->supportsSelection()) {
    // Makes the paste insert at the cursor instead of replacing the selection, so room counts
    // nothing as replaced.
    deselect();
    pasteFrom(QClipboard::Selection);
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

}  // namespace karuvel
