// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real modal things: Qt message boxes and Qt's own file dialog, each
// modal to the owner window given at construction.

#include "platform/UserPrompts.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace karuvel {

class QtUserPrompts final : public UserPrompts {
 public:
  explicit QtUserPrompts(QWidget* owner) : owner_(owner) {}

  // QMessageBox with the critical icon and OK.
  void ShowErrorBox(const QString& title, const QString& text) override;

  // QMessageBox with the warning icon, Yes and No; Yes is the default and
  // Escape or closing the box answers No.
  bool AskYesNo(const QString& title, const QString& text) override;

  // QFileDialog (never the native one, which matches letter case exactly)
  // for one existing file. The one filter shows `filterDescription` and
  // lists only files named `fileName`, letter case ignored; `fileName` is a
  // plain name without wildcard characters or blanks. It opens as `places`
  // says, Qt's choice where they are empty. The chosen path is checked again
  // (CheckedOpenFilePath); a path too long for the buffer is first told in
  // an error box titled "Karuvels11", so the user learns why nothing was
  // taken.
  QString ShowOpenFileDialog(const QString& title, const QString& filterDescription,
                             const QString& fileName, const OpenFilePlaces& places = {}) override;

  // QFileDialog (not the native one) listing *.csv whatever the letter case.
  // Saving: "csv" is added to a name without a suffix, and replacing an
  // existing file is asked first (Qt's own question).
  QString ChooseTableFile(const QString& title, const QString& folder,
                          const QString& suggestedName, bool forSaving) override;

  // FirstStartDialog; the find taken is checked as the open-file
  // dialog's choice is.
  FirstStartChoice ShowFirstStart(const FirstStartPage& page) override;

  // QFileDialog (not the native one) for an existing file: text files
  // (*.txt whatever the letter case) or all files.
  QString ChooseNameFile(const QString& title, const QString& folder) override;

  // A dialog with the question, the lines in a read-only text box and a
  // QDialogButtonBox: OK and Cancel (Escape and closing answer Cancel), or
  // Close.
  bool ShowReport(const QString& title, const QString& question, const QStringList& lines,
                  bool canGoOn) override;

  // QInputDialog with the entries in a list.
  int PickFromList(const QString& title, const QString& label, const QStringList& entries,
                   int current) override;

  // QMessageBox with the warning icon, the lines as its details shown at
  // once, and the buttons "上書きする", "枠を読み込み直す" and "やめる"
  // (default; Escape and closing answer it).
  ChangedSlotAnswer AskChangedSlot(const QString& title, const QString& text,
                                   const QStringList& lines) override;

  // A dialog "lstHistory": two option buttons (the shown slot, all slots)
  // over a list of the entries, and the buttons "この時点に戻す" (enabled
  // once an entry is chosen) and "閉じる".
  std::optional<HistoryChoice> ShowHistory(const QString& title,
                                           const QStringList& shownSlotEntries,
                                           const QStringList& allEntries) override;

 private:
  QPointer<QWidget> owner_;
};

}  // namespace karuvel
