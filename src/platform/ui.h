// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/picture.h"

namespace lintrel {

class CustomControlHost;

// Windows built from a layout table. Every position and size is in twips (1/1440 inch); the
// backends turn them into pixels with the screen's twips per pixel.

using WindowHandle = uintptr_t;

struct Rgb {
  uint8_t red = 0, green = 0, blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
constexpr Rgb RgbFromHex(uint32_t rrggbb) {
  return {static_cast<uint8_t>(rrggbb >> 16), static_cast<uint8_t>(rrggbb >> 8),
          static_cast<uint8_t>(rrggbb)};
}

// A window's outer rectangle, or a screen's work area.
struct TwipsRect {
  int left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

struct FontChoice {
  std::string face = "Arial";
  double points = 8.25;
  bool bold = false;
};

enum class ControlKind {
  Label,         // static text; a click raises OnClick
  DropDownList,  // choose-only drop-down list; the user's choice of an entry raises OnClick
  CheckBox,      // check box without caption; the user's click or key raises OnClick
  Button,        // ordinary platform push button
  Image,         // a picture at its own size from the control's top-left corner, cut at its
                 // bounds; behind every other control
  Custom,        // a control the program draws itself (CustomControlHost); only its name and
                 // place come from the layout
};

// Where a label's text stands in its width.
enum class TextAlign { Left, Right, Centre };

// Whether a label paints its own background (its backColour, or the system's) or lets what lies
// behind it show through, with only its text drawn over that.
enum class BackStyle { Opaque, Transparent };

struct ControlLayout {
  std::string name;
  ControlKind kind = ControlKind::Label;
  int left = 0, top = 0, width = 0, height = 0;
  std::optional<Rgb> foreColour;  // none: the system's colour
  std::optional<Rgb> backColour;
  FontChoice font;
  std::string caption;
  TextAlign align = TextAlign::Left;
  BackStyle backStyle = BackStyle::Opaque;  // labels only
  // Labels: twips the text keeps clear of the box's left and right sides. The box (its
  // background, its place) is the control's whole rectangle still.
  int textInset = 0;
};

// A control of the given kind at its place, every other field as a ControlLayout starts.
inline ControlLayout PlacedControl(std::string name, ControlKind kind, int left, int top, int width,
                                 int height) {
  ControlLayout control;
  control.name = std::move(name);
  control.kind = kind;
  control.left = left, control.top = top, control.width = width, control.height = height;
  return control;
}

struct TimerLayout {
  std::string name;
  int intervalMs = 0;  // timers start turned off
};

struct MenuItemLayout {
  std::string name;
  std::string caption;  // "&" marks the access key; empty with separator set
  bool separator = false;
};

struct MenuLayout {
  std::string name;
  std::vector<MenuItemLayout> items;
};

struct FormLayout {
  std::string name;  // the window's own name, such as "frmBandWidth"
  std::string caption;
  int clientWidth = 0, clientHeight = 0;
  bool minButton = true;
  bool maxButton = false;
  bool centred = false;  // else the platform's default place for a new window
  std::optional<Rgb> backColour;  // the client area's; none: the system's window colour
  std::vector<ControlLayout> controls;
  std::vector<TimerLayout> timers;
  std::vector<MenuLayout> menus;  // pop-up menus only, never a menu bar
};

// Close reasons, as the close-request handler receives them.
enum UnloadMode : int {
  kUnloadFormControlMenu = 0,  // the close box or the system menu
  kUnloadAppWindows = 2,       // the user's log-on is ending
  kUnloadTaskManager = 3,
};

enum WindowState : int { kStateNormal = 0, kStateMinimised = 1 };

// What a window's owner hears. Everything arrives on the one GUI thread, between messages.
class FormEvents {
 public:
  virtual ~FormEvents() = default;
  // The user clicked the named control; the user's choice in a list and a click on a check box
  // count as clicks.
  virtual void OnClick(const std::string& /*control*/) {}
  // The named timer's interval ran out while it was on.
  virtual void OnTimer(const std::string& /*timer*/) {}
  // The user chose the named item of a pop-up menu.
  virtual void OnMenu(const std::string& /*item*/) {}
  // The window was minimised or restored, by the user or by SetState.
  virtual void OnResize() {}
  // Return true to refuse the close.
  virtual bool OnQueryUnload(int /*unloadMode*/) { return false; }
  // x and y in twips of the client area.
  virtual void OnMouseMove(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}
  // The user asked for the window's context menu: a right click on the window or on a control
  // without a menu of its own (a label, a picture), or the menu key.
  virtual void OnContextMenu() {}
  // The window has just become the one with the user's input.
  virtual void OnActivate() {}
  // The window's place changed: many times while the user drags it, and once for a move by the
  // program.
  virtual void OnMove() {}
  // Another start of the program, which ended at once, asks the copy that runs to show itself.
  virtual void OnShowRequest() {}
  // Escape went down while the window, or a control of the program's own drawing on it, had the
  // focus.
  virtual void OnEscapeKey() {}
  // A close request was not refused and the window is gone for good: its Form answers nothing
  // any more. It arrives once the backend is done with the window, so the owner may destroy the
  // Form here.
  virtual void OnClosed() {}
  // The monitors changed: one came or went, or a resolution, scale or work area changed. Only
  // the monitors' areas tell what is left of the desktop; a window may now stand off every one.
  virtual void OnDisplayChange() {}
};

class Form {
 public:
  virtual ~Form() = default;

