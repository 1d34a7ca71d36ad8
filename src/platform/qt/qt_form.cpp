// SPDX-License-Identifier: MIT
#include "platform/qt/qt_form.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <stdexcept>

#include "platform/qt/qt_custom_control.h"
#include "platform/qt/form_label.h"
#include "platform/qt/handler_call.h"
#include "platform/qt/platform_choice.h"
#include "platform/qt/qt_pictures.h"
#include "platform/qt/qt_ui.h"

namespace lintrel::qt {

namespace {

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

int TwipsToPixels(int twips, int twipsPerPixel) {
  return static_cast<int>(std::lround(static_cast<double>(twips) / twipsPerPixel));
}

QColor ToQColor(Rgb colour) { return QColor(colour.red, colour.green, colour.blue); }

QFont ToQFont(const FontChoice& wanted) {
  QFont font(FromUtf8(wanted.face));
  if (wanted.points > 0) font.setPointSizeF(wanted.points);
  font.setBold(wanted.bold);
  return font;
}

// Gives a widget the layout's colours in the palette roles its style paints them with.
void SetColours(QWidget& widget, const ControlLayout& control,
                std::initializer_list<QPalette::ColorRole> foreRoles,
                std::initializer_list<QPalette::ColorRole> backRoles) {
  QPalette palette = widget.palette();
  if (control.foreColour)
    for (QPalette::ColorRole role : foreRoles)
      palette.setColor(role, ToQColor(*control.foreColour));
  if (control.backColour)
    for (QPalette::ColorRole role : backRoles)
      palette.setColor(role, ToQColor(*control.backColour));
  widget.setPalette(palette);
}

// A name the layout lacks is a fault of the program: a debug build stops on it with the name, a
// release build leaves the call undone.
void Misnamed([[maybe_unused]] const char* what, [[maybe_unused]] const std::string& name) {
#ifndef NDEBUG
  qFatal("lintrel: the form has no %s named %s", what, name.c_str());
#endif
}

Qt::Alignment ToQtAlignment(TextAlign align) {
  switch (align) {
    case TextAlign::Left:
      return Qt::AlignLeft;
    case TextAlign::Right:
      return Qt::AlignRight;
    case TextAlign::Centre:
      return Qt::AlignHCenter;
  }
  return Qt::AlignLeft;
}

// Controls drawn by the form itself (labels, pictures) lie below the ones with a window of their
// own, whatever their order in the table: the classic look the layouts were made for.
bool HasOwnWindow(ControlKind kind) {
  return kind == ControlKind::DropDownList || kind == ControlKind::CheckBox ||
         kind == ControlKind::Button || kind == ControlKind::Custom;
}

}  // namespace

QtForm::QtForm(QtUi& ui, const FormLayout& layout, FormEvents& events)
    : ui_(ui),
      events_(events),
      twipsPerPixelX_(ui.TwipsPerPixelX()),
      twipsPerPixelY_(ui.TwipsPerPixelY()),
      window_(std::make_unique<QtFormWidget>(events, twipsPerPixelX_, twipsPerPixelY_)) {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (layout.minButton) flags |= Qt::WindowMinimizeButtonHint;
  if (layout.maxButton) flags |= Qt::WindowMaximizeButtonHint;
  window_->setWindowFlags(flags);
  window_->setWindowTitle(FromUtf8(layout.caption));
  window_->setWindowIcon(ui.ProgramIcon());
  if (layout.backColour) {
    QPalette palette = window_->palette();
    palette.setColor(QPalette::Window, ToQColor(*layout.backColour));
    window_->setPalette(palette);
    window_->setAutoFillBackground(true);
  }
  window_->setFixedSize(PixelRect(0, 0, layout.clientWidth, layout.clientHeight).size());

  for (const ControlLayout& control : layout.controls) AddControl(control);
  for (const ControlLayout& control : layout.controls) {
    QWidget* widget = controls_.at(control.name);
    if (HasOwnWindow(control.kind)) widget->raise();
    if (control.kind == ControlKind::Image) widget->lower();
  }

  for (const TimerLayout& timerLayout : layout.timers) {
    auto* timer = new QTimer(window_.get());
    // A coarse timer may wake up to 5 % late, 50 ms of a second: a timer set for the turn of a
    // second must keep to the millisecond.
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(timerLayout.intervalMs);
    QObject::connect(timer, &QTimer::timeout, window_.get(), [this, name = timerLayout.name] {
      CallHandler("the timer handler", [&] { events_.OnTimer(name); });
    });
    timers_[timerLayout.name] = timer;
  }

  for (const MenuLayout& menuLayout : layout.menus) {
    const MenuLayout& kept = menus_[menuLayout.name].layout = menuLayout;
    if (!trayMenu_) trayMenu_ = &kept;
  }

  if (layout.centred) {
    QRect place = window_->geometry();
    place.moveCenter(window_->screen()->availableGeometry().center());
    window_->move(place.topLeft());
  }
}

QtForm::~QtForm() { ui_.Forget(this); }

void QtForm::AddControl(const ControlLayout& control) {
  QWidget* widget = nullptr;
  switch (control.kind) {
    case ControlKind::Label: {
      auto* label =
          new FormLabel(window_.get(), [this, name = control.name] { events_.OnClick(name); });
      label->SetText(control.caption);
      label->SetAlignment(ToQtAlignment(control.align));
      const int inset = TwipsToPixels(control.textInset, twipsPerPixelX_);
      label->setContentsMargins(inset, 0, inset, 0);
      // Without a background of its own, what lies behind shows through around the text.
      label->setAutoFillBackground(control.backStyle == BackStyle::Opaque);
      SetColours(*label, control, {QPalette::WindowText}, {QPalette::Window});
      widget = label;
      break;
    }
    case ControlKind::DropDownList: {
      auto* list = new FormComboBox(window_.get());
      list->setEditable(false);
      // The user's choice only: a choice the program makes is no click.
      QObject::connect(list, &QComboBox::activated, window_.get(), [this, name = control.name] {
        CallHandler("the click handler", [&] { events_.OnClick(name); });
      });
      SetColours(*list, control, {QPalette::ButtonText, QPalette::Text, QPalette::WindowText},
                 {QPalette::Button, QPalette::Base, QPalette::Window});
      widget = list;
      break;
    }
    case ControlKind::CheckBox: {
      auto* box = new FormCheckBox(window_.get());
      box->setAutoFillBackground(true);
      QObject::connect(box, &QCheckBox::clicked, window_.get(), [this, name = control.name] {
        CallHandler("the click handler", [&] { events_.OnClick(name); });
      });
      SetColours(*box, control, {QPalette::WindowText}, {QPalette::Window});
      widget = box;
      break;
    }
    case ControlKind::Button: {
      auto* button = new QPushButton(FromUtf8(control.caption), window_.get());
      SetColours(*button, control, {QPalette::ButtonText}, {QPalette::Button});
      QObject::connect(button, &QPushButton::clicked, window_.get(), [this, name = control.name] {
        CallHandler("the click handler", [&] { events_.OnClick(name); });
      });
      widget = button;
      break;
    }
    case ControlKind::Image:
      widget = new PictureBox(window_.get());
      break;
    case ControlKind::Custom:
      widget = new QtCustomControl(window_.get(), twipsPerPixelX_, twipsPerPixelY_);
      break;
  }
  widget->setObjectName(FromUtf8(control.name));
  widget->setFont(ToQFont(control.font));
  Place(*widget, PixelRect(control.left, control.top, control.width, control.height));
  controlNames_.push_back(control.name);
  controls_[control.name] = widget;
}

// A label's size is the layout's alone, fixed, so that a new text asks the window for no layout
// (the labels' size hints serve nothing here).
void QtForm::Place(QWidget& widget, const QRect& place) {
  if (qobject_cast<FormLabel*>(&widget)) widget.setFixedSize(place.size());
  widget.setGeometry(place);
}

QRect QtForm::PixelRect(int left, int top, int width, int height) const {
  return QRect(TwipsToPixels(left, twipsPerPixelX_), TwipsToPixels(top, twipsPerPixelY_),
               TwipsToPixels(width, twipsPerPixelX_), TwipsToPixels(height, twipsPerPixelY_));
}

QWidget* QtForm::Control(const std::string& name) const {
  const auto found = controls_.find(name);
  if (found != controls_.end()) return found->second;
  Misnamed("control", name);
  return nullptr;
}

template <typename Widget>
Widget* QtForm::Find(const std::string& name) const {
  QWidget* control = Control(name);
  if (!control) return nullptr;
  auto* widget = qobject_cast<Widget*>(control);
  if (!widget) Misnamed("control of that kind", name);
  return widget;
}

WindowHandle QtForm::Handle() { return reinterpret_cast<WindowHandle>(window_.get()); }

void QtForm::SetCaption(const std::string& text) { window_->setWindowTitle(FromUtf8(text)); }

std::string QtForm::Caption() { return window_->windowTitle().toStdString(); }

void QtForm::Show() {
  // Like Windows: a window minimised while hidden comes back minimised.
  if (window_->Minimised()) window_->setWindowState(window_->windowState() | Qt::WindowMinimized);
  window_->ShowOnScreen();
  ReleaseCarriedPictures();  // the window's icon is in its window property now
}

void QtForm::Hide() { window_->HideKeepingPlace(); }

bool QtForm::Visible() { return window_->isVisible(); }

int QtForm::State() { return window_->Minimised() ? kStateMinimised : kStateNormal; }

void QtForm::SetState(int state) {
  if (state != kStateNormal && state != kStateMinimised) return;
  window_->SetMinimised(state == kStateMinimised);
}

void QtForm::Move(int left, int top) {
  window_->MoveFrame(
      QPoint(TwipsToPixels(left, twipsPerPixelX_), TwipsToPixels(top, twipsPerPixelY_)));
}

int QtForm::Left() { return window_->Frame().x() * twipsPerPixelX_; }
int QtForm::Top() { return window_->Frame().y() * twipsPerPixelY_; }
int QtForm::Width() { return window_->Frame().width() * twipsPerPixelX_; }
int QtForm::Height() { return window_->Frame().height() * twipsPerPixelY_; }

// Labels and buttons carry a text.
void QtForm::SetText(const std::string& control, const std::string& text) {
  QWidget* widget = Control(control);
  if (auto* label = qobject_cast<FormLabel*>(widget))
    label->SetText(text);
  else if (auto* button = qobject_cast<QPushButton*>(widget))
    button->setText(FromUtf8(text));
  else if (widget)
    Misnamed("label or button", control);
}

std::string QtForm::Text(const std::string& control) {
  QWidget* widget = Control(control);
  if (auto* label = qobject_cast<FormLabel*>(widget)) return label->Text().toStdString();
  if (auto* button = qobject_cast<QPushButton*>(widget)) return button->text().toStdString();
  if (widget) Misnamed("label or button", control);
  return {};
}

bool QtForm::TextFits(const std::string& control, const std::string& text) {
  auto* label = Find<FormLabel>(control);
  return label && label->Fits(text);
}

void QtForm::ListClear(const std::string& control) {
  if (auto* list = Find<QComboBox>(control)) list->clear();
}

void QtForm::ListAdd(const std::string& control, const std::string& text) {
  auto* list = Find<QComboBox>(control);
  if (!list) return;
  // Qt selects the first entry added to an empty list; a list chooses nothing until told to.
  const bool nothingSelected = list->currentIndex() == -1;
  list->addItem(FromUtf8(text));
  if (nothingSelected) list->setCurrentIndex(-1);
}

int QtForm::ListCount(const std::string& control) {
  auto* list = Find<QComboBox>(control);
  return list ? list->count() : 0;
}

std::string QtForm::ListItem(const std::string& control, int index) {
  auto* list = Find<QComboBox>(control);
  return list ? list->itemText(index).toStdString() : std::string();
}

int QtForm::ListIndex(const std::string& control) {
  auto* list = Find<QComboBox>(control);
  return list ? list->currentIndex() : -1;
}

// An index outside the entries is refused and changes nothing.
void QtForm::SetListIndex(const std::string& control, int index) {
  auto* list = Find<QComboBox>(control);
  if (list && index >= -1 && index < list->count()) list->setCurrentIndex(index);
}

int QtForm::CheckValue(const std::string& control) {
  auto* box = Find<QCheckBox>(control);
  if (!box) return 0;
  switch (box->checkState()) {
    case Qt::Unchecked:
      return 0;
    case Qt::Checked:
      return 1;
    case Qt::PartiallyChecked:
      return 2;
  }
  return 0;
}

void QtForm::SetCheckValue(const std::string& control, int value) {
  auto* box = Find<QCheckBox>(control);
  if (!box) return;
  if (value == 0) box->setCheckState(Qt::Unchecked);
  if (value == 1) box->setCheckState(Qt::Checked);
  if (value == 2) box->setCheckState(Qt::PartiallyChecked);
}

// Turning on a timer that is already on starts its interval again, as SetTimer does.
void QtForm::SetTimerEnabled(const std::string& timer, bool enabled) {
  const auto found = timers_.find(timer);
  if (found == timers_.end()) return Misnamed("timer", timer);
  if (enabled)
    found->second->start();
  else
    found->second->stop();
}

bool QtForm::TimerEnabled(const std::string& timer) {
  const auto found = timers_.find(timer);
  if (found == timers_.end()) {
    Misnamed("timer", timer);
    return false;
  }
  return found->second->isActive();
}

// QTimer starts a running timer's interval again, as SetTimer does.
void QtForm::SetTimerInterval(const std::string& timer, int intervalMs) {
  const auto found = timers_.find(timer);
  if (found == timers_.end()) return Misnamed("timer", timer);
  found->second->setInterval(intervalMs);
}

// The command runs once the menu has closed, so no handler runs inside the menu's own loop.
void QtForm::PopupMenu(const std::string& menu) {
  const auto found = menus_.find(menu);
  if (found == menus_.end()) return Misnamed("menu", menu);
  QMenu*& made = found->second.made;
  if (!made) {
    made = new QMenu(window_.get());
    for (const MenuItemLayout& item : found->second.layout.items) {
      if (item.separator) {
        made->addSeparator();
        continue;
      }
      made->addAction(FromUtf8(item.caption))->setObjectName(FromUtf8(item.name));
    }
  }
  QAction* chosen = made->exec(ui_.PopupPlace());
  if (!chosen) return;
  ChooseMenuItem(chosen->objectName().toStdString());
}

void QtForm::ChooseMenuItem(const std::string& item) {
  CallHandler("the menu handler", [&] { events_.OnMenu(item); });
}

std::vector<std::string> QtForm::ControlNames() { return controlNames_; }

// The picture is shared, never copied: every image that shows it holds the one decoded pixmap.
void QtForm::SetPicture(const std::string& control, std::shared_ptr<const Picture> picture) {
  auto* box = Find<PictureBox>(control);
  if (!box) return;
  box->SetPicture(std::dynamic_pointer_cast<const QtPicture>(std::move(picture)));
}

void QtForm::MoveControl(const std::string& control, int left, int top, int width, int height) {
  QWidget* widget = Control(control);
  if (auto* custom = qobject_cast<QtCustomControl*>(widget))
    custom->Place(PixelRect(left, top, width, height));
  else if (widget)
    Place(*widget, PixelRect(left, top, width, height));
}

void QtForm::SendToBack(const std::string& control) {
  if (QWidget* widget = Control(control)) widget->lower();
}

// A release build has no host to give for a name the layout lacks: the handler that asked fails.
CustomControlHost& QtForm::CustomControl(const std::string& control) {
  auto* custom = Find<QtCustomControl>(control);
  if (!custom) throw std::invalid_argument("no custom control " + control);
  return *custom;
}

QScreen* QtForm::Screen() const { return window_->screen(); }

void QtForm::HearShowRequest() {
  CallHandler("the show-request handler", [&] { events_.OnShowRequest(); });
}

int32_t QtForm::ExtendedStyle() const { return extendedStyle_ | (topmost_ ? kExStyleTopmost : 0); }

// As on Windows, the topmost bit follows the placement only, never a style write.
void QtForm::SetExtendedStyle(int32_t style) {
  extendedStyle_ = style & ~kExStyleTopmost;
  if (!(style & kExStyleLayered)) SetOpacity(1.0);
}

// Wayland has no window opacity a client may set.
bool QtForm::SetAlpha(uint8_t alpha) {
  if (!(extendedStyle_ & kExStyleLayered) || OnWayland()) return false;
  SetOpacity(alpha / 255.0);
  return true;
}

// Qt's X11 backend writes the opacity property without sending it to the display, where it can
// wait until some other drawing happens: send it now.
void QtForm::SetOpacity(qreal opacity) {
  if (window_->windowOpacity() == opacity) return;
  window_->setWindowOpacity(opacity);
  QGuiApplication::sync();
}

void QtForm::MakeTopmost() {
  topmost_ = true;
  window_->KeepAbove();
}

// Qt keeps the activation of a hidden window until it is shown. Wayland lets no client take the
// input for itself.
void QtForm::SetForeground() {
  if (OnWayland()) return;
  window_->raise();
  window_->activateWindow();
}

bool QtForm::RequestClose(int unloadMode) {
  bool refused = false;
  CallHandler("the close-request handler", [&] { refused = events_.OnQueryUnload(unloadMode); });
  return refused;
}

void QtForm::DisplayChanged() {
  CallHandler("the display-change handler", [&] { events_.OnDisplayChange(); });
}

void QtForm::DeliverMouseMove(int button, int shift, float x, float y) {
  window_->DeliverMouseMove(button, shift, x, y);
}

}  // namespace lintrel::qt
