// SPDX-License-Identifier: MIT
#include "fake/fake_ui.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "fake/fake_text_width.h"

namespace lintrel::fake {

FakeForm::FakeForm(FakeUi& ui, const FormLayout& layout, FormEvents& events, WindowHandle handle)
    : layout(layout), ui_(ui), events_(events), handle_(handle), caption_(layout.caption) {
  // A thin fixed border of 3 pixels and a 22-pixel title bar, as at 96 dots per inch.
  width_ = layout.clientWidth + 90;
  height_ = layout.clientHeight + 375;
  for (const auto& control : layout.controls) {
    placed_[control.name] = {control.left, control.top, control.width, control.height, nullptr};
    if (control.kind == ControlKind::CheckBox) checks_[control.name] = 0;
    if (control.kind == ControlKind::DropDownList) listIndexes_[control.name] = -1;
    if (control.kind == ControlKind::Label || control.kind == ControlKind::Button)
      texts_[control.name] = control.caption;
    if (control.kind == ControlKind::Custom) {
      auto host = std::make_unique<FakeControlHost>();
      host->surface.twipsPerPixel = ui.twipsPerPixel;
      host->surface.width = control.width / ui.twipsPerPixel;
      host->surface.height = control.height / ui.twipsPerPixel;
      hosts_[control.name] = std::move(host);
    }
  }
  for (const auto& timer : layout.timers) {
    timers_[timer.name] = false;
    timerIntervals_[timer.name] = timer.intervalMs;
  }
  // As the backends stack them: images at the back, then what the form draws itself, then the
  // controls with a window of their own, each group in the layout's order.
  const auto depth = [](ControlKind kind) {
    return kind == ControlKind::Image ? 0 : kind == ControlKind::Label ? 1 : 2;
  };
  for (int group = 0; group < 3; ++group)
    for (const auto& control : layout.controls)
      if (depth(control.kind) == group) drawingOrder_.push_back(control.name);
}

FakeForm::~FakeForm() { ui_.Forget(this); }

// A window that is gone answers nothing: a program that still uses it has lost track of it.
void FakeForm::RequireOpen() const {
  if (closed_) throw std::logic_error("the window " + layout.name + " was closed");
}

// An unknown name is a fault in the program's layout: fail the test loudly.
const ControlLayout& FakeForm::Control(const std::string& name, ControlKind kind) const {
  const ControlLayout& control = Control(name);
  if (control.kind != kind) throw std::invalid_argument("not that kind of control: " + name);
  return control;
}

const ControlLayout& FakeForm::Control(const std::string& name) const {
  RequireOpen();
  for (const auto& control : layout.controls)
    if (control.name == name) return control;
  throw std::invalid_argument("no such control: " + name);
}

void FakeForm::SetCaption(const std::string& text) {
  RequireOpen();
  caption_ = text;
}

void FakeForm::Show() {
  RequireOpen();
  visible_ = true;
}

void FakeForm::SetState(int state) {
  state_ = state;
  events_.OnResize();
}

void FakeForm::SetText(const std::string& control, const std::string& text) {
  RequireOpen();
  if (!texts_.count(control)) throw std::invalid_argument("no text on: " + control);
  texts_[control] = text;
}

std::string FakeForm::Text(const std::string& control) {
  RequireOpen();
  if (!texts_.count(control)) throw std::invalid_argument("no text on: " + control);
  return texts_[control];
}

bool FakeForm::TextFits(const std::string& control, const std::string& text) {
  const ControlLayout& label = Control(control, ControlKind::Label);
  return ArialTextWidthTwips(text, label.font.points) <= Placement(control).width;
}

void FakeForm::ListClear(const std::string& control) {
  Control(control, ControlKind::DropDownList);
  lists_[control].clear();
  listIndexes_[control] = -1;
}

void FakeForm::ListAdd(const std::string& control, const std::string& text) {
  Control(control, ControlKind::DropDownList);
  lists_[control].push_back(text);
}

int FakeForm::ListCount(const std::string& control) {
  Control(control, ControlKind::DropDownList);
  return static_cast<int>(lists_[control].size());
}

std::string FakeForm::ListItem(const std::string& control, int index) {
  Control(control, ControlKind::DropDownList);
  return lists_[control].at(static_cast<size_t>(index));
}

int FakeForm::ListIndex(const std::string& control) {
  Control(control, ControlKind::DropDownList);
  return listIndexes_[control];
}

// Like the real list: an index outside the entries is refused and changes nothing.
void FakeForm::SetListIndex(const std::string& control, int index) {
  Control(control, ControlKind::DropDownList);
  if (index >= -1 && index < ListCount(control)) listIndexes_[control] = index;
}

int FakeForm::CheckValue(const std::string& control) {
  Control(control, ControlKind::CheckBox);
  return checks_[control];
}

void FakeForm::SetCheckValue(const std::string& control, int value) {
  Control(control, ControlKind::CheckBox);
  checks_[control] = value;
}

void FakeForm::SetTimerEnabled(const std::string& timer, bool enabled) {
  RequireOpen();
  if (!timers_.count(timer)) throw std::invalid_argument("no such timer: " + timer);
  if (enabled) ++timerStarts[timer];
  timers_[timer] = enabled;
}

bool FakeForm::TimerEnabled(const std::string& timer) {
  RequireOpen();
  if (!timers_.count(timer)) throw std::invalid_argument("no such timer: " + timer);
  return timers_[timer];
}

// A timer that is on starts its interval again, and that counts as a start.
void FakeForm::SetTimerInterval(const std::string& timer, int intervalMs) {
  if (TimerEnabled(timer)) ++timerStarts[timer];
  timerIntervals_[timer] = intervalMs;
}

int FakeForm::TimerInterval(const std::string& timer) {
  RequireOpen();
  if (!timerIntervals_.count(timer)) throw std::invalid_argument("no such timer: " + timer);
  return timerIntervals_[timer];
}

bool FakeForm::FireTimer(const std::string& timer) {
  if (!TimerEnabled(timer)) return false;
  events_.OnTimer(timer);
  return true;
}

void FakeForm::Click(const std::string& control) {
  Control(control);
  events_.OnClick(control);
}

void FakeForm::Move(int left, int top) {
  left_ = left, top_ = top;
  events_.OnMove();
}

void FakeForm::ChooseEntry(const std::string& control, int index) {
  Control(control, ControlKind::DropDownList);
  if (index < 0 || index >= ListCount(control)) throw std::out_of_range("no such entry");
  listIndexes_[control] = index;
  events_.OnClick(control);
}

void FakeForm::ClickBox(const std::string& control) {
  Control(control, ControlKind::CheckBox);
  checks_[control] = checks_[control] == 1 ? 0 : 1;
  events_.OnClick(control);
}

void FakeForm::Drag(const std::vector<std::pair<int, int>>& places) {
  RequireOpen();
  for (const auto& [left, top] : places) Move(left, top);
}

void FakeForm::ChooseMenu(const std::string& item) {
  RequireOpen();
  bool known = false;
  for (const auto& menu : layout.menus)
    for (const auto& entry : menu.items) known = known || (entry.name == item && !entry.separator);
  if (!known) throw std::invalid_argument("no such menu item: " + item);
  events_.OnMenu(item);
}

void FakeForm::PopupMenu(const std::string& menu) {
  RequireOpen();
  bool known = false;
  for (const auto& listed : layout.menus) known = known || listed.name == menu;
  if (!known) throw std::invalid_argument("no such menu: " + menu);
  popups.push_back(menu);
}

bool FakeForm::RequestClose(int unloadMode) {
  RequireOpen();
  const bool refused = events_.OnQueryUnload(unloadMode);
  // At the end of the session an answer is all that is asked: the session ends the process.
  if (refused || unloadMode == kUnloadAppWindows) return refused;
  visible_ = false;
  closed_ = true;
  events_.OnClosed();  // last: the owner may destroy this form
  return false;
}

void FakeForm::Activate() {
  RequireOpen();
  ui_.foreground = handle_;
  events_.OnActivate();
}

std::vector<std::string> FakeForm::ControlNames() {
  RequireOpen();
  std::vector<std::string> names;
  for (const auto& control : layout.controls) names.push_back(control.name);
  return names;
}

void FakeForm::SetPicture(const std::string& control, std::shared_ptr<const Picture> picture) {
  Control(control, ControlKind::Image);
  placed_[control].picture = std::move(picture);
}

void FakeForm::MoveControl(const std::string& control, int left, int top, int width, int height) {
  const ControlKind kind = Control(control).kind;
  Placed& place = placed_[control];
  place.left = left, place.top = top, place.width = width, place.height = height;
  if (kind != ControlKind::Custom) return;
  // As the backends do: a new size is a new image, which the control then redraws.
  FakeControlHost& host = *hosts_.at(control);
  const int pixelWidth = width / ui_.twipsPerPixel, pixelHeight = height / ui_.twipsPerPixel;
  if (pixelWidth == host.surface.width && pixelHeight == host.surface.height) return;
  host.surface.width = pixelWidth, host.surface.height = pixelHeight;
  if (host.events) host.events->OnResize();
}

void FakeForm::SendToBack(const std::string& control) {
  Control(control);
  std::erase(drawingOrder_, control);
  drawingOrder_.insert(drawingOrder_.begin(), control);
}

CustomControlHost& FakeForm::CustomControl(const std::string& control) {
  return ControlHost(control);
}

FakeControlHost& FakeForm::ControlHost(const std::string& control) {
  Control(control, ControlKind::Custom);
  return *hosts_.at(control);
}

const FakeForm::Placed& FakeForm::Placement(const std::string& control) const {
  Control(control);
  return placed_.at(control);
}

std::unique_ptr<Form> FakeUi::CreateForm(const FormLayout& layout, FormEvents& events) {
  auto form = std::make_unique<FakeForm>(*this, layout, events, nextHandle_);
  nextHandle_ += 0x10;
  ++formsMade;
  forms.push_back(form.get());
  return form;
}

FakeForm& FakeUi::FormNamed(const std::string& name) {
  FakeForm* found = nullptr;
  for (FakeForm* form : forms) {
    if (form->layout.name != name) continue;
    if (found) throw std::logic_error("more than one window named " + name);
    found = form;
  }
  if (!found) throw std::invalid_argument("no window named " + name);
  return *found;
}

bool FakeUi::HasForm(const std::string& name) const {
  return std::any_of(forms.begin(), forms.end(),
                     [&](const FakeForm* form) { return form->layout.name == name; });
}

void FakeUi::Forget(FakeForm* form) { std::erase(forms, form); }

int FakeUi::MessageBox(const std::string& text, int buttons, const std::string& caption) {
  questions.push_back({text, caption, buttons});
  return messageBoxAnswer;
}

// A handler may take a form away: ask by handle.
void FakeUi::RaiseShowRequest() {
  std::vector<WindowHandle> handles;
  for (FakeForm* form : forms) handles.push_back(form->Handle());
  for (WindowHandle handle : handles)
    for (FakeForm* form : forms)
      if (form->Handle() == handle && !form->Closed()) {
        form->HearShowRequest();
        break;
      }
}

bool FakeUi::SetForegroundWindow(WindowHandle window) {
  foreground = window;
  return true;
}

bool FakeUi::GetExtendedStyle(WindowHandle window, int32_t* style) {
  *style = styles[window].extendedStyle;
  return true;
}

bool FakeUi::SetExtendedStyle(WindowHandle window, int32_t style) {
  FakeWindowStyle& s = styles[window];
  ++s.styleWrites;
  if (!(style & kExStyleLayered)) s.alpha = 255, s.layeredAttributesSet = false;
  s.extendedStyle = style;
  return true;
}

// As on Windows: only a layered window takes layered attributes.
bool FakeUi::SetLayeredWindowAttributes(WindowHandle window, uint32_t, uint8_t alpha,
                                        uint32_t flags) {
  FakeWindowStyle& s = styles[window];
  ++s.styleWrites;
  if (!(s.extendedStyle & kExStyleLayered) || !(flags & kLayeredAlpha)) return false;
  s.alpha = alpha;
  s.layeredAttributesSet = true;
  return true;
}

bool FakeUi::SetWindowPos(WindowHandle window, WindowHandle insertAfter, int, int, int, int,
                          uint32_t flags) {
  FakeWindowStyle& s = styles[window];
  ++s.setWindowPosCalls;
  if (insertAfter == kHwndTopmost && flags == (kSwpNoSize | kSwpNoMove))
    s.extendedStyle |= kExStyleTopmost;
  return true;
}

std::shared_ptr<const Picture> FakePictures::DecodeSkin() {
  ++decodes;
  if (failDecode) return nullptr;
  return std::make_shared<FakePicture>(789, 461);
}

std::shared_ptr<const Picture> FakePictures::DecodeButtonImage(const std::string& name) {
  buttonImagesDecoded.push_back(name);
  if (failDecode) return nullptr;
  return std::make_shared<StandInPicture>(name);
}

bool FakeNotifyIcon::ShellNotifyIcon(uint32_t message, const NotifyIconData& data) {
  if (message == NotifyIcon::kModify) {
    ++modifies;
  } else {
    calls.push_back({message, data});
  }
  const auto key = std::make_pair(data.hWnd, data.uID);
  if (message == NotifyIcon::kAdd) return shown.emplace(key, data).second;
  if (message == NotifyIcon::kDelete) return shown.erase(key) == 1;
  const auto icon = shown.find(key);
  if (message != NotifyIcon::kModify || icon == shown.end()) return false;
  if (data.uFlags & NotifyIconData::kTip)
    std::memcpy(icon->second.szTip, data.szTip, sizeof data.szTip);
  return true;
}

}  // namespace lintrel::fake
