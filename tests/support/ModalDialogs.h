// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Acting on a real modal dialog from inside its own event loop.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace karuvel::testing {

// Runs `act` on the modal dialog of type W once it is up. The watch it
// returns ends itself then; deleting it earlier stops waiting.
template <class W>
QTimer* WhenShown(std::function<void(W*)> act) {
  auto* poll = new QTimer;
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    if (auto* dialog = qobject_cast<W*>(QApplication::activeModalWidget())) {
      poll->stop();
      poll->deleteLater();
      act(dialog);
    }
  });
  poll->start();
  return poll;
}

}  // namespace karuvel::testing
