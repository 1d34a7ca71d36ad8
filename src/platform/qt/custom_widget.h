// SPDX-License-Identifier: MIT
#pragma once
#include <QShortcut>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/custom_control.h"
#include "platform/qt/qt_drawing_surface.h"

namespace lintrel::qt {

// A control that the program draws itself: the widget shows its surface's kept image and turns
// its mouse, focus, key and timer events into the control's events.
class CustomWidget : public QWidget, public CustomControlHost {
  Q_OBJECT

 public:
  CustomWidget(QWidget* parent, int twipsPerPixelX, int twipsPerPixelY);

  DrawingSurface& Surface() override { return surface_; }
  void SetEvents(CustomControlEvents* events) override { events_ = events; }
  void SetAccessKey(const std::string& key) override;
  void SetFocus() override { setFocus(Qt::OtherFocusReason); }
  void StartTimer(int intervalMs) override;
  bool PointerOverControl() override;

  // A new place, and at a new size a new image, which the control then hears of.
  void Place(const QRect& place);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  template <typename Handler>
  void Raise(const char* what, Handler&& handler);
  void AccessKeyPressed();
  void MouseMove(QPointF at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

  const int twipsPerPixelX_, twipsPerPixelY_;
  QtDrawingSurface surface_;
  CustomControlEvents* events_ = nullptr;
  QString accessKey_;
  // Alt and the key, anywhere in the window.
  std::unique_ptr<QShortcut> shortcut_;
  QTimer timer_;
};

}  // namespace lintrel::qt
