// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A single-selection list box. selectionChanged(row) relays QListWidget's
// currentRowChanged, which is the one signal that follows every way the
// selection moves: mouse, keyboard and setCurrentRow. What it does not do,
// and the program has to decide about:
//  - clear() emits selectionChanged(-1) (the list is empty then); a handler
//    must not take -1 for a line.
//  - setCurrentRow(row) on the row that is already current emits nothing;
//    select another row first (or call the handler) when it must run again.
//  - itemClicked is no substitute: it misses keyboard selection.
// Every entry is one line high, as in the program's list boxes: a line break
// inside an entry's text (a log message of two lines) shows as a blank, and
// the entry's text itself stays as it was added. With entries of one height
// the list lays itself out without measuring every entry, so appending to a
// long log or ticking an entry costs the same however long the list is.
// An entry wider than the list shows whole as its tooltip, and Ctrl+C
// copies the selected entry's text.

#include <QListWidget>

namespace karuvel {

class ListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit ListBox(QWidget* parent = nullptr);

  // Whether the list holds exactly these entries, in this order.
  bool holds(const QStringList& texts) const;

  // The width an entry's text is drawn in while the vertical scroll bar shows.
  qreal entryTextRoom() const;

 signals:
  void selectionChanged(int row);
};

// A list box with a tick box on every entry. Ticks are independent of the
// selection; the user sets them with a click on the box or with Space.
class CheckListBox : public ListBox {
  Q_OBJECT

 public:
  explicit CheckListBox(QWidget* parent = nullptr);

  // Appends an entry, not ticked.
  void addEntry(const QString& text);
  // Appends entries, none ticked, announced to the view as one insertion.
  void addEntries(const QStringList& texts);
  QString entryText(int row) const;
  bool isTicked(int row) const;
  void setTicked(int row, bool ticked);
  // Every entry not ticked, as new entries are; only ticked ones change.
  void untickAll();
};

}  // namespace karuvel
