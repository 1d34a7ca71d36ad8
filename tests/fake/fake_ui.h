// SPDX-License-Identifier: MIT
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fake/fake_drawing_surface.h"
#include "platform/notify_icon.h"
#include "platform/picture.h"
#include "platform/ui.h"

namespace lintrel::fake {

class FakeUi;

// An in-memory window: it keeps what the program set and lets a test fire the events a user or
// the system would cause.
class FakeForm : public Form {
 public:
  FakeForm(FakeUi& ui, const FormLayout& layout, FormEvents& events, WindowHandle handle);
  ~FakeForm() override;

  WindowHandle Handle() override { return handle_; }
  void SetCaption(const std::string& text) override;
  std::string Caption() override { return caption_; }
  void Show() override;
  void Hide() override { visible_ = false; }
  bool Visible() override { return visible_; }
  int State() override { return state_; }
  void SetState(int state) override;
  // As the real windows do, a move by the program is heard too.
  void Move(int left, int top) override;
  int Left() override { return left_; }
  int Top() override { return top_; }
  int Width() override { return width_; }
  int Height() override { return height_; }
  void SetText(const std::string& control, const std::string& text) override;
  std::string Text(const std::string& control) override;
  // By the advance widths of Arial's printable ASCII characters at the label's point size
  // (fake_text_width.h): the real backends answer by the font they draw with.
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

  // What a test does. FireTimer ticks only a timer that is on, and says whether it ticked.
  bool FireTimer(const std::string& timer);
  // The interval a timer runs at now: its layout's until the program sets another.
  int TimerInterval(const std::string& timer);
  void Click(const std::string& control);
  // What the user does to a list or a check box: the new choice or value, then OnClick. A click
  // on the box checks or unchecks it (a greyed box becomes checked).
  void ChooseEntry(const std::string& control, int index);
  void ClickBox(const std::string& control);
  // The user drags the window by its title bar through the given places, each one a move.
  void Drag(const std::vector<std::pair<int, int>>& places);
  void HearShowRequest() { events_.OnShowRequest(); }
  void ChooseMenu(const std::string& item);
  // As the close box does: a request that is not refused takes the window away for good, and
  // its owner hears it last (it may destroy this form then); at the end of the session the
  // answer is all. Returns whether it was refused.
  bool RequestClose(int unloadMode);
  void MouseMove(float x, float y = 0) { events_.OnMouseMove(0, 0, x, y); }
  // A right click on the window.
  void RightClick() { events_.OnContextMenu(); }
  void DisplayChange() { events_.OnDisplayChange(); }
  // The user brings the window to the front.
  void Activate();
  void PressEscape() { events_.OnEscapeKey(); }
  void SetOuterSize(int width, int height) { width_ = width, height_ = height; }

  // Where a control stands now, and its picture; a control moves only when the program moves it.
  struct Placed {
    int left = 0, top = 0, width = 0, height = 0;
    std::shared_ptr<const Picture> picture;
  };
  const Placed& Placement(const std::string& control) const;
  // The controls from the back of the drawing order to the front.
  const std::vector<std::string>& DrawingOrder() const { return drawingOrder_; }
  // A custom control's host, through which a test raises the control's events and reads what it
  // drew. Its surface has the control's size in the ui's pixels.
  FakeControlHost& ControlHost(const std::string& control);
  bool Closed() const { return closed_; }

  const FormLayout layout;
  std::vector<std::string> popups;
  // How often each timer was turned on: a restarted timer counts again.
  std::map<std::string, int> timerStarts;

 private:
  const ControlLayout& Control(const std::string& name, ControlKind kind) const;
  const ControlLayout& Control(const std::string& name) const;
  void RequireOpen() const;

