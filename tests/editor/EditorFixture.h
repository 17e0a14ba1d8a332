// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real main window with the officer editor wired to it, shown and active
// so that focus and key events behave as for the user.

#include "app/frmMain.h"
#include "config/NameList.h"
#include "editor/MessageLog.h"
#include "editor/OfficerEditor.h"
#include "datafile/FileFormat.h"
#include "state/FailureState.h"
#include "widgets/ListBox.h"
#include "widgets/TextBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <utility>
#include <vector>

namespace karuvel::testing {

class EditorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  // Runs the work that waits for the event loop (the select-all after a click).
  static void Settle() { QCoreApplication::processEvents(); }

  // Gives `widget` the focus as the program does.
  void FocusOn(QWidget* widget) {
    widget->setFocus(Qt::OtherFocusReason);
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), widget);
  }

  // Moves the focus away from the editor's boxes, to the officer list.
  void FocusElsewhere() { FocusOn(window.lstBusyo); }

  // A few entries of the reference list: game officers and new officer 1.
  void FillReferenceList() {
    for (const auto& [number, name] : kEntries)
      window.lstB_No->addEntry(ReferenceEntry(number, name));
  }
  static inline const std::vector<std::pair<int32_t, QString>> kEntries = {
      {0, QStringLiteral("青木")},       {1, QStringLiteral("石川")},
      {5, QStringLiteral("長谷川浩二")}, {12, QStringLiteral("前田")},
      {77, QStringLiteral("藤井")},      {799, QStringLiteral("岡本")},
      {850, QStringLiteral("山田太郎")}, {851, QStringLiteral("佐藤一郎")},
  };
  int RowOf(int32_t number) const {
    for (size_t i = 0; i < kEntries.size(); ++i) {
      if (kEntries[i].first == number) return int(i);
    }
    return -1;
  }

  // What the editor is handed of the program's state.
  struct EditorState {
    RecordBytes RecordBuffer{};
    FailureState Failures;
    QStringList PendingNotices;
  };

  frmMain window;
  EditorState state;
  MessageLog log{*window.lstMsg, state.Failures, state.PendingNotices};
  OfficerEditor editor{window, state.RecordBuffer, state.Failures, log};
};

}  // namespace karuvel::testing
