// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether every text a window or dialog shows fits the room its control
// gives it, measured in the control's own font: captions of labels, buttons
// and frames, the captions a frame paints itself, the text of line edits and drop-down lists, every
// entry of a list, tree or table and every header section. Each text that does not fit is reported,
// with whether it is cut only by its control's width and the control (or the entry) shows it whole
// as its tooltip.
//
// For a dialog, from inside its event loop (see ModalDialogs.h):
//   EXPECT_EQ(testing::Describe(testing::CutTexts(dialog)), "");

#include "widgets/Frame.h"
#include "widgets/StaticCaption.h"
#include "widgets/Style.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QToolTip>

#include <functional>
#include <string>
#include <vector>

namespace karuvel::testing {

using karuvel::kPaintedAsPushButton;

// Hides the tooltip at once (QToolTip::hideText lets it fade first).
inline void HideToolTipNow() {
  QToolTip::hideText();
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->inherits("QTipLabel")) widget->hide();
  }
}

// The tooltip shown where the pointer rests at `at` on `target`; empty for none.
inline QString ToolTipAt(QWidget* target, QPoint at) {
  HideToolTipNow();
  QHelpEvent event(QEvent::ToolTip, at, target->mapToGlobal(at));
  QApplication::sendEvent(target, &event);
  const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
  HideToolTipNow();
  return shown;
}

struct CutText {
  QString where;  // the control's object name (or class), and the entry's row
  QString text;
  qreal width = 0;              // the text's, in logical pixels
  QRectF room;                  // the room inside the control
  bool wholeInToolTip = false;  // cut by the width only, and shown whole as a tooltip
  std::string describe() const {
    return QStringLiteral("%1 \"%2\": %3 px wide in %4 × %5%6")
        .arg(where, text)
        .arg(width, 0, 'f', 1)
        .arg(room.width(), 0, 'f', 1)
        .arg(room.height(), 0, 'f', 1)
        .arg(wholeInToolTip ? QStringLiteral(", whole as its tooltip") : QString())
        .toStdString();
  }
};

// What a line edit is measured with, when not its own text: the longest text
// it can hold. Empty: its own text.
using LongestText = std::function<QString(const QLineEdit*)>;

namespace text_fit_detail {

inline QString NameOf(const QWidget* widget) {
  return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                        : widget->objectName();
}

// A caption as drawn: its mnemonic marks gone, rich text as plain text.
inline QString ShownCaption(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(u'&');
  text.replace(u'\x01', u'&');
  return text;
}

inline bool ShownWhole(const QString& text, const QString& toolTip) {
  return !toolTip.isEmpty() && toolTip == text;
}

class Measure {
 public:
  Measure(const LongestText& longest, std::vector<CutText>& cuts)
      : longest_(longest), cuts_(cuts) {}

