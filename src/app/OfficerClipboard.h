// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Officers by hand: copied from the officer list as the table's rows,
// pasted back from the clipboard, dragged and dropped. Copied officers are
// tab-separated rows under the table's header, as a spreadsheet's own
// clipboard holds cells, and comma-separated as text/csv. A paste or a drop
// of text with slot numbers goes through the table import's report and
// confirm; one row without a slot number goes into the form. An officer
// dragged from the list onto another line is saved there as 別の枠に保存
// does; dragged out of the window it is text and a one-officer file. Every
// write goes through the menu's own commands.

#include "app/ProgramState.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QAction;
class QKeySequence;
class QMimeData;

namespace karuvel {

class frmMain;
class MessageLog;
class OfficerListMenu;

// The format of an officer dragged from the list: "process id/slot".
inline const QString kDraggedOfficerFormat = QStringLiteral("application/x-karuvel-officer");

class OfficerClipboard : public QObject {
  Q_OBJECT

 public:
  // Adds 武将をコピー (Ctrl+C) and 武将を貼り付け (Ctrl+V) to the top of the
  // menu; their keys work with the focus in the officer list only, so that
  // the boxes keep their own.
  OfficerClipboard(frmMain& form, ProgramState& state, MessageLog& log, OfficerListMenu& menu);
  ~OfficerClipboard() override;

  void CopyOfficers();
  void PasteOfficers();
  // Text as a paste; `source` names it in the report and the log.
  void ReadPastedTable(const QString& text, const QString& source);
  // A drop on a line of the officer list (`listRow`), or elsewhere on the
  // window (-1).
  void Drop(const QMimeData& data, int listRow);
  // What a drag of the officer in `slot` carries; null when the slot is
  // empty or cannot be read (logged).
  std::unique_ptr<QMimeData> DragData(int slot);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction* AddListCommand(const QString& text, const QKeySequence& keys,
                          void (OfficerClipboard::*command)());
  void Guarded(const std::function<void()>& command);
  void Refuse(const QString& message);
  void OpenTableFile(const QString& path);
  void StartDrag(int slot);
  bool TakesDrags(QObject* watched) const;

  frmMain& form_;
  ProgramState& state_;
  MessageLog& log_;
  OfficerListMenu& menu_;
  std::unique_ptr<QTemporaryDir> dragFolder_;  // the files of officers dragged out
  QPoint pressedAt_;
  int pressedRow_ = -1;
};

}  // namespace karuvel
