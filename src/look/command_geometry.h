// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/drawing_surface.h"

namespace lintrel {

// The six state images of the push button, each 64 x 25 pixels, in the order of their names.
enum class CommandImage { Normal, HighLight, Selected, HighLightSelect, Pressed, Disable };
inline constexpr std::array<const char*, 6> kCommandImageNames = {
    "Normal", "HighLight", "Selected", "HighLightSelect", "Pressed", "Disable"};
// An image's size in twips: one of its pixels is 15 twips, whatever the screen's are.
inline constexpr int kImageWidthTwips = 960, kImageHeightTwips = 375, kImageTwipsPerPixel = 15;

// One corner of a gradient, 16 bits a channel.
struct GradientColour {
  uint16_t red = 0, green = 0, blue = 0;
  friend bool operator==(const GradientColour&, const GradientColour&) = default;
};

// A colour given as the text of a hexadecimal number, such as "&HC6C5D7": the number's digits
// written back in hexadecimal, pairs 1, 2 and 3 as red, green and blue, each pair p as p00.
// None when the text is no number.
std::optional<GradientColour> GradientColourFromText(const std::string& colourText);

// The rows a vertical two-colour gradient fills from (0, 0) up to (width - 1, height - 1),
// where the lower right stands just outside, as the Windows gradient fill computes them: row y
// of the height - 1 rows is (top * (n - y) + bottom * y) / n, 8 bits a channel, n = height - 1.
std::vector<Rgb> VerticalGradientRows(GradientColour top, GradientColour bottom, int pixelHeight);

// One frame slice: where it goes on the button and where it comes from in the image, twips.
struct Slice {
  int16_t x = 0, y = 0, width = 0, height = 0;
  int16_t sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
};

// The button's size in signed 16-bit twips, from which the eight slices are placed. A size that
// does not fit keeps what the previous update gave (at first 0).
class SliceGeometry {
 public:
  // widthTwips and heightTwips are rounded to the nearest integer, halves to even.
  void Update(double widthTwips, double heightTwips);
  // The eight slices in drawing order: the top-left corner, the top edge, the top-right corner,
  // the right edge, the bottom-right corner, the bottom edge, the bottom-left corner, the left
  // edge. Corners are copied at their own size; edges stretched along the button's sides.
  std::array<Slice, 8> Slices() const;
  int16_t W() const { return W_; }
  int16_t H() const { return H_; }

 private:
  int16_t W_ = 0, H_ = 0;
};

// A slice in pixels: the destination on a surface of that many twips per pixel, the source in
// the image's pixels. Each edge is rounded to the nearest pixel, halves to even, so that slices
// that meet in twips meet in pixels.
struct PixelSlice {
  PixelRect destination, source;
};
PixelSlice SliceInPixels(const Slice& slice, int twipsPerPixelX, int twipsPerPixelY);

// Where the caption is drawn on a surface of sw x sh pixels, for a text th pixels high wrapped
// within it: 4 pixels in from the sides, the block's middle on the surface's middle (a half pixel
// to even), down to the bottom.
PixelRect CaptionRect(int sw, int sh, int th);

// The focus rectangle 4 pixels inside each edge of a surface of widthTwips x heightTwips:
// left, top, right and bottom lines.
std::array<PixelLine, 4> FocusLines(double widthTwips, double heightTwips, int twipsPerPixelX,
                                    int twipsPerPixelY);

// The character after the first "&" of a caption (one UTF-8 character); empty when there is no
// "&" or nothing after it.
std::string AccessKeyOf(const std::string& caption);

}  // namespace lintrel
