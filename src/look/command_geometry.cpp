// SPDX-License-Identifier: MIT
#include "look/command_geometry.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "look/command_properties.h"

namespace lintrel {

namespace {

int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// A step whose result does not fit the 16-bit slot leaves the slot as it was.
void StoreIfFits(int16_t& slot, double value) {
  const double rounded = std::nearbyint(value);
  if (rounded >= std::numeric_limits<int16_t>::min() &&
      rounded <= std::numeric_limits<int16_t>::max())
    slot = static_cast<int16_t>(rounded);
}

uint8_t Channel(uint16_t top, uint16_t bottom, int y, int n) {
  return static_cast<uint8_t>((int64_t{top} * (n - y) + int64_t{bottom} * y) / n / 256);
}

}  // namespace

std::optional<GradientColour> GradientColourFromText(const std::string& colourText) {
  const std::optional<int64_t> number = NumberFromText(colourText);
  if (!number || *number < 0) return std::nullopt;
  char digits[24];
  std::snprintf(digits, sizeof digits, "%llX", static_cast<unsigned long long>(*number));
  const std::string hex = digits;
  // A pair past the digits' end is empty, and "&H" "" "00" is 0.
  const auto pair = [&hex](std::size_t first) -> uint16_t {
    const std::string p = first < hex.size() ? hex.substr(first, 2) : std::string();
    return static_cast<uint16_t>(*NumberFromText("&H" + p + "00"));
  };
  return GradientColour{pair(0), pair(2), pair(4)};
}

std::vector<Rgb> VerticalGradientRows(GradientColour top, GradientColour bottom, int pixelHeight) {
  std::vector<Rgb> rows;
  const int n = pixelHeight - 1;
  for (int y = 0; y < n; ++y)
    rows.push_back({Channel(top.red, bottom.red, y, n), Channel(top.green, bottom.green, y, n),
                    Channel(top.blue, bottom.blue, y, n)});
  return rows;
}

void SliceGeometry::Update(double widthTwips, double heightTwips) {
  StoreIfFits(W_, widthTwips);
  StoreIfFits(H_, heightTwips);
}

std::array<Slice, 8> SliceGeometry::Slices() const {
  // W and H are 0 or more and at most 32767, so every value here fits 16 bits.
  const auto s = [](int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                    int sourceHeight) {
    return Slice{static_cast<int16_t>(x),           static_cast<int16_t>(y),
                 static_cast<int16_t>(width),       static_cast<int16_t>(height),
                 static_cast<int16_t>(sourceX),     static_cast<int16_t>(sourceY),
                 static_cast<int16_t>(sourceWidth), static_cast<int16_t>(sourceHeight)};
  };
  const int W = W_, H = H_;
  return {
      s(1, 1, 60, 60, 0, 0, 60, 60),                 // top-left corner
      s(60, 1, W - 120, 60, 60, 1, 840, 60),         // top edge
      s(W - 60, 1, 60, 60, 900, 1, 60, 60),          // top-right corner
      s(W - 60, 60, 60, H - 120, 900, 60, 60, 255),  // right edge
      s(W - 60, H - 60, 60, 60, 900, 315, 60, 60),   // bottom-right corner
      s(60, H - 60, W - 120, 60, 60, 315, 840, 60),  // bottom edge
      s(1, H - 60, 60, 60, 0, 315, 60, 60),          // bottom-left corner
      s(1, 60, 60, H - 120, 1, 60, 60, 255),         // left edge
  };
}

PixelSlice SliceInPixels(const Slice& slice, int twipsPerPixelX, int twipsPerPixelY) {
  const auto pixels = [](int x, int y, int width, int height, double perX, double perY) {
    return PixelRect{RoundHalfEven(x / perX), RoundHalfEven(y / perY),
                     RoundHalfEven((x + width) / perX), RoundHalfEven((y + height) / perY)};
  };
  return {pixels(slice.x, slice.y, slice.width, slice.height, twipsPerPixelX, twipsPerPixelY),
          pixels(slice.sourceX, slice.sourceY, slice.sourceWidth, slice.sourceHeight,
                 kImageTwipsPerPixel, kImageTwipsPerPixel)};
}

PixelRect CaptionRect(int sw, int sh, int th) {
  return {4, RoundHalfEven((sh - th) / 2.0), sw - 4, sh};
}

std::array<PixelLine, 4> FocusLines(double widthTwips, double heightTwips, int twipsPerPixelX,
                                    int twipsPerPixelY) {
  const auto x = [twipsPerPixelX](double twips) { return RoundHalfEven(twips / twipsPerPixelX); };
  const auto y = [twipsPerPixelY](double twips) { return RoundHalfEven(twips / twipsPerPixelY); };
  const double W = widthTwips, H = heightTwips;
  return {
      PixelLine{x(60), y(60), x(60), y(H - 60)},          // LeftLine
      PixelLine{x(60), y(60), x(W - 60), y(60)},          // TopLine
      PixelLine{x(W - 70), y(60), x(W - 70), y(H - 60)},  // RightLine
      PixelLine{x(60), y(H - 70), x(W - 60), y(H - 70)},  // BottomLine
  };
}

std::string AccessKeyOf(const std::string& caption) {
  const std::size_t amp = caption.find('&');
  if (amp == std::string::npos || amp + 1 == caption.size()) return {};
  const auto lead = static_cast<unsigned char>(caption[amp + 1]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return caption.substr(amp + 1, length);
}

}  // namespace lintrel
