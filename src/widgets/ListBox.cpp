#include "widgets/ListBox.h"

namespace karuvel {

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Long lines are cut at the right edge, as the program's lists always did.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTextElideMode(Qt::ElideNone);
  connect(this, &QListWidget::currentRowChanged, this, &ListBox::selectionChanged);
}

CheckListBox::CheckListBox(QWidget* parent) : ListBox(parent) {}

void CheckListBox::addEntry(const QString& text) {
  auto* entry = new QListWidgetItem(text, this);
  entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
  entry->setCheckState(Qt::Unchecked);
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

}  // namespace karuvel
