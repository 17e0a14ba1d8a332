#pragma once
// The modal things the program shows: message boxes and the open-file dialog.
// The real implementation (platform/widgets) uses Qt; tests pass a scripted one.

#include <QString>
#include <QStringList>

namespace karuvel {

// Where the open-file dialog starts and what its side bar offers.
struct OpenFilePlaces {
  QString startFolder;   // empty: the toolkit's choice
  QString selectedFile;  // the name of a file in startFolder selected at first
  QStringList sideBar;   // folders, in order; empty: the toolkit's own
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
};

}  // namespace karuvel
