// SPDX-License-Identifier: MIT
#pragma once
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/qt/qt_form_widget.h"
#include "platform/ui.h"

namespace lintrel::qt {

class QtUi;

// A form on Qt Widgets: one top-level widget holding real widgets at the layout table's places.
class QtForm : public Form {
 public:
  QtForm(QtUi& ui, const FormLayout& layout, FormEvents& events);
  ~QtForm() override;

  WindowHandle Handle() override;
  void SetCaption(const std::string& text) override;
  std::string Caption() override;
  void Show() override;
  void Hide() override;
  bool Visible() override;
  int State() override;
  void SetState(int state) override;
  void Move(int left, int top) override;
  int Left() override;
  int Top() override;
  int Width() override;
  int Height() override;

  void SetText(const std::string& control, const std::string& text) override;
  std::string Text(const std::string& control) override;
  bool TextFits(const std::string& control, const std::string& text) override;
  void ListClear(const std::string& control) override;
  void ListAdd(const std::string& control, const std::string& text) override;
  int ListCount(const std::string& control) override;
  std::string ListItem(const std::string& control, int index) override;
  int ListIndex(const std::string& control) override;
  void SetListIndex(const std::string& control, int index) override;
  int CheckValue(const std::string& control) override;
  void SetCheckValue(const std::string& control, int value) override;
  void SetTimerEnabled(const std::string& timer, bool enabled) override;
  bool TimerEnabled(const std::string& timer) override;
  void SetTimerInterval(const std::string& timer, int intervalMs) override;
  void PopupMenu(const std::string& menu) override;
  std::vector<std::string> ControlNames() override;
  void SetPicture(const std::string& control, std::shared_ptr<const Picture> picture) override;
  void MoveControl(const std::string& control, int left, int top, int width, int height) override;
  void SendToBack(const std::string& control) override;
  CustomControlHost& CustomControl(const std::string& control) override;

  // The Win32-shaped window calls of the Ui land here.
  int32_t ExtendedStyle() const;
  void SetExtendedStyle(int32_t style);
  bool SetAlpha(uint8_t alpha);
  void MakeTopmost();
  void SetForeground();
  // A close request from outside the window, such as the end of the session; true when refused.
  bool RequestClose(int unloadMode);
  void DisplayChanged();
  // The window's first pop-up menu in the layout's order, which its tray icon offers; none when
  // it has none.
  const MenuLayout* TrayMenu() const { return trayMenu_; }
  // A command of one of its menus chosen from outside the window, such as from a tray's own menu.
  void ChooseMenuItem(const std::string& item);
  // The screen the window stands on.
  QScreen* Screen() const;
  // A later start of the program asks this copy to show itself.
  void HearShowRequest();
  // A mouse move that did not come from the mouse: the tray's notifications.
  void DeliverMouseMove(int button, int shift, float x, float y);

 private:
  void AddControl(const ControlLayout& control);
  void SetOpacity(qreal opacity);
  QRect PixelRect(int left, int top, int width, int height) const;
  static void Place(QWidget& widget, const QRect& place);
  // The control of that name; none (and a stop in a debug build) when the layout lacks it.
  QWidget* Control(const std::string& name) const;
  // The control of that name as that kind of widget; none (and a stop in a debug build) when it
  // is absent or of another kind.
  template <typename Widget>
  Widget* Find(const std::string& name) const;

  QtUi& ui_;
  FormEvents& events_;
  const int twipsPerPixelX_, twipsPerPixelY_;
  std::unique_ptr<QtFormWidget> window_;
  std::vector<std::string> controlNames_;
  // Looked up by name at every tick.
  std::unordered_map<std::string, QWidget*> controls_;
  std::unordered_map<std::string, QTimer*> timers_;
  // The layout's pop-up menus, each made when it first pops up: a QMenu made at once would keep
  // the menu's code in memory for a menu that may never open.
  struct Menu {
    MenuLayout layout;
    QMenu* made = nullptr;
  };
  std::map<std::string, Menu> menus_;
  const MenuLayout* trayMenu_ = nullptr;
  // Windows keeps the extended style on the window; here it lives beside it.
  int32_t extendedStyle_ = 0;
  bool topmost_ = false;
};

}  // namespace lintrel::qt
