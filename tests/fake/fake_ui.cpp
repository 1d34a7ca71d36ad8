#include "fake/fake_ui.h"

#include <algorithm>
#include <stdexcept>

namespace lintrel::fake {

FakeForm::FakeForm(FakeUi& ui, const FormSpec& layout, FormEvents& events, WindowHandle handle)
    : layout(layout), ui_(ui), events_(events), handle_(handle), caption_(layout.caption) {
  // A thin fixed border of 3 pixels and a 22-pixel title bar, as at 96 dots per inch.
  width_ = layout.clientWidth + 90;
  height_ = layout.clientHeight + 375;
  for (const auto& control : layout.controls) {
    if (control.kind == ControlKind::CheckBox) checks_[control.name] = 0;
    if (control.kind == ControlKind::DropDownList) listIndexes_[control.name] = -1;
    if (control.kind == ControlKind::Label || control.kind == ControlKind::Button)
      texts_[control.name] = control.caption;
  }
  for (const auto& timer : layout.timers) timers_[timer.name] = false;
}

FakeForm::~FakeForm() { ui_.Forget(this); }

// An unknown name is a fault in the program's layout: fail the test loudly.
const ControlSpec& FakeForm::Control(const std::string& name, ControlKind kind) const {
  for (const auto& control : layout.controls)
    if (control.name == name && control.kind == kind) return control;
  throw std::invalid_argument("no such control: " + name);
}

void FakeForm::SetState(int state) {
  state_ = state;
  events_.OnResize();
}

void FakeForm::SetText(const std::string& control, const std::string& text) {
  if (!texts_.count(control)) throw std::invalid_argument("no text on: " + control);
  texts_[control] = text;
}

std::string FakeForm::Text(const std::string& control) {
  if (!texts_.count(control)) throw std::invalid_argument("no text on: " + control);
  return texts_[control];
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
  if (!timers_.count(timer)) throw std::invalid_argument("no such timer: " + timer);
  if (enabled) ++timerStarts[timer];
  timers_[timer] = enabled;
}

bool FakeForm::TimerEnabled(const std::string& timer) {
  if (!timers_.count(timer)) throw std::invalid_argument("no such timer: " + timer);
  return timers_[timer];
}

bool FakeForm::FireTimer(const std::string& timer) {
  if (!TimerEnabled(timer)) return false;
  events_.OnTimer(timer);
  return true;
}

std::unique_ptr<Form> FakeUi::CreateForm(const FormSpec& layout, FormEvents& events) {
  auto form = std::make_unique<FakeForm>(*this, layout, events, nextHandle_);
  nextHandle_ += 0x10;
  forms.push_back(form.get());
  return form;
}

void FakeUi::Forget(FakeForm* form) { std::erase(forms, form); }

int FakeUi::MessageBox(const std::string& text, int buttons, const std::string& caption) {
  questions.push_back({text, caption, buttons});
  return messageBoxAnswer;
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
  if (!(style & kExStyleLayered)) s.alpha = 255, s.layeredAttributesSet = false;
  s.extendedStyle = style;
  return true;
}

// As on Windows: only a layered window takes layered attributes.
bool FakeUi::SetLayeredWindowAttributes(WindowHandle window, uint32_t, uint8_t alpha,
                                        uint32_t flags) {
  FakeWindowStyle& s = styles[window];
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

bool FakeNotifyIcon::ShellNotifyIcon(uint32_t message, const NotifyIconData& data) {
  calls.push_back({message, data});
  const auto key = std::make_pair(data.hWnd, data.uID);
  if (message == NotifyIcon::kAdd) return shown.emplace(key, data).second;
  if (message == NotifyIcon::kDelete) return shown.erase(key) == 1;
  return false;
}

}  // namespace lintrel::fake
