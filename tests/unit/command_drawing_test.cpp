// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "unit/command_fixture.h"

namespace lintrel {
namespace {

using fake::DrawCall;
using testing_command::CommandTest;

struct Copy {
  PixelRect source, destination;
  friend bool operator==(const Copy&, const Copy&) = default;
};

void PrintTo(const Copy& c, std::ostream* out) {
  PrintTo(c.source, out);
  *out << " -> ";
  PrintTo(c.destination, out);
}

std::string Hex(const Rgb& c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02x%02x%02x", c.red, c.green, c.blue);
  return text;
}

// The image's frame, in its pixels: four 4 x 4 corners, 56-pixel top and bottom bands and
// 17-pixel left and right bands, in the order the slices are drawn.
const PixelRect kSources[8] = {{0, 0, 4, 4},    {4, 0, 60, 4},   {60, 0, 64, 4},
                               {60, 4, 64, 21}, {60, 21, 64, 25}, {4, 21, 60, 25},
                               {0, 21, 4, 25},  {0, 4, 4, 21}};

class CommandDrawing : public CommandTest {
 protected:
  void Size(int width, int height, int twipsPerPixel = 15) {
    surface().width = width, surface().height = height, surface().twipsPerPixel = twipsPerPixel;
  }
  void Redraw() {
    surface().calls.clear();
    command.OnResize();
  }
  std::vector<Copy> Copies() const {
    std::vector<Copy> copies;
    for (const DrawCall& call : host.surface.CallsOf(DrawCall::StretchCopy))
      copies.push_back({call.source, call.destination});
    return copies;
  }
  std::vector<Copy> Frame(const std::vector<PixelRect>& destinations) const {
    std::vector<Copy> copies;
    for (std::size_t i = 0; i < destinations.size(); ++i)
      copies.push_back({kSources[i], destinations[i]});
    return copies;
  }
  DrawCall Last(DrawCall::Kind kind) const { return host.surface.CallsOf(kind).back(); }
};

TEST_F(CommandDrawing, ARedrawClearsFillsTheFaceLaysTheFrameWritesTheCaptionAndShowsIt) {
  LoadAndInitialize({{"Caption", std::string("OK")}});
  Redraw();
  std::vector<DrawCall::Kind> kinds;
  for (const DrawCall& call : surface().calls) kinds.push_back(call.kind);
  std::vector<DrawCall::Kind> expected = {DrawCall::Clear, DrawCall::FillRows};
  expected.insert(expected.end(), 8, DrawCall::StretchCopy);
  expected.insert(expected.end(), {DrawCall::TextHeight, DrawCall::DrawText, DrawCall::Refresh,
                                   DrawCall::FocusLines});
  EXPECT_EQ(kinds, expected);
}

TEST_F(CommandDrawing, At64By25TheFrameIsCopiedPixelForPixel) {
  Size(64, 25);
  LoadAndInitialize({});
  Redraw();
  EXPECT_EQ(Copies(), Frame({kSources, kSources + 8}));
}

TEST_F(CommandDrawing, ALargeButtonStretchesTheEdgesAndKeepsTheCornersAtTheirSize) {
  Size(1000, 300);
  LoadAndInitialize({});
  Redraw();
  EXPECT_EQ(Copies(), Frame({{0, 0, 4, 4},
                             {4, 0, 996, 4},
                             {996, 0, 1000, 4},
                             {996, 4, 1000, 296},
                             {996, 296, 1000, 300},
                             {4, 296, 996, 300},
                             {0, 296, 4, 300},
                             {0, 4, 4, 296}}));
}

// The frame's geometry is 16-bit twips: a size past 32767 twips keeps the one before, while the
// face and the focus lines, which need no such geometry, fill the whole button.
TEST_F(CommandDrawing, PastThe16BitTwipsTheFrameKeepsThePreviousSize) {
  Size(1000, 300);
  LoadAndInitialize({});
  Redraw();
  const std::vector<Copy> at1000 = Copies();
  Size(2200, 300);  // 33000 twips
  surface().calls.clear();
  command.OnGotFocus();
  EXPECT_EQ(Copies(), at1000);
  EXPECT_EQ(Last(DrawCall::FillRows).right, 2199);
  EXPECT_EQ(Last(DrawCall::FocusLines).lines.at(2), (PixelLine{2195, 4, 2195, 296}));

  Size(2200, 2300);  // and 34500 twips high
  Redraw();
  EXPECT_EQ(Copies(), at1000);
  EXPECT_EQ(Last(DrawCall::FillRows).rows.size(), 2299u);
}

TEST_F(CommandDrawing, TheLast16BitTwipFitsAndTheNextDoesNot) {
  Size(32767, 25, 1);
  LoadAndInitialize({});
  Redraw();
  EXPECT_EQ(Copies().at(2).destination, (PixelRect{32707, 1, 32767, 61}));
  Size(32768, 25, 1);
  Redraw();
  EXPECT_EQ(Copies().at(2).destination, (PixelRect{32707, 1, 32767, 61}));
}

// Nothing drawn before: the geometry is 0, and only slices with pixels of their own are copied,
// none of them onto the button's right part.
TEST_F(CommandDrawing, AButtonTooWideFromTheStartDrawsNoSliceOfNoPixels) {
  Size(2200, 25);
  LoadAndInitialize({});
  Redraw();
  const std::vector<Copy> copies = Copies();
  EXPECT_EQ(copies.size(), 6u);
  for (const Copy& copy : copies) EXPECT_LE(copy.destination.right, 4);
}

TEST_F(CommandDrawing, TheCaptionIsCentredAsAWrappedBlockAndMayStandAboveTheTop) {
  const struct {
    const char* caption;
    int width, height;
    PixelRect rect;
  } cases[] = {
      {"OK", 143, 25, {4, 6, 139, 25}},                 // one line of 13
      {"OK", 143, 24, {4, 6, 139, 24}},                 // 5.5: to even
      {"OK", 143, 26, {4, 6, 139, 26}},                 // 6.5: to even
      {"OK", 143, 28, {4, 8, 139, 28}},                 // 7.5: to even
      {"one two three", 64, 40, {4, 7, 60, 40}},        // two lines
      {"one two three four", 64, 25, {4, -7, 60, 25}},  // three lines, taller than the button
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption + std::string(" at height ") + std::to_string(c.height));
    Size(c.width, c.height);
    LoadAndInitialize({{"Caption", std::string(c.caption)}});
    Redraw();
    EXPECT_EQ(Last(DrawCall::TextHeight).right, c.width - 8);
    EXPECT_EQ(Last(DrawCall::DrawText).rect, c.rect);
    EXPECT_EQ(Last(DrawCall::DrawText).text, c.caption);
  }
}

TEST(CommandColours, AColourTextGivesItsDigitPairsAsRedGreenBlue) {
  EXPECT_EQ(GradientColourFromText("&HC6C5D7"), (GradientColour{0xC600, 0xC500, 0xD700}));
  EXPECT_EQ(GradientColourFromText("&HFFFFFF"), (GradientColour{0xFF00, 0xFF00, 0xFF00}));
  EXPECT_EQ(GradientColourFromText("&H123456"), (GradientColour{0x1200, 0x3400, 0x5600}));
  EXPECT_EQ(GradientColourFromText("C6C5D7"), std::nullopt);
}

// Rows as the Windows gradient fill gives them in a 32-bit bitmap (read back under Wine).
TEST(CommandColours, GradientRowsAreThoseOfTheWindowsGradientFill) {
  const GradientColour light{0xFF00, 0xFF00, 0xFF00}, dark{0xC600, 0xC500, 0xD700};
  const std::vector<Rgb> face = VerticalGradientRows(light, dark, 25);
  ASSERT_EQ(face.size(), 24u);
  EXPECT_EQ(Hex(face[0]), "ffffff");
  EXPECT_EQ(Hex(face[1]), "fcfcfd");
  EXPECT_EQ(Hex(face[5]), "f3f2f6");
  EXPECT_EQ(Hex(face[12]), "e2e2eb");
  EXPECT_EQ(Hex(face[23]), "c8c7d8");
  const std::vector<Rgb> hover = VerticalGradientRows(dark, light, 25);
  EXPECT_EQ(Hex(hover[0]), "c6c5d7");
  EXPECT_EQ(Hex(hover[23]), "fcfcfd");

  const std::vector<Rgb> wide =
      VerticalGradientRows({0x0000, 0x1234, 0xFFFF}, {0xFFFF, 0x00FF, 0x0100}, 40);
  EXPECT_EQ(Hex(wide[0]), "0012ff");
  EXPECT_EQ(Hex(wide[1]), "0611f9");
  EXPECT_EQ(Hex(wide[20]), "83097d");
  EXPECT_EQ(Hex(wide[38]), "f90107");

  EXPECT_EQ(VerticalGradientRows(light, dark, 2).size(), 1u);
  EXPECT_TRUE(VerticalGradientRows(light, dark, 1).empty());
}

TEST_F(CommandDrawing, TheFaceLeavesTheLastColumnAndRowAndTurnsOverWithTheHover) {
  LoadAndInitialize({});
  Redraw();
  const DrawCall face = Last(DrawCall::FillRows);
  EXPECT_EQ(face.left, 0);
  EXPECT_EQ(face.right, 142);
  EXPECT_EQ(face.top, 0);
  ASSERT_EQ(face.rows.size(), 24u);
  EXPECT_EQ(Hex(face.rows.front()), "ffffff");
  EXPECT_EQ(Hex(face.rows.back()), "c8c7d8");

  // HighLight turns it over; HighLightSelect keeps the face it comes from, Selected and Normal
  // the plain one.
  const auto top = [this] { return Hex(Last(DrawCall::FillRows).rows.front()); };
  command.OnMouseMove(0, 0, 10, 10);
  EXPECT_EQ(top(), "c6c5d7");
  command.OnGotFocus();
  EXPECT_EQ(command.ButtonState(), Command::HighLightSelect);
  EXPECT_EQ(top(), "c6c5d7");
  command.OnTimer();
  EXPECT_EQ(top(), "ffffff");
  command.OnMouseMove(0, 0, 10, 10);
  EXPECT_EQ(command.ButtonState(), Command::HighLightSelect);
  EXPECT_EQ(top(), "ffffff");
}

TEST_F(CommandDrawing, TheAccessKeyAndCaptionColourFollowTheCaptionAndTheEnabledState) {
  LoadAndInitialize({{"FontColour", int32_t{0x112233}}});
  const struct {
    const char* caption;
    const char* key;
  } cases[] = {
      {"&Go", "G"},
      {"Save && Exit", "&"},
      {"Go&", ""},
      {"&\xC3\x9C" "ber", "\xC3\x9C"},  // a letter of two bytes
      {"O&K", "K"},
      {"OK", ""},  // no "&": no key left from before
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    command.SetCaption(c.caption);
    EXPECT_EQ(host.accessKey, c.key);
    EXPECT_EQ(Last(DrawCall::DrawText).colour, 0x112233u);
  }
  command.SetCaption("&Go");
  command.SetEnabled(false);
  EXPECT_EQ(host.accessKey, "");
  EXPECT_EQ(Last(DrawCall::DrawText).colour, 0xC0C0C0u);
  EXPECT_EQ(Last(DrawCall::DrawText).text, "&Go");
  command.SetEnabled(true);
  EXPECT_EQ(host.accessKey, "G");
}

TEST_F(CommandDrawing, TheFocusLinesShowInSelectedAndHighLightSelectOnly) {
  Size(64, 25);
  LoadAndInitialize({});
  const std::vector<PixelLine> rectangle = {
      {4, 4, 4, 21}, {4, 4, 60, 4}, {59, 4, 59, 21}, {4, 20, 60, 20}};
  const struct {
    const char* what;
    std::function<void()> step;
    bool shown;
  } steps[] = {
      {"Normal", [] {}, false},
      {"HighLight", [&] { command.OnMouseMove(0, 0, 10, 10); }, false},
      {"HighLightSelect", [&] { command.OnGotFocus(); }, true},
      {"Selected", [&] { command.OnTimer(); }, true},
      {"Selected redrawn with the Normal image", [&] { command.OnResize(); }, true},
      {"Normal again", [&] { command.OnLostFocus(); }, false},
      {"Disable", [&] { command.SetEnabled(false); }, false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    Redraw();
    s.step();
    Redraw();
    EXPECT_EQ(surface().focusLines, s.shown ? rectangle : std::vector<PixelLine>{});
  }
}

TEST_F(CommandDrawing, AMissingImageLeavesOutTheFrameAndDrawsTheRest) {
  CommandImages images = testing_command::StandInImages();
  images[static_cast<std::size_t>(CommandImage::HighLight)] = nullptr;
  Command button{host, store, images, [] {}};
  button.LoadProperties();
  surface().calls.clear();
  button.OnMouseMove(0, 0, 10, 10);
  EXPECT_TRUE(surface().CallsOf(DrawCall::StretchCopy).empty());
  EXPECT_EQ(surface().CallsOf(DrawCall::DrawText).size(), 1u);
  EXPECT_EQ(surface().CallsOf(DrawCall::Refresh).size(), 1u);
}

}  // namespace
}  // namespace lintrel
