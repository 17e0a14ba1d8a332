// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The modal things the program shows: message boxes, the file dialogs, the
// report before a table is written and the list a slot is picked from.
// The real implementation (platform/widgets) uses Qt; tests pass a scripted one.

#include <QString>
#include <QStringList>
#include <optional>

namespace karuvel {

// Where the open-file dialog starts and what its side bar offers.
struct OpenFilePlaces {
  QString startFolder;   // empty: the toolkit's choice
  QString selectedFile;  // the name of a file in startFolder selected at first
  QStringList sideBar;   // folders, in order; empty: the toolkit's own
};

// The title of the program's own boxes: at start-up and for every problem
// that is not a command's.
inline const QString kProgramBoxTitle = QStringLiteral("Karuvels11");

// The first start's page: the data files the search found and the name
// file's state, so that one choice starts the editor.
struct FirstStartPage {
  QString title;
  QString heading;        // what is asked, above the finds
  QStringList findLines;  // one line per find, best first
  QStringList findPaths;  // their paths, in the same order
  // For "他の場所から選ぶ...": the open-file dialog as ShowOpenFileDialog takes it.
  QString openTitle;
  QString filterDescription;
  QString fileName;
  OpenFilePlaces places;
  // The name file's line; with `nameFileMissing` the page offers to choose
  // one ("選ぶ...", opening ChooseNameFile in `nameFileFolder`) or to go on
  // without names ("名前なしで続ける").
  bool showsNameFile = false;
  bool nameFileMissing = false;
  QString nameFileText;
  QString nameFileFolder;
};

struct FirstStartChoice {
  QString dataFile;            // the chosen data file's path; empty: cancelled
  QString nameFile;            // a name file to adopt; empty: none
  bool nameFileShown = false;  // the page showed the name file's state
};

// The answers to a slot that changed on disk since it was read.
enum class ChangedSlotAnswer { Overwrite, Reload, Cancel };

// What the player chose in the history: an entry of the shown slot's list
// or of the list of all slots.
struct HistoryChoice {
  bool allSlots = false;
  int index = -1;
};

class UserPrompts {
 public:
  virtual ~UserPrompts() = default;

  // Error (stop) icon, one OK button.
  virtual void ShowErrorBox(const QString& title, const QString& text) = 0;

  // Exclamation icon, Yes and No with Yes the default. True for Yes.
  virtual bool AskYesNo(const QString& title, const QString& text) = 0;

  // Modal open-file dialog listing only files whose name equals `fileName`,
  // letter case ignored. Returns the chosen file's full path, or an empty
  // text when the user cancels. `places` says where it opens.
  virtual QString ShowOpenFileDialog(const QString& title, const QString& filterDescription,
                                     const QString& fileName,
                                     const OpenFilePlaces& places = {}) = 0;

  // Modal file dialog for a table file (*.csv) that opens in `folder`: an
  // existing file to read, or (forSaving) a name to write, `suggestedName`
  // filled in and a question before an existing file is replaced. Returns
  // the chosen path, or an empty text when the user cancels.
  virtual QString ChooseTableFile(const QString& title, const QString& folder,
                                  const QString& suggestedName, bool forSaving) = 0;

  // A report to read before anything happens: `question` above `lines` in a
  // box that scrolls. With `canGoOn` an OK button (true) and a Cancel button;
  // without, one Close button (false).
  virtual bool ShowReport(const QString& title, const QString& question,
                          const QStringList& lines, bool canGoOn) = 0;

  // The first start's page. The default is the open-file dialog alone.
  virtual FirstStartChoice ShowFirstStart(const FirstStartPage& page) {
    return {ShowOpenFileDialog(page.openTitle, page.filterDescription, page.fileName, page.places),
            {},
            false};
  }

  // A file dialog for a text file of names (any name) opening in `folder`;
  // the chosen path, or an empty text when the user cancels. Without a
  // dialog of its own, nothing is chosen.
  virtual QString ChooseNameFile(const QString& title, const QString& folder) {
    (void)title;
    (void)folder;
    return {};
  }

  // A list to pick one entry from, `current` selected at first. The chosen
  // index, or -1 when the user cancels.
  virtual int PickFromList(const QString& title, const QString& label,
                           const QStringList& entries, int current) = 0;

  // Warning icon: `text` above `lines` (the fields that differ), with the
  // buttons overwrite, reload the slot and cancel; cancel is the default
  // and the answer to Escape. Without a dialog of its own: Cancel.
  virtual ChangedSlotAnswer AskChangedSlot(const QString& title, const QString& text,
                                           const QStringList& lines);

  // The history: the entries of the shown slot or of all slots (newest
  // first), a switch between the two lists and the button that takes the
  // file back to the chosen entry. The choice, or nothing when closed.
  // Without a dialog of its own: nothing.
  virtual std::optional<HistoryChoice> ShowHistory(const QString& title,
                                                   const QStringList& shownSlotEntries,
                                                   const QStringList& allEntries);
};

// The longest path an open-file dialog hands back: its Shift-JIS form must
// fit a buffer of this many bytes with the NUL that ends it (a character
// without a Shift-JIS form counts as two bytes).
inline constexpr int kOpenFilePathBufferSize = 250;

// The checks every answer of an open-file dialog passes: the chosen path
// (made absolute and clean) must name an existing file (a link to one
// counts) whose name equals `fileName` ignoring letter case, and its code
// page 932 length must fit kOpenFilePathBufferSize. Returns that path, or an
// empty text, as for a cancelled dialog; a path refused for its length also
// gets the text that tells the user why in `refusal`. A path with
// characters that have no Shift-JIS form is handed back: the caller decides
// what it can store.
QString CheckedOpenFilePath(const QString& chosen, const QString& fileName, QString* refusal);

}  // namespace karuvel
