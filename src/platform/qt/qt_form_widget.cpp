// SPDX-License-Identifier: MIT
#include "platform/qt/qt_form_widget.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include "platform/qt/handler_call.h"
#include "platform/qt/platform_choice.h"

namespace lintrel::qt {

namespace {

// A window manager frames and maps a new window within milliseconds; the limit only keeps a
// stuck one from hanging the program.
constexpr int kShowWaitMs = 2000;

// The mouse buttons and shift keys of a mouse event, as bit sets: left 1, right 2, middle 4;
// shift 1, control 2, alt 4.
int ButtonBits(Qt::MouseButtons buttons) {
  return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
         (buttons & Qt::MiddleButton ? 4 : 0);
}

int ShiftBits(Qt::KeyboardModifiers modifiers) {
  return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
         (modifiers & Qt::AltModifier ? 4 : 0);
}

}  // namespace

QtFormWidget::QtFormWidget(FormEvents& events, int twipsPerPixelX, int twipsPerPixelY)
    : events_(events), twipsPerPixelX_(twipsPerPixelX), twipsPerPixelY_(twipsPerPixelY) {
  setMouseTracking(true);
}

void QtFormWidget::ShowOnScreen() {
  if (isVisible()) return;
  // The window manager forgot the window when it was hidden: tell it the place and the state
  // again, or it places the window anew.
  if (hiddenFrame_)
    MoveFrameOnX11(*windowHandle(), hiddenFrame_->frame.topLeft(), hiddenFrame_->margins);
  if (keptAbove_) KeepAboveOnX11(*windowHandle(), false);
  show();
  // What arrives meanwhile is handled, as DoEvents does; a handler may hide the window again.
  QTimer wake;
  wake.start(10);
  QDeadlineTimer deadline(kShowWaitMs);
  while (isVisible() && !minimised_ && !windowHandle()->isExposed() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  if (!isVisible() || minimised_) return;
  // The window manager reports the frame's place before it maps the frame, but Qt may see the
  // exposure first: take in everything the display has sent up to now.
  QGuiApplication::sync();
  if (!hiddenFrame_) return;
  const QPoint place = hiddenFrame_->frame.topLeft();
  hiddenFrame_.reset();
  // A window manager that placed the window by its own rules is overruled.
  if (const auto shown = FrameOnX11(*windowHandle()); shown && shown->frame.topLeft() != place)
    MoveFrameOnX11(*windowHandle(), place, shown->margins);
}

// While the window is off the screen the display forgets its frame, and Windows does not: keep
// it.
void QtFormWidget::HideKeepingPlace() {
  if (isVisible()) hiddenFrame_ = FrameNow();
  hide();
}

void QtFormWidget::MoveFrame(QPoint topLeft) {
  placed_ = topLeft;
  if (hiddenFrame_) {
    hiddenFrame_->frame.moveTopLeft(topLeft);
    return;
  }
  // Before its first show Qt places a window well; once shown, the display's account counts.
  if (isVisible())
    if (const auto now = FrameOnX11(*windowHandle());
        now && MoveFrameOnX11(*windowHandle(), topLeft, now->margins))
      return;
  move(topLeft);
}

// Wayland tells no client where its window stands: the place last given stands for it, so that
// a save keeps the place the settings hold rather than one the program never learnt.
QRect QtFormWidget::Frame() {
  if (OnWayland()) return QRect(placed_.value_or(QPoint()), frameGeometry().size());
  if (hiddenFrame_) return hiddenFrame_->frame;
  return isVisible() ? FrameNow().frame : frameGeometry();
}

X11Frame QtFormWidget::FrameNow() {
  if (auto now = FrameOnX11(*windowHandle())) return *now;
  return X11Frame{frameGeometry(), QMargins(geometry().left() - frameGeometry().left(),
                                            geometry().top() - frameGeometry().top(),
                                            frameGeometry().right() - geometry().right(),
                                            frameGeometry().bottom() - geometry().bottom())};
}

// Wayland lets no client keep its window above others (the program said so at its start).
void QtFormWidget::KeepAbove() {
  keptAbove_ = true;
  if (OnWayland()) return;
  winId();  // the native window, made now if the window was never shown
  if (KeepAboveOnX11(*windowHandle(), isVisible())) return;
  windowHandle()->setFlags(windowHandle()->flags() | Qt::WindowStaysOnTopHint);
}

void QtFormWidget::SetMinimised(bool minimised) {
  minimised_ = minimised;
  if (!minimised) ApplyState();
  CallHandler("the resize handler", [&] { events_.OnResize(); });
  // The window manager hears of a minimise only when the handler left the window on the screen:
  // asked to minimise a window that is hidden right after, it may still carry the minimise out
  // when the window is shown again.
  if (minimised && isVisible()) ApplyState();
}

// The native window's state as the form sees it; the resize event it raises is the form's own.
void QtFormWidget::ApplyState() {
  settingState_ = true;
  setWindowState(minimised_ ? windowState() | Qt::WindowMinimized
                            : windowState() & ~Qt::WindowMinimized);
  settingState_ = false;
}

void QtFormWidget::DeliverMouseMove(int button, int shift, float x, float y) {
  CallHandler("the mouse-move handler", [&] { events_.OnMouseMove(button, shift, x, y); });
}

void QtFormWidget::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow())
    CallHandler("the activation handler", [&] { events_.OnActivate(); });
  if (event->type() != QEvent::WindowStateChange || settingState_ || !isVisible()) return;
  minimised_ = windowState() & Qt::WindowMinimized;
  CallHandler("the resize handler", [&] { events_.OnResize(); });
}

void QtFormWidget::closeEvent(QCloseEvent* event) {
  bool refused = false;
  CallHandler("the close-request handler",
              [&] { refused = events_.OnQueryUnload(kUnloadFormControlMenu); });
  if (refused) {
    event->ignore();
    return;
  }
  event->accept();
  // The owner hears it once Qt is done with the window, from the application rather than from
  // the window, so that it may destroy the form (and this widget) in its handler.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [window = QPointer<QtFormWidget>(this)] {
        if (window) CallHandler("the closed handler", [&] { window->events_.OnClosed(); });
      },
      Qt::QueuedConnection);
}

void QtFormWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  DeliverMouseMove(ButtonBits(event->buttons()), ShiftBits(event->modifiers()),
                   static_cast<float>(at.x() * twipsPerPixelX_),
                   static_cast<float>(at.y() * twipsPerPixelY_));
}

void QtFormWidget::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  CallHandler("the move handler", [&] { events_.OnMove(); });
}

void QtFormWidget::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  CallHandler("the context-menu handler", [&] { events_.OnContextMenu(); });
}

void QtFormWidget::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  if (!event->isAutoRepeat()) CallHandler("the Escape handler", [&] { events_.OnEscapeKey(); });
}

void FormCheckBox::nextCheckState() {
  setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void FormComboBox::changeEvent(QEvent* event) {
  // The box draws with the new font either way; a list made later takes the box's font then.
  if (event->type() == QEvent::FontChange && !findChild<QAbstractItemView*>()) {
    QWidget::changeEvent(event);
    updateGeometry();
    return;
  }
  QComboBox::changeEvent(event);
}

}  // namespace lintrel::qt
