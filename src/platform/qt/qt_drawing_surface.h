// SPDX-License-Identifier: MIT
#pragma once
#include <QFont>
#include <QImage>
#include <QWidget>
#include <vector>

#include "platform/drawing_surface.h"

namespace lintrel::qt {

// A custom control's surface: an image of the widget's size at the screen's device pixel ratio
// (the program draws in logical pixels), which the widget shows whenever it paints, so that a covered and uncovered control shows what was last drawn.
class QtDrawingSurface : public DrawingSurface {
 public:
  QtDrawingSurface(QWidget& widget, int twipsPerPixelX, int twipsPerPixelY);

  int PixelWidth() override { return widget_.width(); }
  int PixelHeight() override { return widget_.height(); }
  int TwipsPerPixelX() override { return twipsPerPixelX_; }
  int TwipsPerPixelY() override { return twipsPerPixelY_; }
  FontChoice Font() override { return font_; }
  void SetFont(const FontChoice& font) override;
  uint32_t TextColour() override { return textColour_; }
  void SetTextColour(uint32_t colour) override { textColour_ = colour & 0xFFFFFF; }
  BackStyle Style() override { return style_; }
  void SetStyle(BackStyle style) override;
  void Clear() override;
  void FillRows(int left, int right, int top, const std::vector<Rgb>& rows) override;
  void StretchCopy(const Picture& picture, const PixelRect& source,
                   const PixelRect& destination) override;
  int TextHeight(const std::string& text, int width) override;
  void DrawText(const std::string& text, const PixelRect& rect) override;
  void Refresh() override { widget_.update(); }
  void SetFocusLines(const std::vector<PixelLine>& lines) override;

  // What the widget shows: the kept image with the focus lines inverted over it; nothing while
  // the style is transparent.
  void Paint(QWidget& on);

 private:
  // The kept image, made anew in the control's background colour when the widget's size has
  // changed since.
  QImage& Image();

  QWidget& widget_;
  const int twipsPerPixelX_, twipsPerPixelY_;
  QImage image_;
  FontChoice font_;
  QFont qFont_;
  uint32_t textColour_ = 0;
  BackStyle style_ = BackStyle::Opaque;
  std::vector<PixelLine> lines_;
};

}  // namespace lintrel::qt
