// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ListBox.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>
#include <vector>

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

// The entries of a list box, answering as a list widget's items do.
class ListEntries final : public QAbstractListModel {
 public:
  ListEntries(bool ticks, QObject* parent) : QAbstractListModel(parent), ticks_(ticks) {}

  bool ticks() const { return ticks_; }
  const QStringList& texts() const { return texts_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : int(texts_.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!IsEntry(index)) return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole) return texts_[index.row()];
    if (role == Qt::CheckStateRole && ticks_)
      return int(ticked_[size_t(index.row())] ? Qt::Checked : Qt::Unchecked);
    return QVariant();
  }

  // A change that changes nothing announces nothing.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!IsEntry(index)) return false;
    const int row = index.row();
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
      const QString text = value.toString();
      if (texts_[row] == text) return true;
      texts_[row] = text;
      emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
      return true;
    }
    if (role == Qt::CheckStateRole && ticks_) {
      const bool ticked = value.toInt() == Qt::Checked;
      if (ticked_[size_t(row)] == ticked) return true;
      ticked_[size_t(row)] = ticked;
      emit dataChanged(index, index, {Qt::CheckStateRole});
      return true;
    }
    return false;
  }

  // A new list widget item's flags; drops are taken between the entries.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!IsEntry(index)) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled |
           Qt::ItemIsDragEnabled;
  }

  void Insert(int row, const QStringList& texts) {
    if (texts.isEmpty()) return;
    row = std::clamp(row, 0, int(texts_.size()));
    beginInsertRows(QModelIndex(), row, row + int(texts.size()) - 1);
    if (row == texts_.size())
      texts_.append(texts);
    else
      for (qsizetype i = 0; i < texts.size(); ++i) texts_.insert(row + i, texts[i]);
    if (ticks_) ticked_.insert(ticked_.begin() + row, size_t(texts.size()), false);
    endInsertRows();
  }

  void Clear() {
    beginResetModel();
    texts_.clear();
    ticked_.clear();
    endResetModel();
  }

  bool IsTicked(int row) const {
    return ticks_ && row >= 0 && row < int(texts_.size()) && ticked_[size_t(row)];
  }

 private:
  bool IsEntry(const QModelIndex& index) const {
    return index.isValid() && index.model() == this && index.row() < int(texts_.size());
  }

  bool ticks_;
  QStringList texts_;
  std::vector<bool> ticked_;
};

ListBox::ListBox(QWidget* parent) : ListBox(false, parent) {}

ListBox::ListBox(bool ticks, QWidget* parent)
    : QListView(parent), entries_(new ListEntries(ticks, this)) {
  setModel(entries_);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  setItemDelegate(new OneLineEntryDelegate(this));
  // Long lines are cut at the right edge, as the program's lists always did.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTextElideMode(Qt::ElideNone);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { emit selectionChanged(current.row()); });
}

int ListBox::count() const { return entries_->rowCount(); }

QString ListBox::entryText(int row) const {
  return row >= 0 && row < count() ? entries_->texts()[row] : QString();
}

void ListBox::setEntryText(int row, const QString& text) {
  entries_->setData(entries_->index(row), text, Qt::DisplayRole);
}

void ListBox::addEntry(const QString& text) { entries_->Insert(count(), QStringList{text}); }

void ListBox::addEntries(const QStringList& texts) { entries_->Insert(count(), texts); }

void ListBox::insertEntry(int row, const QString& text) {
  entries_->Insert(row, QStringList{text});
}

void ListBox::clear() {
  // The model's reset clears the selection without a word: clearing it first
  // tells selectionChanged.
  selectionModel()->clear();
  entries_->Clear();
}

int ListBox::currentRow() const { return currentIndex().row(); }

void ListBox::setCurrentRow(int row) {
  selectionModel()->setCurrentIndex(entries_->index(row), QItemSelectionModel::ClearAndSelect);
}

QRect ListBox::entryRect(int row) const { return visualRect(entries_->index(row)); }

qreal ListBox::entryTextRoom() const {
  QStyleOptionViewItem entry;
  initViewItemOption(&entry);
  entry.features |= QStyleOptionViewItem::HasDisplay;
  if (entries_->ticks()) entry.features |= QStyleOptionViewItem::HasCheckIndicator;
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  entry.rect = QRect(0, 0, width() - 2 * frameWidth() - scrollBar, fontMetrics().height());
  return EntryTextRect(entry, style(), this).width();
}

bool ListBox::holds(const QStringList& texts) const { return entries_->texts() == texts; }

CheckListBox::CheckListBox(QWidget* parent) : ListBox(true, parent) {}

bool CheckListBox::isTicked(int row) const { return entries().IsTicked(row); }

void CheckListBox::setTicked(int row, bool ticked) {
  entries().setData(entries().index(row), int(ticked ? Qt::Checked : Qt::Unchecked),
                    Qt::CheckStateRole);
}

void CheckListBox::untickAll() {
  for (int row = 0; row < count(); ++row) {
    if (isTicked(row)) setTicked(row, false);
  }
}

}  // namespace karuvel
