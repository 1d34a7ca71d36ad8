// SPDX-License-Identifier: MIT
#include <vector>

#include "look/Command.h"

namespace lintrel {

namespace {

const GradientColour kDark = *GradientColourFromText(Command::kDarkFace);
const GradientColour kLight = *GradientColourFromText(Command::kLightFace);

}  // namespace

void Command::DrawButton(CommandImage image) {
  // The access key follows the caption, so that a caption without one leaves no stale key.
  if (Enabled_) {
    host_.SetAccessKey(AccessKeyOf(Caption_));
    surface_.SetTextColour(CachedFontColour_);
  } else {
    ButtonState_ = Disable;
    surface_.SetTextColour(kDisabledCaptionColour);
    host_.SetAccessKey("");
  }
  // Disable and HighLightSelect keep the face of the look before them.
  if (ButtonState_ == Normal || ButtonState_ == Selected) HoverFace_ = false;
  if (ButtonState_ == HighLight) HoverFace_ = true;
  surface_.Clear();
  DrawFace();
  DrawSlices(image);
  DrawCaption(Caption_);
  surface_.Refresh();
  std::vector<PixelLine> lines;
  if (ButtonState_ == Selected || ButtonState_ == HighLightSelect) {
    const auto focus = FocusLines(WidthTwips(), HeightTwips(), surface_.TwipsPerPixelX(),
                                  surface_.TwipsPerPixelY());
    lines.assign(focus.begin(), focus.end());
  }
  surface_.SetFocusLines(lines);
}

// The gradient fill leaves out the last column and row, which the frame covers.
void Command::DrawFace() {
  const int height = surface_.PixelHeight();
  const std::vector<Rgb> rows = HoverFace_ ? VerticalGradientRows(kDark, kLight, height)
                                           : VerticalGradientRows(kLight, kDark, height);
  const int right = surface_.PixelWidth() - 1;
  if (right > 0 && !rows.empty()) surface_.FillRows(0, right, 0, rows);
}

// A slice that comes to no pixels, or to a negative size while the geometry keeps an earlier
// size, is not drawn.
void Command::DrawSlices(CommandImage image) {
  slices_.Update(WidthTwips(), HeightTwips());
  const Picture* picture = images_[static_cast<std::size_t>(image)].get();
  if (!picture) return;
  for (const Slice& slice : slices_.Slices()) {
    const PixelSlice pixels =
        SliceInPixels(slice, surface_.TwipsPerPixelX(), surface_.TwipsPerPixelY());
    const PixelRect& to = pixels.destination;
    if (to.right <= to.left || to.bottom <= to.top) continue;
    surface_.StretchCopy(*picture, pixels.source, to);
  }
}

double Command::WidthTwips() {
  return static_cast<double>(surface_.PixelWidth()) * surface_.TwipsPerPixelX();
}

double Command::HeightTwips() {
  return static_cast<double>(surface_.PixelHeight()) * surface_.TwipsPerPixelY();
}

void Command::DrawCaption(const std::string& text) {
  const int sw = surface_.PixelWidth(), sh = surface_.PixelHeight();
  const int th = surface_.TextHeight(text, sw - 8);
  surface_.DrawText(text, CaptionRect(sw, sh, th));
}

}  // namespace lintrel
