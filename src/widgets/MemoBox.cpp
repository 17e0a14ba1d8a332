#include "widgets/MemoBox.h"

#include <QEvent>
#include <QTextDocument>

namespace karuvel {

MemoBox::MemoBox(QWidget* parent) : QPlainTextEdit(parent) {}

void MemoBox::changeEvent(QEvent* event) {
  const bool fontChange =
      event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange;
  if (fontChange && !shown_) {
    // Never shown yet: what QPlainTextEdit does with a new font (the
    // document takes it and lays its text out again) waits for the show.
    fontPending_ = true;
    QAbstractScrollArea::changeEvent(event);
    return;
  }
  QPlainTextEdit::changeEvent(event);
}

void MemoBox::showEvent(QShowEvent* event) {
  shown_ = true;
  if (fontPending_) {
    fontPending_ = false;
    document()->setDefaultFont(font());
  }
  QPlainTextEdit::showEvent(event);
}

}  // namespace karuvel
