// SPDX-License-Identifier: MIT
#include "fake/fake_drawing_surface.h"

#include <stdexcept>

#include "text/ascii_text.h"

namespace lintrel::fake {

namespace {

std::string NameOf(const Picture& picture) {
  const auto* standIn = dynamic_cast<const StandInPicture*>(&picture);
  return standIn ? standIn->name : "(a picture)";
}

// The characters DrawText shows: "&" marks the next one, "&&" is one "&".
std::string Shown(const std::string& text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && ++i == text.size()) break;
    shown += text[i];
  }
  return shown;
}

}  // namespace

void FakeDrawingSurface::Clear() { calls.push_back(DrawCall(DrawCall::Clear)); }

void FakeDrawingSurface::FillRows(int left, int right, int top, const std::vector<Rgb>& rows) {
  if (left < 0 || right > width || left >= right || top < 0 ||
      top + static_cast<int>(rows.size()) > height)
    throw std::logic_error("rows outside the surface");
  DrawCall call(DrawCall::FillRows);
  call.left = left, call.right = right, call.top = top, call.rows = rows;
  calls.push_back(call);
}

void FakeDrawingSurface::StretchCopy(const Picture& picture, const PixelRect& source,
                                     const PixelRect& destination) {
  if (destination.right <= destination.left || destination.bottom <= destination.top ||
      source.right <= source.left || source.bottom <= source.top)
    throw std::logic_error("a copy of no pixels");
  if (source.left < 0 || source.top < 0 || source.right > picture.Width() ||
      source.bottom > picture.Height())
    throw std::logic_error("a copy from outside the picture");
  DrawCall call(DrawCall::StretchCopy);
  call.picture = NameOf(picture), call.source = source, call.destination = destination;
  calls.push_back(call);
}

// Words of fixed-width characters filled greedily into lines; a line holds at least one word.
int FakeDrawingSurface::TextHeight(const std::string& text, int lineWidth) {
  DrawCall call(DrawCall::TextHeight);
  call.text = text, call.right = lineWidth, call.font = font;
  calls.push_back(call);
  const std::string shown = Shown(text);
  int lines = 0, used = 0;
  std::size_t start = 0;
  while (start <= shown.size()) {
    std::size_t end = shown.find(' ', start);
    if (end == std::string::npos) end = shown.size();
    const int word = static_cast<int>(end - start) * kCharWidth;
    if (lines == 0 || used + kCharWidth + word > lineWidth) {
      ++lines;
      used = word;
    } else {
      used += kCharWidth + word;
    }
    start = end + 1;
  }
  return lines * kLineHeight;
}

void FakeDrawingSurface::DrawText(const std::string& text, const PixelRect& rect) {
  DrawCall call(DrawCall::DrawText);
  call.text = text, call.rect = rect, call.colour = textColour, call.font = font;
  calls.push_back(call);
}

void FakeDrawingSurface::Refresh() { calls.push_back(DrawCall(DrawCall::Refresh)); }

void FakeDrawingSurface::SetFocusLines(const std::vector<PixelLine>& lines) {
  DrawCall call(DrawCall::FocusLines);
  call.lines = lines;
  calls.push_back(call);
  focusLines = lines;
}

std::vector<std::string> FakeDrawingSurface::ImagesDrawn() const {
  std::vector<std::string> images;
  for (const DrawCall& call : calls) {
    if (call.kind == DrawCall::Clear) images.emplace_back();
    if (call.kind == DrawCall::StretchCopy && !images.empty()) {
      if (images.back().empty()) images.back() = call.picture;
      if (images.back() != call.picture) throw std::logic_error("two images in one redraw");
    }
  }
  return images;
}

std::vector<DrawCall> FakeDrawingSurface::LastRedraw() const {
  for (std::size_t i = calls.size(); i-- > 0;)
    if (calls[i].kind == DrawCall::Clear)
      return std::vector<DrawCall>(calls.begin() + static_cast<std::ptrdiff_t>(i), calls.end());
  return {};
}

std::vector<DrawCall> FakeDrawingSurface::CallsOf(DrawCall::Kind kind) const {
  std::vector<DrawCall> found;
  for (const DrawCall& call : calls)
    if (call.kind == kind) found.push_back(call);
  return found;
}

void FakeControlHost::StartTimer(int intervalMs) {
  timerIntervalMs = intervalMs;
  ++timerStarts;
}

bool FakeControlHost::FireTimer() {
  if (timerIntervalMs == 0 || !events) return false;
  events->OnTimer();
  return true;
}

bool FakeControlHost::PressAccessKey(const std::string& key) {
  if (accessKey.empty() || key.size() != accessKey.size() || !events) return false;
  for (std::size_t i = 0; i < key.size(); ++i)
    if (AsciiLower(key[i]) != AsciiLower(accessKey[i])) return false;
  GiveFocus();
  events->OnAccessKey();
  return true;
}

bool FakeControlHost::PressKey(int keyCode) {
  if (!focused || !events || (keyCode != kKeyReturn && keyCode != kKeySpace)) return false;
  events->OnKeyDown(keyCode);
  return true;
}

void FakeControlHost::GiveFocus() {
  if (focused || !events) return;
  focused = true;
  events->OnGotFocus();
}

void FakeControlHost::TakeFocus() {
  if (!focused || !events) return;
  focused = false;
  events->OnLostFocus();
}

}  // namespace lintrel::fake
