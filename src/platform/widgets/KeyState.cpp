// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/KeyState.h"

#include <QGuiApplication>

#ifdef KARUVEL_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <cstdlib>
#endif

namespace karuvel {

// Fetches the X server's whole key map in one blocking round trip and picks out the key's bit; a
// build without xcb, a missing connection or a failed query gives nullopt.
std::optional<bool> IsKeyDown(quint32 nativeScanCode) {
#ifdef KARUVEL_HAVE_XCB
  auto* x11 = qGuiApp == nullptr ? nullptr : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return std::nullopt;
  // X keycodes run from 8 to 255: one bit each in 32 bytes.
  if (nativeScanCode < 8 || nativeScanCode > 255) return std::nullopt;
  xcb_connection_t* connection = x11->connection();
  xcb_query_keymap_reply_t* reply =
      xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
  if (reply == nullptr) return std::nullopt;
  // Keycode 38 is bit 6 of byte 4, since 38 / 8 is 4 and 38 % 8 is 6.
  const bool down = (reply->keys[nativeScanCode / 8] >> (nativeScanCode % 8)) & 1;
  std::free(reply);
  return down;
#else
  Q_UNUSED(nativeScanCode);
  return std::nullopt;
#endif
}

}  // namespace karuvel
