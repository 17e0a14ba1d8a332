#pragma once
// A multi-line text box. Until it is first shown, its text document keeps
// the font it started with: a font given to the box before then reaches the
// document (which lays its text out in it, loading the face) only when the
// box is shown. A box that is never shown, as the hidden biography box, so
// never loads its face. font() tells the box's font all the same.

#include <QPlainTextEdit>

namespace karuvel {

class MemoBox : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit MemoBox(QWidget* parent = nullptr);

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  bool shown_ = false;
  bool fontPending_ = false;
};

}  // namespace karuvel