  void widget(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) return this->label(label);
    if (auto* group = qobject_cast<QGroupBox*>(w)) return this->group(group);
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return this->button(button);
    if (auto* box = qobject_cast<QLineEdit*>(w)) return lineEdit(box);
    if (auto* combo = qobject_cast<QComboBox*>(w)) return comboBox(combo);
    if (auto* header = qobject_cast<QHeaderView*>(w)) return this->header(header);
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) return itemView(view);
  }

  // A caption painted by its frame, measured as its label was.
  void caption(const StaticCaption& caption) {
    lines(caption.objectName(), caption.text(), caption.font(), caption.contentsRect());
  }

 private:
  // One line of `text` in `font` within `room`; a text cut by the width
  // only is readable through a tooltip that shows it whole.
  void line(const QString& where, const QString& text, const QFont& font, const QRectF& room,
            const std::function<QString()>& toolTip = {}) {
    if (text.isEmpty()) return;
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(text);
    const bool tallEnough = metrics.height() <= room.height() + 1;
    const bool wideEnough = width <= room.width();
    if (tallEnough && wideEnough) return;
    const bool tip = tallEnough && toolTip && ShownWhole(text, toolTip());
    cuts_.push_back({where, text, width, room, tip});
  }

  // A caption of plain text, each of its lines in its share of `room`.
  void lines(const QString& where, const QString& text, const QFont& font, const QRect& room,
             const std::function<QString()>& toolTip = {}) {
    for (const QString& part : ShownCaption(text).split(u'\n')) {
      QRectF one = room;
      one.setHeight(room.height() / std::max<qsizetype>(1, text.count(u'\n') + 1));
      line(where, part, font, one, toolTip);
    }
  }

  void label(QLabel* label) {
    if (label->text().isEmpty() || label->pixmap().cacheKey() != 0) return;
    const QString text = label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text())
                             ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                             : label->text();
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                      -label->margin(), -label->margin());
    if (label->wordWrap()) {
      const QRectF needed = QFontMetricsF(label->font())
                                .boundingRect(QRectF(room.left(), 0, room.width(), 1e6),
                                              Qt::TextWordWrap, ShownCaption(text));
      if (needed.height() > room.height() + 1 || needed.width() > room.width() + 0.5)
        cuts_.push_back({NameOf(label), text, needed.width(), room});
      return;
    }
    lines(NameOf(label), text, label->font(), room, ToolTipOf(label));
  }

  void group(QGroupBox* group) {
    if (group->title().isEmpty()) return;
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxLabel;
    if (group->isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, group);
    const QRectF room(title.left(), title.top(), group->width() - title.left(), title.height());
    line(NameOf(group), ShownCaption(group->title()), group->font(), room);
  }

  void button(QAbstractButton* button) {
    if (button->text().isEmpty()) return;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QRadioButton*>(button) != nullptr) contents = QStyle::SE_RadioButtonContents;
    if (qobject_cast<QCheckBox*>(button) != nullptr) contents = QStyle::SE_CheckBoxContents;
    if (qobject_cast<QToolButton*>(button) != nullptr) return;  // icons, with tooltips
    // An option button drawn as a push button says so.
    if (button->property(kPaintedAsPushButton).toBool()) contents = QStyle::SE_PushButtonContents;
    QRectF room = button->style()->subElementRect(contents, &option, button);
    if (!button->icon().isNull() && contents == QStyle::SE_PushButtonContents) {
      room.adjust(button->iconSize().width() + 4, 0, 0, 0);
    }
    line(NameOf(button), ShownCaption(button->text()), button->font(), room, ToolTipOf(button));
  }

  void lineEdit(QLineEdit* box) {
    const QString text = longest_ ? longest_(box) : QString();
    const QString shown = text.isEmpty() ? box->text() : text;
    QStyleOptionFrame panel;
    panel.initFrom(box);
    panel.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, box) : 0;
    QRectF room = box->style()->subElementRect(QStyle::SE_LineEditContents, &panel, box);
    const QMargins margins = box->textMargins();
    // QLineEdit keeps two pixels on either side inside its text margins.
    room.adjust(margins.left() + 2, margins.top(), -margins.right() - 2, -margins.bottom());
    // Measured with the longest text, which it is given for the tooltip's sake.
    const QString own = box->text();
    line(NameOf(box), shown, box->font(), room, [&] {
      if (shown == own) return ToolTipOf(box)();
      box->setText(shown);
      const QString tip = ToolTipOf(box)();
      box->setText(own);
      return tip;
    });
  }

  void comboBox(QComboBox* combo) {
    if (combo->isEditable()) return;  // its line edit is measured
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = false;
    option.currentText = combo->currentText();
    const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, combo);
    line(NameOf(combo), combo->currentText(), combo->font(), room);
  }

  void header(QHeaderView* header) {
    QAbstractItemModel* model = header->model();
    if (model == nullptr || header->isHidden()) return;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int mark = header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    for (int section = 0; section < header->count(); ++section) {
      if (header->isSectionHidden(section)) continue;
      const QString text = model->headerData(section, header->orientation()).toString();
      qreal room = header->sectionSize(section) - 2 * margin;
      if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section)
        room -= mark + margin;
      const QRectF rect(0, 0, room, header->height() - 2);
      line(QStringLiteral("%1 section %2").arg(NameOf(header)).arg(section), text, header->font(),
           rect);
    }
  }

  void itemView(QAbstractItemView* view) {
    QAbstractItemModel* model = view->model();
    if (model == nullptr) return;
    const QModelIndex root = view->rootIndex();
    const QRect viewport = view->viewport()->rect();
    QStyle* style = view->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    for (int row = 0; row < model->rowCount(root); ++row) {
      for (int column = 0; column < model->columnCount(root); ++column) {
        const QModelIndex index = model->index(row, column, root);
        const QRect rect = view->visualRect(index);
        if (rect.isEmpty()) continue;  // a hidden row or column
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.rect = rect;
        option.widget = view;
        option.text = index.data(Qt::DisplayRole).toString();
        const QVariant font = index.data(Qt::FontRole);
        option.font = font.isValid() ? font.value<QFont>() : view->font();
        option.fontMetrics = QFontMetrics(option.font);
        option.features = QStyleOptionViewItem::HasDisplay;
        if (!index.data(Qt::DecorationRole).isNull()) {
          option.features |= QStyleOptionViewItem::HasDecoration;
          option.decorationSize = view->iconSize().isValid()
                                      ? view->iconSize()
                                      : QSize(style->pixelMetric(QStyle::PM_SmallIconSize),
                                              style->pixelMetric(QStyle::PM_SmallIconSize));
        }
        if (index.data(Qt::CheckStateRole).isValid())
          option.features |= QStyleOptionViewItem::HasCheckIndicator;
        QRectF room = style->subElementRect(QStyle::SE_ItemViewItemText, &option, view)
                          .adjusted(margin, 0, -margin, 0);
        // Nothing beyond the viewport is seen (a scroll bar covers it).
        room.setRight(std::min<qreal>(room.right(), viewport.right() + 1 - margin));
        line(QStringLiteral("%1 row %2").arg(NameOf(view)).arg(row) +
                 (column > 0 ? QStringLiteral(" column %1").arg(column) : QString()),
             option.text, option.font, room,
             [&] { return ToolTipAt(view->viewport(), rect.center()); });
      }
    }
  }

  static std::function<QString()> ToolTipOf(QWidget* widget) {
    return [widget] { return ToolTipAt(widget, widget->rect().center()); };
  }

  const LongestText& longest_;
  std::vector<CutText>& cuts_;
};

}  // namespace text_fit_detail

// Every text of `root` and of the shown widgets inside it that does not
// fit, in the order the widgets were made.
inline std::vector<CutText> CutTexts(QWidget* root, const LongestText& longest = {}) {
  std::vector<CutText> cuts;
  text_fit_detail::Measure measure(longest, cuts);
  QList<QWidget*> widgets{root};
  widgets += root->findChildren<QWidget*>();
  for (QWidget* widget : widgets) {
    if (widget != root && !widget->isVisibleTo(root)) continue;
    measure.widget(widget);
    if (const auto* frame = qobject_cast<const Frame*>(widget)) {
      for (const Frame::PlacedCaption& placed : frame->captions()) measure.caption(*placed.caption);
    }
  }
  return cuts;
}

// One line per cut text, for a test's failure message.
inline std::string Describe(const std::vector<CutText>& cuts) {
  std::string lines;
  for (const CutText& cut : cuts) lines += cut.describe() + "\n";
  return lines;
}

}  // namespace karuvel::testing