  FakeUi& ui_;
  FormEvents& events_;
  WindowHandle handle_;
  std::string caption_;
  bool visible_ = false;
  int state_ = kStateNormal;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  std::map<std::string, std::string> texts_;
  std::map<std::string, std::vector<std::string>> lists_;
  std::map<std::string, int> listIndexes_;
  std::map<std::string, int> checks_;
  std::map<std::string, bool> timers_;
  std::map<std::string, int> timerIntervals_;
  std::map<std::string, Placed> placed_;
  std::map<std::string, std::unique_ptr<FakeControlHost>> hosts_;
  std::vector<std::string> drawingOrder_;
  bool closed_ = false;
};

struct FakeWindowStyle {
  int32_t extendedStyle = 0;
  bool layeredAttributesSet = false;
  uint8_t alpha = 255;
  int setWindowPosCalls = 0;
  int styleWrites = 0;  // calls of SetExtendedStyle and SetLayeredWindowAttributes
};

class FakeUi : public Ui {
 public:
  std::unique_ptr<Form> CreateForm(const FormLayout& layout, FormEvents& events) override;
  int MessageBox(const std::string& text, int buttons, const std::string& caption) override;
  void DoEvents() override { ++doEventsCalls; }
  int RunMessageLoop() override { return 0; }
  void ListenForShowRequests() override { listening = true; }
  bool AskRunningCopyToShow() override {
    ++showRequestsSent;
    return runningCopyAnswers;
  }
  // A later start's request, as every form of this copy hears it.
  void RaiseShowRequest();
  int TwipsPerPixelX() override { return twipsPerPixel; }
  int TwipsPerPixelY() override { return twipsPerPixel; }
  TwipsRect WorkArea(WindowHandle /*window*/) override {
    return workArea ? *workArea : TwipsRect{0, 0, screenWidth, screenHeight};
  }
  // The monitors set, or one of the screen's size at the corner.
  std::vector<TwipsRect> MonitorAreasTwips() override {
    if (!monitors.empty()) return monitors;
    return {{0, 0, screenWidth, screenHeight}};
  }
  WindowHandle GetForegroundWindow() override { return foreground; }
  bool SetForegroundWindow(WindowHandle window) override;
  bool GetExtendedStyle(WindowHandle window, int32_t* style) override;
  bool SetExtendedStyle(WindowHandle window, int32_t style) override;
  bool SetLayeredWindowAttributes(WindowHandle window, uint32_t colourKey, uint8_t alpha,
                                  uint32_t flags) override;
  bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int cx, int cy,
                    uint32_t flags) override;

  // The live form of that layout name; a test fails loudly when there is none or more than one.
  FakeForm& FormNamed(const std::string& name);
  bool HasForm(const std::string& name) const;
  void Forget(FakeForm* form);

  int screenWidth = 15360, screenHeight = 11520, twipsPerPixel = 15;
  std::optional<TwipsRect> workArea;  // none: the whole screen
  std::vector<TwipsRect> monitors;
  WindowHandle foreground = 0;
  int messageBoxAnswer = kIdCancel;
  struct Question {
    std::string text, caption;
    int buttons;
  };
  std::vector<Question> questions;
  int doEventsCalls = 0;
  bool listening = false;
  int showRequestsSent = 0;
  bool runningCopyAnswers = true;
  std::vector<FakeForm*> forms;
  int formsMade = 0;
  std::map<WindowHandle, FakeWindowStyle> styles;

 private:
  WindowHandle nextHandle_ = 0x1000;
};

// A picture of a given size; each decode is a new object, so a test sees what is shared.
class FakePicture : public Picture {
 public:
  FakePicture(int width, int height) : width_(width), height_(height) {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }

 private:
  int width_, height_;
};

class FakePictures : public Pictures {
 public:
  std::shared_ptr<const Picture> DecodeSkin() override;
  // A stand-in named as the image, so that a test sees which image a button drew.
  std::shared_ptr<const Picture> DecodeButtonImage(const std::string& name) override;

  bool failDecode = false;
  int decodes = 0;
  std::vector<std::string> buttonImagesDecoded;
};

class FakeNotifyIcon : public NotifyIcon {
 public:
  bool ShellNotifyIcon(uint32_t message, const NotifyIconData& data) override;
  bool Available() override { return available; }
  uintptr_t ProgramIcon() override { return 0x4242; }

  bool available = true;
  struct Call {
    uint32_t message;
    NotifyIconData data;
  };
  // The adds and deletes. A tip is given each second while traffic runs: those are counted, so
  // that a simulated week stays in its memory.
  std::vector<Call> calls;
  int modifies = 0;
  // The icons in the tray now, by window and id, with the tip each was last given.
  std::map<std::pair<WindowHandle, uint32_t>, NotifyIconData> shown;
};

}  // namespace lintrel::fake
