// SPDX-License-Identifier: MIT
#include "platform/qt/custom_widget.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/qt/handler_call.h"

namespace lintrel::qt {

namespace {

// Mouse buttons as bit sets: left 1, right 2, middle 4; shift keys: shift 1, control 2, alt 4.
int ButtonBits(Qt::MouseButtons buttons) {
  return (buttons & Qt::LeftButton ? kLeftButton : 0) |
         (buttons & Qt::RightButton ? kRightButton : 0) |
         (buttons & Qt::MiddleButton ? kMiddleButton : 0);
}

int ShiftBits(Qt::KeyboardModifiers modifiers) {
  return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
         (modifiers & Qt::AltModifier ? 4 : 0);
}

}  // namespace

CustomWidget::CustomWidget(QWidget* parent, int twipsPerPixelX, int twipsPerPixelY)
    : QWidget(parent),
      twipsPerPixelX_(twipsPerPixelX),
      twipsPerPixelY_(twipsPerPixelY),
      surface_(*this, twipsPerPixelX, twipsPerPixelY) {
  // In the tab order, but a click gives the focus only for the left button, which the press
  // handler does itself.
  setFocusPolicy(Qt::TabFocus);
  setMouseTracking(true);
  connect(&timer_, &QTimer::timeout, this,
          [this] { Raise("the control's timer", [&] { events_->OnTimer(); }); });
}

template <typename Handler>
void CustomWidget::Raise(const char* what, Handler&& handler) {
  if (events_) CallHandler(what, std::forward<Handler>(handler));
}

void CustomWidget::Place(const QRect& place) {
  const bool resized = place.size() != size();
  setGeometry(place);
  if (resized) Raise("the resize handler", [&] { events_->OnResize(); });
}

// Alt and the key anywhere in the window; the key alone reaches the control while it has the
// focus (keyPressEvent), as a dialog's push button takes it.
void CustomWidget::SetAccessKey(const std::string& key) {
  const QString wanted = QString::fromStdString(key);
  if (wanted == accessKey_) return;
  accessKey_ = wanted;
  shortcut_.reset();
  if (accessKey_.isEmpty()) return;
  shortcut_ = std::make_unique<QShortcut>(
      QKeySequence(QStringLiteral("Alt+") + accessKey_.toUpper()), this);
  shortcut_->setContext(Qt::WindowShortcut);
  connect(shortcut_.get(), &QShortcut::activated, this, [this] { AccessKeyPressed(); });
}

void CustomWidget::AccessKeyPressed() {
  setFocus(Qt::ShortcutFocusReason);
  Raise("the access-key handler", [&] { events_->OnAccessKey(); });
}

void CustomWidget::StartTimer(int intervalMs) { timer_.start(intervalMs); }

bool CustomWidget::PointerOverControl() {
  return QApplication::widgetAt(QCursor::pos()) == this;
}

void CustomWidget::paintEvent(QPaintEvent* /*event*/) { surface_.Paint(*this); }

void CustomWidget::mouseMoveEvent(QMouseEvent* event) {
  MouseMove(event->position(), event->buttons(), event->modifiers());
}

// Qt tells of a pointer that came onto the control only as an enter when it came in one step:
// that is a move over the control as well.
void CustomWidget::enterEvent(QEnterEvent* event) {
  MouseMove(event->position(), QApplication::mouseButtons(), QApplication::keyboardModifiers());
}

void CustomWidget::MouseMove(QPointF at, Qt::MouseButtons buttons,
                             Qt::KeyboardModifiers modifiers) {
  Raise("the mouse-move handler", [&] {
    events_->OnMouseMove(ButtonBits(buttons), ShiftBits(modifiers),
                         static_cast<float>(at.x() * twipsPerPixelX_),
                         static_cast<float>(at.y() * twipsPerPixelY_));
  });
}

// Qt keeps sending the mouse to the widget it was pressed on until the last button is released,
// also off the widget.
void CustomWidget::mousePressEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  const int button = ButtonBits(event->button());
  Raise("the mouse-down handler", [&] {
    events_->OnMouseDown(button, ShiftBits(event->modifiers()),
                         static_cast<float>(at.x() * twipsPerPixelX_),
                         static_cast<float>(at.y() * twipsPerPixelY_));
  });
  if (button == kLeftButton) setFocus(Qt::MouseFocusReason);
}

void CustomWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  Raise("the mouse-up handler", [&] {
    events_->OnMouseUp(ButtonBits(event->button()), ShiftBits(event->modifiers()),
                       static_cast<float>(at.x() * twipsPerPixelX_),
                       static_cast<float>(at.y() * twipsPerPixelY_));
  });
}

void CustomWidget::focusInEvent(QFocusEvent* /*event*/) {
  Raise("the got-focus handler", [&] { events_->OnGotFocus(); });
}

void CustomWidget::focusOutEvent(QFocusEvent* /*event*/) {
  Raise("the lost-focus handler", [&] { events_->OnLostFocus(); });
}

// Return and Space as a push button takes them; every other key passes on to the window
// (Escape among them).
void CustomWidget::keyPressEvent(QKeyEvent* event) {
  const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (plain && !accessKey_.isEmpty() &&
      event->text().compare(accessKey_, Qt::CaseInsensitive) == 0) {
    AccessKeyPressed();
    return;
  }
  const int key = event->key();
  const int code = key == Qt::Key_Return || key == Qt::Key_Enter ? kKeyReturn
                   : key == Qt::Key_Space                        ? kKeySpace
                                                                 : 0;
  if (plain && code != 0) {
    if (!event->isAutoRepeat()) Raise("the key-down handler", [&] { events_->OnKeyDown(code); });
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace lintrel::qt
