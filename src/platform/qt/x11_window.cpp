// SPDX-License-Identifier: MIT
#include "platform/qt/x11_window.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace lintrel::qt {

namespace {

constexpr uint32_t kNetWmStateAdd = 1;
constexpr uint32_t kSourceApplication = 1;
// WM_SIZE_HINTS: 18 words; flags first, the window's gravity last (ICCCM 4.1.2.3).
constexpr uint32_t kSizeHintsWords = 18, kGravityWord = 17, kGravityGiven = 1u << 9;
constexpr uint32_t kGravityNorthWest = 1, kGravityStatic = 10;

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> Own(Reply* reply) {
  return ReplyPtr<Reply>(reply, &std::free);
}

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const auto cookie =
      xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
  const auto reply = Own(xcb_intern_atom_reply(connection, cookie, nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Up to count 32-bit words of a window's property; fewer when it holds fewer or none.
std::vector<uint32_t> Words(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                            xcb_atom_t type, uint32_t count) {
  const auto cookie = xcb_get_property(connection, 0, window, property, type, 0, count);
  const auto reply = Own(xcb_get_property_reply(connection, cookie, nullptr));
  if (!reply || reply->format != 32) return {};
  const auto* words = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  return std::vector<uint32_t>(words, words + xcb_get_property_value_length(reply.get()) / 4);
}

int Device(int logical, qreal ratio) { return static_cast<int>(std::lround(logical * ratio)); }
int Logical(int device, qreal ratio) { return static_cast<int>(std::lround(device / ratio)); }

}  // namespace

std::optional<X11Frame> FrameOnX11(QWindow& window) {
  xcb_connection_t* connection = Connection();
  if (!connection) return std::nullopt;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const auto geometry =
      Own(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
  if (!geometry) return std::nullopt;
  const auto place = Own(xcb_translate_coordinates_reply(
      connection, xcb_translate_coordinates(connection, id, geometry->root, 0, 0), nullptr));
  if (!place) return std::nullopt;
  // left, right, top, bottom; none while no window manager frames the window
  std::vector<uint32_t> extents =
      Words(connection, id, Atom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 4);
  extents.resize(4, 0);

  const qreal ratio = window.devicePixelRatio();
  const QMargins margins(
      Logical(static_cast<int>(extents[0]), ratio), Logical(static_cast<int>(extents[2]), ratio),
      Logical(static_cast<int>(extents[1]), ratio), Logical(static_cast<int>(extents[3]), ratio));
  const QRect client(Logical(place->dst_x, ratio), Logical(place->dst_y, ratio),
                     Logical(geometry->width, ratio), Logical(geometry->height, ratio));
  return X11Frame{client.marginsAdded(margins), margins};
}

bool MoveFrameOnX11(QWindow& window, QPoint frameTopLeft, QMargins margins) {
  xcb_connection_t* connection = Connection();
  if (!connection) return false;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const std::vector<uint32_t> hints =
      Words(connection, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, kSizeHintsWords);
  const uint32_t gravity = hints.size() == kSizeHintsWords && (hints[0] & kGravityGiven)
                               ? hints[kGravityWord]
                               : kGravityNorthWest;
  QPoint asked = frameTopLeft;
  if (gravity == kGravityStatic)
    asked += QPoint(margins.left(), margins.top());
  else if (gravity != kGravityNorthWest)
    return false;

  const qreal ratio = window.devicePixelRatio();
  const int32_t values[] = {Device(asked.x(), ratio), Device(asked.y(), ratio)};
  xcb_configure_window(connection, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
  xcb_flush(connection);
  return true;
}

bool KeepAboveOnX11(QWindow& window, bool mapped) {
  xcb_connection_t* connection = Connection();
  if (!connection) return false;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
  const xcb_atom_t above = Atom(connection, "_NET_WM_STATE_ABOVE");
  if (state == XCB_ATOM_NONE || above == XCB_ATOM_NONE) return false;

  if (mapped) {
    const auto geometry =
        Own(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    if (!geometry) return false;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = state;
    request.data.data32[0] = kNetWmStateAdd;
    request.data.data32[1] = above;
    request.data.data32[3] = kSourceApplication;
    xcb_send_event(connection, 0, geometry->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
  } else {
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &above);
  }
  xcb_flush(connection);
  return true;
}

}  // namespace lintrel::qt
