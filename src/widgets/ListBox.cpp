#include "widgets/ListBox.h"

#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>

namespace karuvel {

namespace {

class OneLineEntryDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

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

bool ListBox::holds(const QStringList& texts) const {
  if (count() != texts.size()) return false;
  for (int row = 0; row < count(); ++row) {
    if (item(row)->text() != texts[row]) return false;
  }
  return true;
}

CheckListBox::CheckListBox(QWidget* parent) : ListBox(parent) {}

void CheckListBox::addEntry(const QString& text) {
  auto* entry = new QListWidgetItem(text, this);
  entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
  entry->setCheckState(Qt::Unchecked);
}

void CheckListBox::addEntries(const QStringList& texts) {
  const int first = count();
  insertItems(first, texts);
  // The rows are new to the view, which reads their flags and ticks when it
  // paints them: one change signal for each of them would tell it nothing.
  const QSignalBlocker quiet(model());
  for (int row = first; row < count(); ++row) {
    QListWidgetItem* entry = item(row);
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    entry->setCheckState(Qt::Unchecked);
  }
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
