// SPDX-License-Identifier: MIT
#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/qt/x11_window.h"
#include "platform/ui.h"

namespace lintrel::qt {

// The top-level widget of a form: its client area. It turns the window's own events into the
// form's handlers.
class QtFormWidget : public QWidget {
  Q_OBJECT

 public:
  QtFormWidget(FormEvents& events, int twipsPerPixelX, int twipsPerPixelY);

  // Shows the window and returns once it is on the screen, framed by the window manager, as
  // Windows' ShowWindow does: a move right after it must already see the frame where the window
  // manager put it, or the window would stay there. A window shown before comes back where it
  // stood.
  void ShowOnScreen();
  void HideKeepingPlace();
  // Above ordinary windows for good, whether shown or hidden.
  void KeepAbove();
  // Places the outer frame's top-left corner, shown or hidden.
  void MoveFrame(QPoint topLeft);
  // The outer frame: where it stands, or, while hidden, where it stood or was moved to since.
  QRect Frame();

  // The form's own idea of its state. X11 reports a hidden (withdrawn) window as no longer
  // minimised, but a form hidden after a minimise is still minimised until it is restored.
  bool Minimised() const { return minimised_; }
  void SetMinimised(bool minimised);

  void DeliverMouseMove(int button, int shift, float x, float y);

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  // Reaches the window from its labels and pictures too, which take no context menu of their
  // own and pass it on.
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Escape, on the window or passed on by a control that does not take it.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  X11Frame FrameNow();
  void ApplyState();

  FormEvents& events_;
  int twipsPerPixelX_, twipsPerPixelY_;
  bool minimised_ = false;
  bool settingState_ = false;  // while ApplyState changes the state
  // Where the frame stood when the window was hidden, or was moved to since.
  std::optional<X11Frame> hiddenFrame_;
  // The place the program last gave the frame.
  std::optional<QPoint> placed_;
  bool keptAbove_ = false;
};

// A check box whose greyed state is set only by the program: a click toggles between checked
// and unchecked, and turns a greyed box checked.
class FormCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  using QCheckBox::QCheckBox;

 protected:
  void nextCheckState() override;
};

// A drop-down list whose list (a popup window with an item view and its delegate) is made when
// it first drops down, in the box's font then. QComboBox makes it as soon as its font is set, to
// hand the font on, and the code and memory of a view no one may ever open stay in the program.
class FormComboBox : public QComboBox {
  Q_OBJECT

 public:
  using QComboBox::QComboBox;

 protected:
  void changeEvent(QEvent* event) override;
};

}  // namespace lintrel::qt
