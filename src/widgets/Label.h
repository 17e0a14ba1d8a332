#pragma once
// A caption: a QLabel of plain text that keeps its picture (see PaintCache).

#include "widgets/PaintCache.h"

#include <QLabel>

namespace karuvel {

class Label : public QLabel {
  Q_OBJECT

 public:
  explicit Label(const QString& text, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // What QLabel paints for plain text: its frame, then the text in the
  // contents rectangle less the margin and the indent.
  void PaintLook(QPainter& painter);

  PaintCache cache_;
};

}  // namespace karuvel
