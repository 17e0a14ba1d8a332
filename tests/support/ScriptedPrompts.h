// SPDX-License-Identifier: GPL-3.0-or-later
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
    QString kind;  // "error", "question", "open", "table-file", "report", "pick", "name-file",
                   // "changed" or "history"
    QString title;
    QString text;  // the message; "open": the filter; "table-file": the suggested name;
                   // "report": the question; "pick": the label; "name-file": the folder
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

  // Answers for the table's dialogs, used in order; when they run out, the
  // file dialog is cancelled, a report is not gone on with and no entry is
  // picked.
  std::deque<QString> tableFileAnswers;
  std::deque<bool> reportAnswers;
  std::deque<int> pickAnswers;
  // What the table's dialogs were given, last first at the back.
  struct TableFileAsked {
    QString folder;
    QString suggestedName;
    bool forSaving = false;
  };
  QList<TableFileAsked> tableFilesAsked;
  QList<QStringList> reports;  // the lines of each report
  QList<QStringList> pickLists;
  QList<int> pickCurrents;

  QString ChooseTableFile(const QString& title, const QString& folder,
                          const QString& suggestedName, bool forSaving) override {
    shown.append({QStringLiteral("table-file"), title, suggestedName, {}});
    tableFilesAsked.append({folder, suggestedName, forSaving});
    return Next(tableFileAnswers, QString());
  }
  bool ShowReport(const QString& title, const QString& question, const QStringList& lines,
                  bool canGoOn) override {
    shown.append({QStringLiteral("report"), title, question, {}});
    reports.append(lines);
    return canGoOn && Next(reportAnswers, false);
  }
  int PickFromList(const QString& title, const QString& label, const QStringList& entries,
                   int current) override {
    shown.append({QStringLiteral("pick"), title, label, {}});
    pickLists.append(entries);
    pickCurrents.append(current);
    return Next(pickAnswers, -1);
  }

  // Answers for the name file's dialog, used in order; cancelled when they
  // run out.
  std::deque<QString> nameFileAnswers;
  QString ChooseNameFile(const QString& title, const QString& folder) override {
    shown.append({QStringLiteral("name-file"), title, folder, {}});
    return Next(nameFileAnswers, QString());
  }

  // Answers to a slot changed on disk (none left: cancel), and the
  // history's choices (none left: closed).
  std::deque<ChangedSlotAnswer> changedSlotAnswers;
  std::deque<std::optional<HistoryChoice>> historyAnswers;
  QList<QStringList> changedSlotLines;
  QList<QStringList> historyLists;  // the shown slot's entries, then all, for each time

  ChangedSlotAnswer AskChangedSlot(const QString& title, const QString& text,
                                   const QStringList& lines) override {
    shown.append({QStringLiteral("changed"), title, text, {}});
    changedSlotLines.append(lines);
    return Next(changedSlotAnswers, ChangedSlotAnswer::Cancel);
  }
  std::optional<HistoryChoice> ShowHistory(const QString& title, const QStringList& shownSlot,
                                           const QStringList& all) override {
    shown.append({QStringLiteral("history"), title, {}, {}});
    historyLists.append(shownSlot);
    historyLists.append(all);
    return Next(historyAnswers, std::optional<HistoryChoice>());
  }

  template <class T>
  static T Next(std::deque<T>& answers, T otherwise) {
    if (answers.empty()) return otherwise;
    T answer = answers.front();
    answers.pop_front();
    return answer;
  }

  int count(const QString& kind) const {
    int n = 0;
    for (const Shown& s : shown) n += s.kind == kind ? 1 : 0;
    return n;
  }
};

}  // namespace karuvel::testing
