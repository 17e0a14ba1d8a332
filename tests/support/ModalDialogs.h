#pragma once
// Acting on a real modal dialog from inside its own event loop.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace karuvel::testing {

// Runs `act` on the modal dialog of type W once it is up.
template <class W>
void WhenShown(std::function<void(W*)> act) {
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
}

}  // namespace karuvel::testing
