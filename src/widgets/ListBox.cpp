// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ListBox.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

namespace karuvel {

namespace {

// Whether the painter draws `text` as the style lays out an entry: it holds
// no control character (a tab, say, which the style sets at a tab stop) and
// no line break.
bool PlainOneLine(const QString& text) {
  return std::none_of(text.begin(), text.end(), [](QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
  });
}

// The rectangle the style gives an entry's text, less the margin it keeps
// clear of its focus frame and a pixel more.
QRect EntryTextRect(const QStyleOptionViewItem& entry, const QStyle* style, const QWidget* view) {
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
  return style->subElementRect(QStyle::SE_ItemViewItemText, &entry, view)
      .adjusted(margin, 0, -margin, 0);
}

class OneLineEntryDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The style lays an entry's text out twice (once to find where it starts,
  // once to draw it); a plain one-line entry is drawn here in one layout, at
  // the same place and in the same colour, so the pixels are the style's.
  // The style draws everything else: the background, the tick box and, last,
  // the focus rectangle.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem entry = option;
    initStyleOption(&entry, index);
    const bool plain = !entry.text.isEmpty() && PlainOneLine(entry.text) &&
                       entry.displayAlignment == (Qt::AlignLeft | Qt::AlignVCenter) &&
                       entry.textElideMode == Qt::ElideNone && entry.direction == Qt::LeftToRight &&
                       !(entry.features &
                         (QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasDecoration)) &&
                       !(entry.state & QStyle::State_Editing);
    if (!plain) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    const QWidget* view = entry.widget;
    QStyle* style = view != nullptr ? view->style() : QApplication::style();
    const QString text = entry.text;
    const bool focused = entry.state & QStyle::State_HasFocus;
    entry.text.clear();
    entry.state &= ~QStyle::State_HasFocus;
    style->drawControl(QStyle::CE_ItemViewItem, &entry, painter, view);

    QPalette::ColorGroup group =
        (entry.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(entry.state & QStyle::State_Active))
      group = QPalette::Inactive;
    const bool selected = entry.state & QStyle::State_Selected;
    const QRect room = EntryTextRect(entry, style, view);
    painter->save();
    painter->setFont(entry.font);
    painter->setPen(
        entry.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(room, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip), text);
    painter->restore();

    if (focused) {
      QStyleOptionFocusRect frame;
      frame.QStyleOption::operator=(entry);
      frame.state |=
          QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange | QStyle::State_Item;
      frame.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &entry, view);
      frame.backgroundColor =
          entry.palette.color(group == QPalette::Disabled ? QPalette::Disabled : QPalette::Normal,
                              selected ? QPalette::Highlight : QPalette::Window);
      style->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, view);
    }
  }

  // An entry wider than what the list shows of it shows whole as its
  // tooltip, unless it has a tooltip of its own.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    if (event->type() != QEvent::ToolTip || !index.data(Qt::ToolTipRole).isNull() ||
        view == nullptr)
      return QStyledItemDelegate::helpEvent(event, view, option, index);
    QStyleOptionViewItem entry = option;
    initStyleOption(&entry, index);
    const QRect room =
        EntryTextRect(entry, view->style(), view).intersected(view->viewport()->rect());
    if (QFontMetricsF(entry.font).horizontalAdvance(entry.text) > room.width()) {
      QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view);
    } else {
      QToolTip::hideText();
      event->ignore();
    }
    return true;
  }

  // The base turns each LF into a line separator; every break, CR LF among
  // them, becomes one blank instead.
  QString displayText(const QVariant& value, const QLocale& locale) const override {
    const QString shown = QStyledItemDelegate::displayText(value, locale);
    auto isBreak = [](QChar c) { return c == u'\r' || c == u'\n' || c == QChar::LineSeparator; };
    if (std::none_of(shown.begin(), shown.end(), isBreak)) return shown;
    QString oneLine;
    oneLine.reserve(shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
      if (!isBreak(shown[i])) {
        oneLine.append(shown[i]);
        continue;
      }
      oneLine.append(u' ');
      if (shown[i] == u'\r' && i + 1 < shown.size() && isBreak(shown[i + 1]) &&
          shown[i + 1] != u'\r')
        ++i;
    }
    return oneLine;
  }
};

}  // namespace

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  setItemDelegate(new OneLineEntryDelegate(this));
  // Long lines are cut at the right edge, as the program's lists always did.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTextElideMode(Qt::ElideNone);
  connect(this, &QListWidget::currentRowChanged, this, &ListBox::selectionChanged);
}

qreal ListBox::entryTextRoom() const {
  QStyleOptionViewItem entry;
  initViewItemOption(&entry);
  entry.features |= QStyleOptionViewItem::HasDisplay;
  if (qobject_cast<const CheckListBox*>(this) != nullptr)
    entry.features |= QStyleOptionViewItem::HasCheckIndicator;
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  entry.rect = QRect(0, 0, width() - 2 * frameWidth() - scrollBar, fontMetrics().height());
  return EntryTextRect(entry, style(), this).width();
}

bool ListBox::holds(const QStringList& texts) const {
  if (count() != texts.size()) return false;
  for (int row = 0; row < count(); ++row) {
    if (item(row)->text() != texts[row]) return false;
  }
  return true;
}

CheckListBox::CheckListBox(QWidget* parent) : ListBox(parent) {}

namespace {

// New entries are checkable already (QListWidgetItem's own flags); a flag
// set that changes nothing still announces a change.
void MakeCheckable(QListWidgetItem& entry) {
  if (!(entry.flags() & Qt::ItemIsUserCheckable))
    entry.setFlags(entry.flags() | Qt::ItemIsUserCheckable);
  entry.setCheckState(Qt::Unchecked);
}

}  // namespace

void CheckListBox::addEntry(const QString& text) {
  MakeCheckable(*new QListWidgetItem(text, this));
}

void CheckListBox::addEntries(const QStringList& texts) {
  const int first = count();
  insertItems(first, texts);
  // The rows are new to the view, which reads their flags and ticks when it
  // paints them: one change signal for each of them would tell it nothing.
  const QSignalBlocker quiet(model());
  for (int row = first; row < count(); ++row) MakeCheckable(*item(row));
}

QString CheckListBox::entryText(int row) const {
  const QListWidgetItem* entry = item(row);
  return entry != nullptr ? entry->text() : QString();
}

bool CheckListBox::isTicked(int row) const {
  const QListWidgetItem* entry = item(row);
  return entry != nullptr && entry->checkState() == Qt::Checked;
}

void CheckListBox::setTicked(int row, bool ticked) {
  if (QListWidgetItem* entry = item(row))
    entry->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void CheckListBox::untickAll() {
  for (int row = 0; row < count(); ++row) {
    QListWidgetItem* entry = item(row);
    if (entry->checkState() != Qt::Unchecked) entry->setCheckState(Qt::Unchecked);
  }
}

}  // namespace karuvel
