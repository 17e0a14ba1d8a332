// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The first start's page: the data files the search found, the best one
// selected so that Enter takes it, "他の場所から選ぶ..." for the open-file
// dialog, and the name file's state with its two choices when it is missing.

#include "platform/UserPrompts.h"

#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace karuvel {

class FirstStartDialog : public QDialog {
  Q_OBJECT

 public:
  // `chooseElsewhere` opens the open-file dialog and `chooseNameFile` the
  // name file's; each gives a path or an empty text.
  FirstStartDialog(const FirstStartPage& page, std::function<QString()> chooseElsewhere,
                   std::function<QString()> chooseNameFile, QWidget* owner);

  // What was chosen once the dialog was accepted.
  FirstStartChoice choice() const;

 private:
  void chooseElsewhere();
  void chooseNameFile();

  FirstStartPage page_;
  std::function<QString()> chooseElsewhere_;
  std::function<QString()> chooseNameFile_;
  QListWidget* finds_ = nullptr;
  QRadioButton* withoutNames_ = nullptr;
  QRadioButton* withNameFile_ = nullptr;
  QString elsewhere_;
  QString nameFile_;
};

}  // namespace karuvel
