// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real main window and its controller on the demo folder in a temporary
// folder: San11.ini, the name file and data/MakeData.s11.

#include "ManualTicks.h"
#include "QtTestApp.h"
#include "ScriptedPrompts.h"
#include "app/MainController.h"
#include "app/frmMain.h"
#include "demodata/DemoData.h"
#include "widgets/ListBox.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

namespace karuvel::testing {

class ControllerFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQApplication(); }

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QString error;
    ASSERT_TRUE(demo::LayOutDemo(dir.path(), &error)) << error.toStdString();
    state.ProgramFolder = dir.path();
    dataPath = QDir(dir.path()).filePath(QStringLiteral("data/MakeData.s11"));
  }

  MainController::StartupResult Start(UserPrompts* with = nullptr) {
    controller.reset();  // it refers to the window
    form = std::make_unique<frmMain>();
    controller = std::make_unique<MainController>(*form, state, with ? *with : prompts, ticks);
    return controller->Form_Load();
  }

  void StartAndShow() {
    ASSERT_TRUE(Start().ok);
    form->show();
    QApplication::setActiveWindow(form.get());
    // Where no window manager hands out the focus (Xvfb), the window takes it.
    form->windowHandle()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }

  QStringList LogLines() const {
    QStringList lines;
    for (int i = 0; i < form->lstMsg->count(); ++i) lines.append(form->lstMsg->entryText(i));
    return lines;
  }

  int LinesStartingWith(const QString& start) const {
    int n = 0;
    for (const QString& line : LogLines()) n += line.startsWith(start) ? 1 : 0;
    return n;
  }

  QString InDir(const QString& relative) const { return QDir(dir.path()).filePath(relative); }

  QTemporaryDir dir;
  QString dataPath;
  ProgramState state;
  ScriptedPrompts prompts;
  ManualTicks ticks;
  std::unique_ptr<frmMain> form;
  std::unique_ptr<MainController> controller;
};

}  // namespace karuvel::testing
