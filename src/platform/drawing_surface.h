// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/picture.h"
#include "platform/ui.h"

namespace lintrel {

// A rectangle in pixels of a surface or a picture; right and bottom lie just outside it.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A horizontal or vertical line in pixels, from (x0, y0) towards (x1, y1), the end point not on it.
struct PixelLine {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  friend bool operator==(const PixelLine&, const PixelLine&) = default;
};

// The picture a control draws itself on. Everything drawn goes into an image the surface keeps,
// so that a covered and uncovered control shows what it last drew without being asked again.
// The program computes every position and colour; the surface only puts pixels where it is told,
// so that all platforms show the same pixels.
class DrawingSurface {
 public:
  virtual ~DrawingSurface() = default;

  // The control's size in pixels, and the twips in one of its pixels on each axis.
  virtual int PixelWidth() = 0;
  virtual int PixelHeight() = 0;
  virtual int TwipsPerPixelX() = 0;
  virtual int TwipsPerPixelY() = 0;

  // What the surface holds for the text it draws. Colours are 0x00BBGGRR.
  virtual FontChoice Font() = 0;
  virtual void SetFont(const FontChoice& font) = 0;
  virtual uint32_t TextColour() = 0;
  virtual void SetTextColour(uint32_t colour) = 0;
  // Opaque: the kept image is shown. Transparent: nothing the control draws shows (neither the
  // image nor the focus lines), and whatever lies behind the control shows through.
  virtual BackStyle Style() = 0;
  virtual void SetStyle(BackStyle style) = 0;

  // Fills the whole image with the host's background colour for controls.
  virtual void Clear() = 0;
  // Row top + i, from column left up to right, takes colour rows[i].
  virtual void FillRows(int left, int right, int top, const std::vector<Rgb>& rows) = 0;
  // Copies the part source of the picture into destination, stretched or shrunk to fill it
  // (nearest pixel), cut at the image's edges. Both have a positive width and height.
  virtual void StretchCopy(const Picture& picture, const PixelRect& source,
                           const PixelRect& destination) = 0;
  // The height in pixels of the text wrapped at word breaks into lines of at most width pixels
  // (a word longer than a line stands on a line of its own), in the surface's font, with the
  // rule of DrawText for "&". A width of 0 or less puts each word on a line of its own.
  virtual int TextHeight(const std::string& text, int width) = 0;
  // Draws the text in the surface's font and text colour, on no background of its own, wrapped
  // as TextHeight wraps it at the rectangle's width, each line centred in that width, the first
  // line at the rectangle's top; cut at the rectangle. "&" is not drawn and underlines the
  // character after it; "&&" draws one "&".
  virtual void DrawText(const std::string& text, const PixelRect& rect) = 0;
  // Shows what was drawn since the last refresh, and keeps it.
  virtual void Refresh() = 0;

  // Lines shown over the kept image, dotted and inverting: every other pixel from each line's
  // start is inverted, each line on its own (where two lines cross, the pixel is inverted twice).
  // They replace the lines shown before; none: no lines. The kept image itself is not changed.
  virtual void SetFocusLines(const std::vector<PixelLine>& lines) = 0;
};

}  // namespace lintrel
