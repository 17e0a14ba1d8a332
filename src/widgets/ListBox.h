// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A single-selection list box: a list view over the program's own list of
// texts, one entry a line. selectionChanged(row) relays the selection
// model's currentChanged, which is the one signal that follows every way the
// selection moves: mouse, keyboard and setCurrentRow. What it does not do,
// and the program has to decide about:
//  - clear() emits selectionChanged(-1) (the list is empty then); a handler
//    must not take -1 for a line.
//  - setCurrentRow(row) on the row that is already current emits nothing;
//    select another row first (or call the handler) when it must run again.
//  - clicked is no substitute: it misses keyboard selection.
// Every entry is one line high, as in the program's list boxes: a line break
// inside an entry's text (a log message of two lines) shows as a blank, and
// the entry's text itself stays as it was added. With entries of one height
// the list lays itself out without measuring every entry, so appending to a
// long log or ticking an entry costs the same however long the list is.
// An entry wider than the list shows whole as its tooltip, and Ctrl+C
// copies the selected entry's text.
// The model (model()) answers as a list widget's items do: the text as its
// display and edit data, the flags of a new list widget item, and on a
// CheckListBox the tick as its check state.

#include <QListView>
#include <QStringList>

namespace karuvel {

class ListEntries;

class ListBox : public QListView {
  Q_OBJECT

 public:
  explicit ListBox(QWidget* parent = nullptr);

  int count() const;
  // The entry's text; empty for a row the list does not have.
  QString entryText(int row) const;
  void setEntryText(int row, const QString& text);
  void addEntry(const QString& text);
  // Appends entries, announced to the view as one insertion.
  void addEntries(const QStringList& texts);
  // Puts an entry before `row` (at the end for a row past it).
  void insertEntry(int row, const QString& text);
  // Removes every entry (see above for the signal).
  void clear();

  // The current entry's row, or -1.
  int currentRow() const;
  void setCurrentRow(int row);
  // Where the entry stands in the viewport; invalid for a row the list does
  // not have.
  QRect entryRect(int row) const;

  // Whether the list holds exactly these entries, in this order.
  bool holds(const QStringList& texts) const;

  // The width an entry's text is drawn in while the vertical scroll bar shows.
  qreal entryTextRoom() const;

 signals:
  void selectionChanged(int row);

 protected:
  ListBox(bool ticks, QWidget* parent);
  ListEntries& entries() const { return *entries_; }

 private:
  ListEntries* entries_;
};

// A list box with a tick box on every entry. Ticks are independent of the
// selection; the user sets them with a click on the box or with Space.
// New entries are not ticked.
class CheckListBox : public ListBox {
  Q_OBJECT

 public:
  explicit CheckListBox(QWidget* parent = nullptr);

  bool isTicked(int row) const;
  void setTicked(int row, bool ticked);
  // Every entry not ticked, as new entries are; only ticked ones change.
  void untickAll();
};

}  // namespace karuvel