  // The window's handle, the same for as long as the form lives: what the tray record and the
  // Ui's foreground, style and placement calls name it by.
  virtual WindowHandle Handle() = 0;
  // The title bar's text (UTF-8).
  virtual void SetCaption(const std::string& text) = 0;
  virtual std::string Caption() = 0;
  // Shows the window in the state it has (a window minimised while hidden comes back
  // minimised); Hide takes it off the screen and the task bar, keeping its place.
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool Visible() = 0;
  // kStateNormal or kStateMinimised; another value changes nothing.
  virtual int State() = 0;
  virtual void SetState(int state) = 0;  // raises OnResize
  // Outer edges of the window, twips.
  virtual void Move(int left, int top) = 0;
  virtual int Left() = 0;
  virtual int Top() = 0;
  virtual int Width() = 0;
  virtual int Height() = 0;

  // Labels and buttons: the text they show (UTF-8), as last set.
  virtual void SetText(const std::string& control, const std::string& text) = 0;
  virtual std::string Text(const std::string& control) = 0;
  // Labels: whether the text, drawn on one line in the label's font at the screen's DPI, is no
  // wider than the label. Answered without changing what the label shows.
  virtual bool TextFits(const std::string& control, const std::string& text) = 0;
  // Drop-down lists, their entries in the order added. A list chooses nothing until told to:
  // ListIndex is -1 when nothing is selected, and SetListIndex takes -1 or an entry's position
  // (any other index changes nothing).
  virtual void ListClear(const std::string& control) = 0;
  virtual void ListAdd(const std::string& control, const std::string& text) = 0;
  virtual int ListCount(const std::string& control) = 0;
  virtual std::string ListItem(const std::string& control, int index) = 0;
  virtual int ListIndex(const std::string& control) = 0;
  virtual void SetListIndex(const std::string& control, int index) = 0;
  // Check boxes: 0 unchecked, 1 checked, 2 greyed.
  virtual int CheckValue(const std::string& control) = 0;
  virtual void SetCheckValue(const std::string& control, int value) = 0;
  // Timers: the layout's, each on or off. Turning on a timer that is on starts its interval again.
  virtual void SetTimerEnabled(const std::string& timer, bool enabled) = 0;
  virtual bool TimerEnabled(const std::string& timer) = 0;
  // A timer's interval from now on; a timer that is on starts its interval again.
  virtual void SetTimerInterval(const std::string& timer, int intervalMs) = 0;
  // Shows a pop-up menu at the pointer; its commands arrive as OnMenu.
  virtual void PopupMenu(const std::string& menu) = 0;

