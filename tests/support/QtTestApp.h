// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one application object of a widget test program, made on first use,
// on the event loop the program runs.

#include "platform/EventLoop.h"

#include <QApplication>

namespace karuvel::testing {

inline void EnsureQApplication() {
  if (QApplication::instance() != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  UseQtEventLoop();
  static int argc = 1;
  static char name[] = "karuvel_test";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

}  // namespace karuvel::testing
