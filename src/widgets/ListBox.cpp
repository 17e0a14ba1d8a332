#include "widgets/ListBox.h"

#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace karuvel {

namespace {

class OneLineEntryDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The base turns each LF into a line separator; every break, CR LF among
  // them, becomes one blank instead.
  QString displayText(const QVariant& value, const QLocale& locale) const override {
    QString text = QStyledItemDelegate::displayText(value, locale);
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\x{2028}|[\\r\\n\\x{2028}]"));
    text.replace(lineBreak, QStringLiteral(" "));
    return text;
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

}  // namespace karuvel
