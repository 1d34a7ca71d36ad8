// SPDX-License-Identifier: MIT
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "platform/win32/desktop/child_control.h"
#include "platform/win32/desktop/closed_notices.h"
#include "platform/win32/desktop/gdi_cache.h"
#include "platform/win32/desktop/owned_window.h"
#include "platform/win32/desktop/program_icon.h"
#include "platform/win32/desktop/screen_units.h"
#include "platform/win32/desktop/windows_api.h"

namespace lintrel::win32 {

// Every form's window class: a later start of the program finds the running copy's windows by it.
inline constexpr wchar_t kFormClass[] = L"LintrelForm";
// The message a later start posts to those windows to ask the copy to show itself.
UINT ShowRequestMessage();

// A top-level window built from a FormLayout, its window procedure passing what happens to the
// owner's FormEvents. Its images are painted by the window itself, behind its child windows, and
// its labels without a background draw their text over that.
class Win32Form : public Form {
 public:
  Win32Form(const FormLayout& layout, FormEvents& events, const ScreenUnits& units,
            const ProgramIcon& icon, ClosedNotices& closedNotices);
  Win32Form(const Win32Form&) = delete;
  Win32Form& operator=(const Win32Form&) = delete;
  ~Win32Form() override;

  WindowHandle Handle() override { return reinterpret_cast<WindowHandle>(window_); }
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

 private:
  struct Timer {
    TimerLayout layout;
    UINT_PTR id = 0;
    bool enabled = false;
  };

  template <class Owner>
  friend LRESULT CALLBACK OwnedWindowProc(HWND window, UINT message, WPARAM wParam,
                                          LPARAM lParam);
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  void OnCommand(WPARAM wParam, LPARAM lParam);
  LRESULT OnControlColour(UINT message, WPARAM wParam, LPARAM lParam);
  // A label with a text inset, drawn as the static control draws the others: its colours from
  // the same answer, its text inside the inset.
  void OnDrawItem(const DRAWITEMSTRUCT& item);
  void OnCloseRequest();
  LRESULT OnQueryEndSession();
  void OnEndSession(bool ending);
  template <class Call>
  void Raise(Call&& call);

  // Windows moved the window to a monitor of another DPI, or changed the monitor's: the window
  // takes the rectangle Windows suggests and its contents are laid out again at the new DPI.
  void OnDpiChanged(WPARAM dpi, const RECT& suggested);
  void CreateControls();
  void CreateMenus();
  RECT OuterRect();
  // What lies behind the child windows, into dc, whose origin is at origin of the client area:
  // the background colour, then the images' pictures from the back to the front.
  void PaintBackdrop(HDC dc, POINT origin);
  // Everything again, child windows included, since labels without a background show the
  // backdrop too.
  void Redraw();
  const ChildControl* Find(HWND window) const;
  // A name the layout lacks, or a control of a kind the call does not fit, is a fault of the
  // program: a debug build stops with the name, a release build leaves the call undone.
  void Misnamed(const char* what, const std::string& name) const;
  // The control of that name; none (and a stop in a debug build) when the layout lacks it.
  ChildControl* Control(const std::string& name);
  // The window of the control of that name and kind; none when the system refused to make it,
  // or (with a stop in a debug build) when the layout lacks it.
  HWND Child(const std::string& name, ControlKind kind);
  // The label or button of that name; none when the system refused to make its window.
  ChildControl* LabelOrButton(const std::string& name);
  Timer* FindTimer(const std::string& name);

  const FormLayout layout_;
  FormEvents& events_;
  ClosedNotices& closedNotices_;
  // The program's units: the window's place and size, and its mouse, in the twips every form and
  // the ui service share (the tray's events come as the form's mouse messages).
  const ScreenUnits screen_;
  // The window's own DPI, which its controls, fonts and custom controls' images are laid out at:
  // the program's at first, the monitor's after a WM_DPICHANGED.
  ScreenUnits units_;
  GdiCache gdi_;
  HWND window_ = nullptr;
  std::vector<ChildControl> controls_;
  std::vector<size_t> imagesBackToFront_;  // indexes into controls_
  std::vector<Timer> timers_;
  std::map<std::string, HMENU> menus_;
  std::map<UINT, std::string> menuItems_;  // command id -> item name
  // Events reach the owner only once CreateForm has handed the form over.
  bool eventsOn_ = false;
  // The log-on's end was already put to the owner by WM_QUERYENDSESSION.
  bool endSessionAsked_ = false;
};

}  // namespace lintrel::win32
