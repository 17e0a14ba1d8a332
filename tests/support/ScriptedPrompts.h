#pragma once
// A UserPrompts that answers from a script and records what it was asked.

#include "platform/UserPrompts.h"

#include <QString>
#include <QStringList>
#include <deque>

namespace karuvel::testing {

class ScriptedPrompts : public UserPrompts {
 public:
  struct Shown {
    QString kind;  // "error", "question" or "open"
    QString title;
    QString text;  // the message, or for "open" the filter description
    OpenFilePlaces places = {};  // for "open": where the dialog would open
  };

  // Answers used in order; when they run out, questions get No and the
  // open-file dialog is cancelled (an empty path).
  std::deque<bool> yesNoAnswers;
  std::deque<QString> openAnswers;
  QList<Shown> shown;

  void ShowErrorBox(const QString& title, const QString& text) override {
    shown.append({QStringLiteral("error"), title, text, {}});
  }
  bool AskYesNo(const QString& title, const QString& text) override {
    shown.append({QStringLiteral("question"), title, text, {}});
    if (yesNoAnswers.empty()) return false;
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
  }
  QString ShowOpenFileDialog(const QString& title, const QString& filterDescription,
                             const QString& fileName, const OpenFilePlaces& places = {}) override {
    Q_UNUSED(fileName);
    shown.append({QStringLiteral("open"), title, filterDescription, places});
    if (openAnswers.empty()) return QString();
    QString answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
  }

  int count(const QString& kind) const {
    int n = 0;
    for (const Shown& s : shown) n += s.kind == kind ? 1 : 0;
    return n;
  }
};

}  // namespace karuvel::testing
