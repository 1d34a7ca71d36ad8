#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "platform/win32/desktop/child_control.h"
#include "platform/win32/desktop/gdi_cache.h"
#include "platform/win32/desktop/program_icon.h"
#include "platform/win32/desktop/screen_units.h"
#include "platform/win32/desktop/windows_api.h"

namespace lintrel::win32 {

// A top-level window built from a FormSpec, its window procedure passing what happens to the
// owner's FormEvents.
class FormWindow : public Form {
 public:
  FormWindow(const FormSpec& layout, FormEvents& events, const ScreenUnits& units,
             const ProgramIcon& icon);
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;
  ~FormWindow() override;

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
  void PopupMenu(const std::string& menu) override;

 private:
  struct Timer {
    TimerSpec layout;
    UINT_PTR id = 0;
    bool enabled = false;
  };

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  void OnCommand(WPARAM wParam, LPARAM lParam);
  LRESULT OnControlColour(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnQueryEndSession();
  void OnEndSession(bool ending);
  template <class Call>
  void Raise(Call&& call);

  void CreateControls();
  void CreateMenus();
  RECT OuterRect();
  const ChildControl* Find(HWND window) const;
  // The control's window; null when the form has no such control of that kind.
  HWND Child(const std::string& name, std::optional<ControlKind> kind = std::nullopt) const;

  const FormSpec spec_;
  FormEvents& events_;
  const ScreenUnits units_;
  GdiCache gdi_;
  HWND window_ = nullptr;
  std::vector<ChildControl> controls_;
  std::vector<Timer> timers_;
  std::map<std::string, HMENU> menus_;
  std::map<UINT, std::string> menuItems_;  // command id -> item name
  // Events reach the owner only once CreateForm has handed the form over.
  bool eventsOn_ = false;
  // The log-on's end was already put to the owner by WM_QUERYENDSESSION.
  bool endSessionAsked_ = false;
};

}  // namespace lintrel::win32
