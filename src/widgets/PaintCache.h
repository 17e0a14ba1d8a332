// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A widget's own picture kept in a pixmap: a control whose look has not
// changed is drawn again by one copy instead of laying out and drawing its
// text once more. Showing an officer repaints every caption that touches a
// changed box; most of them are the same as before.
//
// The owner's paintEvent calls Paint with a key that names everything its
// look depends on (its text, its state) and the function that paints that
// look. A look that has just changed is painted straight onto the widget: a
// caption that changes with every officer never pays for a picture. When the
// same look is painted a second time, it is painted into the pixmap and from
// then on copied, until the key, the size, the pixel ratio or anything
// announced by a change event (font, palette, style, enabled) differs.
//
// A control that goes back and forth between a few looks (an option button
// on and off) keeps the pictures of its last few looks.

#include <QColor>
#include <QPixmap>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QWidget;

namespace karuvel {

class PaintCache {
 public:
  // Keeps the pictures of the last `looks` looks (at least one).
  explicit PaintCache(int looks = 1) : capacity_(looks < 1 ? 1 : size_t(looks)) {}

  // `beneath`: the colour beneath the widget where nothing else shows through
  // it (see Backdrop); the picture starts from it instead of from nothing, so
  // that antialiased text blends into it as into the background.
  void Paint(QWidget& widget, const QString& key, const std::function<void(QPainter&)>& paint,
             const std::optional<QColor>& beneath = std::nullopt);
  // For the owner's changeEvent: any change of the widget drops the pictures.
  void Drop();

 private:
  struct Look {
    QString key;
    QPixmap picture;  // null until the look is painted a second time
  };

  // The looks painted last, the latest first.
  std::vector<Look> looks_;
  size_t capacity_;
};

}  // namespace karuvel