  // The names of every control, in the layout's order.
  virtual std::vector<std::string> ControlNames() = 0;
  // Image controls: the picture they show (none: nothing), shared, never copied.
  virtual void SetPicture(const std::string& control, std::shared_ptr<const Picture> picture) = 0;
  // Any control: a new place and size, twips of the client area (negative places allowed).
  virtual void MoveControl(const std::string& control, int left, int top, int width,
                           int height) = 0;
  // Puts the control at the back of the drawing order: every other control is drawn over it.
  virtual void SendToBack(const std::string& control) = 0;
  // Custom controls: what the window gives the control, the same object for as long as the form
  // lives. A MoveControl that changes its size makes its image anew and raises its OnResize.
  virtual CustomControlHost& CustomControl(const std::string& control) = 0;
};

// Message box buttons and answers.
constexpr int kMbOkCancel = 1;
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

// A control, timer or menu name that the layout lacks is a fault of the program: the fake throws,
// and the real backends stop a debug build with the name (a release build ignores the call).
class Ui {
 public:
  virtual ~Ui() = default;
  // The window is made hidden, at its layout's place, and raises no event before this returns.
  virtual std::unique_ptr<Form> CreateForm(const FormLayout& layout, FormEvents& events) = 0;
  // A modal message with the buttons asked for (kMbOkCancel, or 0 for OK alone); the answer is
  // the button pressed (kIdOk, kIdCancel).
  virtual int MessageBox(const std::string& text, int buttons, const std::string& caption) = 0;
  // Lets every pending window message be handled.
  virtual void DoEvents() = 0;
  // Runs until the process ends; returns its exit status.
  virtual int RunMessageLoop() = 0;

  // Between the copies of the program one user runs: the copy that holds the single-instance
  // claim listens, and from then on every one of its forms hears OnShowRequest when a later
  // start asks. A later start asks; false when no copy could be reached.
  virtual void ListenForShowRequests() = 0;
  virtual bool AskRunningCopyToShow() = 0;

  virtual int TwipsPerPixelX() = 0;
  virtual int TwipsPerPixelY() = 0;
  // The work area (the screen without its task bars and panels) of the screen the window stands
  // on most.
  virtual TwipsRect WorkArea(WindowHandle window) = 0;
  // Each monitor's work area, the primary monitor first, in the coordinates a form moves in: a
  // monitor left of or above the primary one has negative places.
  virtual std::vector<TwipsRect> MonitorAreasTwips() = 0;

  // The window that has the user's input, which the core only compares with its forms'
  // handles; and a request to give the input to one of the program's forms (false: no such form
  // or the desktop refused).
  virtual WindowHandle GetForegroundWindow() = 0;
  virtual bool SetForegroundWindow(WindowHandle window) = 0;

  // Extended style and layered windows, shaped like GetWindowLongA / SetWindowLongA with
  // GWL_EXSTYLE and SetLayeredWindowAttributes. False when the call failed.
  virtual bool GetExtendedStyle(WindowHandle window, int32_t* style) = 0;
  virtual bool SetExtendedStyle(WindowHandle window, int32_t style) = 0;
  virtual bool SetLayeredWindowAttributes(WindowHandle window, uint32_t colourKey, uint8_t alpha,
                                          uint32_t flags) = 0;
  // Shaped like SetWindowPos; only the topmost placement with position and size kept is used.
  virtual bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int cx,
                            int cy, uint32_t flags) = 0;
};

constexpr int32_t kExStyleTopmost = 0x8;       // WS_EX_TOPMOST
constexpr int32_t kExStyleLayered = 0x80000;   // WS_EX_LAYERED
constexpr uint32_t kLayeredAlpha = 2;          // LWA_ALPHA
constexpr WindowHandle kHwndTopmost = static_cast<WindowHandle>(-1);
constexpr uint32_t kSwpNoSize = 1, kSwpNoMove = 2;

}  // namespace lintrel
