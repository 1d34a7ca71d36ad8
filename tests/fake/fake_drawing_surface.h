// SPDX-License-Identifier: MIT
#pragma once
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/custom_control.h"
#include "platform/drawing_surface.h"
#include "platform/picture.h"

namespace lintrel {

// How test failures show the surface's rectangles and lines.
inline void PrintTo(const PixelRect& r, std::ostream* out) {
  *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
inline void PrintTo(const PixelLine& l, std::ostream* out) {
  *out << "(" << l.x0 << ", " << l.y0 << ")-(" << l.x1 << ", " << l.y1 << ")";
}

}  // namespace lintrel

namespace lintrel::fake {

// A picture that only has a name and a size, standing in for a decoded one.
class StandInPicture : public Picture {
 public:
  explicit StandInPicture(std::string name, int width = 64, int height = 25)
      : name(std::move(name)), width_(width), height_(height) {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }

  const std::string name;

 private:
  int width_, height_;
};

// One call on the surface, with what it was given and the surface's text state at the time.
struct DrawCall {
  enum Kind { Clear, FillRows, StretchCopy, TextHeight, DrawText, Refresh, FocusLines };
  explicit DrawCall(Kind kind) : kind(kind) {}
  Kind kind;
  // FillRows: the columns and first row; StretchCopy's picture (a StandInPicture's name).
  int left = 0, right = 0, top = 0;
  std::vector<Rgb> rows;
  std::string picture;
  PixelRect source, destination;
  // TextHeight and DrawText: right holds TextHeight's width.
  std::string text;
  PixelRect rect;
  uint32_t colour = 0;
  FontChoice font;
  std::vector<PixelLine> lines;
};

// A surface that records every call. It measures text as lines of fixed-width characters and
// fails the test loudly on a call outside its contract (a copy of no pixels or from outside the
// picture, rows outside the surface).
class FakeDrawingSurface : public DrawingSurface {
 public:
  static constexpr int kCharWidth = 6, kLineHeight = 13;

  int PixelWidth() override { return width; }
  int PixelHeight() override { return height; }
  int TwipsPerPixelX() override { return twipsPerPixel; }
  int TwipsPerPixelY() override { return twipsPerPixel; }
  FontChoice Font() override { return font; }
  void SetFont(const FontChoice& newFont) override { font = newFont; }
  uint32_t TextColour() override { return textColour; }
  void SetTextColour(uint32_t colour) override { textColour = colour; }
  BackStyle Style() override { return style; }
  void SetStyle(BackStyle newStyle) override { style = newStyle; }
  void Clear() override;
  void FillRows(int left, int right, int top, const std::vector<Rgb>& rows) override;
  void StretchCopy(const Picture& picture, const PixelRect& source,
                   const PixelRect& destination) override;
  int TextHeight(const std::string& text, int width) override;
  void DrawText(const std::string& text, const PixelRect& rect) override;
  void Refresh() override;
  void SetFocusLines(const std::vector<PixelLine>& lines) override;

  // The images of the redraws since the log was last cleared, one for each redraw: the name of
  // the picture its slices came from ("" when none was copied).
  std::vector<std::string> ImagesDrawn() const;
  // The calls of the last redraw, from its Clear on.
  std::vector<DrawCall> LastRedraw() const;
  std::vector<DrawCall> CallsOf(DrawCall::Kind kind) const;

  int width = 143, height = 25, twipsPerPixel = 15;
  FontChoice font;
  uint32_t textColour = 0;
  BackStyle style = BackStyle::Opaque;
  std::vector<DrawCall> calls;
  // The lines shown now.
  std::vector<PixelLine> focusLines;
};

// The window side of a custom control: it hands the control its surface, keeps its access key,
// runs its timer and says where the pointer is; a test raises events through it.
class FakeControlHost : public CustomControlHost {
 public:
  DrawingSurface& Surface() override { return surface; }
  void SetEvents(CustomControlEvents* newEvents) override { events = newEvents; }
  void SetAccessKey(const std::string& key) override { accessKey = key; }
  void SetFocus() override { GiveFocus(); }
  void StartTimer(int intervalMs) override;
  bool PointerOverControl() override { return pointerOver; }

  // Ticks the timer if it runs; says whether it ticked.
  bool FireTimer();
  // The focus comes to the control or leaves it; nothing when it is there or away already.
  void GiveFocus();
  void TakeFocus();
  // As the window routes a key pressed with Alt: only the control's own access key reaches it
  // (letters in either case), after the focus. Says whether it did.
  bool PressAccessKey(const std::string& key);
  // A key down on the control: it reaches the control only while it has the focus, and only
  // Return and Space do. Says whether it did.
  bool PressKey(int keyCode);

  FakeDrawingSurface surface;
  CustomControlEvents* events = nullptr;
  std::string accessKey;
  int timerIntervalMs = 0;  // 0: not running
  int timerStarts = 0;
  bool pointerOver = false;
  bool focused = false;
};

}  // namespace lintrel::fake
