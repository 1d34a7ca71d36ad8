// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace lintrel {
namespace {

// The state images the programs carry, as committed beside their generator.
const std::filesystem::path kFolder =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "button";

struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, top row first
  uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

uint32_t Little(const std::vector<unsigned char>& bytes, std::size_t at, int size) {
  uint32_t value = 0;
  for (int i = size; i-- > 0;) value = value << 8 | bytes.at(at + static_cast<std::size_t>(i));
  return value;
}

// An uncompressed 24-bit BMP, bottom-up; anything else fails the test.
Bitmap Read(const std::string& name) {
  std::ifstream file(kFolder / (name + ".bmp"), std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
  Bitmap bitmap;
  EXPECT_GE(bytes.size(), 54u) << name;
  if (bytes.size() < 54) return bitmap;
  EXPECT_EQ(Little(bytes, 0, 2), 0x4D42u) << name;
  EXPECT_EQ(Little(bytes, 28, 2), 24u) << name << ": bits a pixel";
  EXPECT_EQ(Little(bytes, 30, 4), 0u) << name << ": compression";
  bitmap.width = static_cast<int>(Little(bytes, 18, 4));
  bitmap.height = static_cast<int>(Little(bytes, 22, 4));
  const std::size_t offset = Little(bytes, 10, 4);
  const std::size_t stride = (static_cast<std::size_t>(bitmap.width) * 3 + 3) / 4 * 4;
  EXPECT_EQ(bytes.size(), offset + stride * static_cast<std::size_t>(bitmap.height)) << name;
  for (int y = 0; y < bitmap.height; ++y)
    for (int x = 0; x < bitmap.width; ++x) {
      const std::size_t at = offset + stride * static_cast<std::size_t>(bitmap.height - 1 - y) +
                             static_cast<std::size_t>(x) * 3;
      bitmap.pixels.push_back(Little(bytes, at, 3));
    }
  return bitmap;
}

// The frame's colours at the middle of each side, from the outermost pixel inwards.
const struct {
  const char* name;
  uint32_t top[4], bottom[4], left[4], right[4];
} kFrames[] = {
    {"Normal",
     {0xDCD6C2, 0x003C74, 0xF3F3EE, 0xF3F3EE},
     {0xFAFAF6, 0x003C74, 0xD6D0C5, 0xE2DFD6},
     {0xE2DECB, 0x003C74, 0xF4F4F0, 0xF4F4F0},
     {0xF0EEE0, 0x003C74, 0xE8E5DF, 0xEEEDE7}},
    {"HighLight",
     {0xDCD6C2, 0x003C74, 0xFFF0CF, 0xFDD889},
     {0xFAFAF6, 0x003C74, 0xE59700, 0xF8B330},
     {0xE2DECB, 0x003C74, 0xFCCA69, 0xFBCA6A},
     {0xF0EEE0, 0x003C74, 0xFCCA69, 0xFBCA6A}},
    {"Selected",
     {0x003C74, 0xCEE7FF, 0xCEE7FF, 0xF3F3EE},
     {0x003C74, 0x6982EE, 0x6982EE, 0xECEBE6},
     {0x003C74, 0xA9C5EF, 0xA8C6F0, 0xF3F3EE},
     {0x003C74, 0xA9C5EF, 0xA9C5EF, 0xF3F3EE}},
    {"HighLightSelect",
     {0x003C74, 0xFFF0CF, 0xFFF0CF, 0xF3F3EE},
     {0x003C74, 0xE59700, 0xE59700, 0xF3F3EE},
     {0x003C74, 0xFDD889, 0xFCD279, 0xF3F3EE},
     {0x003C74, 0xFDD889, 0xFDD889, 0xF3F3EE}},
    {"Pressed",
     {0xDCD6C2, 0x003C74, 0xD1CCC1, 0xDCD8CF},
     {0xFAFAF6, 0x003C74, 0xF2F1EE, 0xEAE9E3},
     {0xE2DECB, 0x003C74, 0xD7D4CB, 0xDDDBD3},
     {0xF0EEE0, 0x003C74, 0xE4E3DC, 0xE3E2DC}},
    {"Disable",
     {0xECE9D8, 0xC9C7BA, 0xF5F4EA, 0xF5F4EA},
     {0xECE9D8, 0xC9C7BA, 0xF5F4EA, 0xF5F4EA},
     {0xECE9D8, 0xC9C7BA, 0xF5F4EA, 0xF5F4EA},
     {0xECE9D8, 0xC9C7BA, 0xF5F4EA, 0xF5F4EA}},
};

// The edges are one colour along their whole length between the corners, so that a stretched
// copy shows the same pixels whichever way a platform samples it.
TEST(CommandImages, EachImageIs64By25WithItsFrameAlongTheWholeOfEverySide) {
  for (const auto& frame : kFrames) {
    SCOPED_TRACE(frame.name);
    const Bitmap image = Read(frame.name);
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 25);
    for (int depth = 0; depth < 4; ++depth) {
      for (int x = 4; x < 60; ++x) {
        ASSERT_EQ(image.At(x, depth), frame.top[depth]) << "x " << x << " depth " << depth;
        ASSERT_EQ(image.At(x, 24 - depth), frame.bottom[depth]) << "x " << x;
      }
      for (int y = 4; y < 21; ++y) {
        ASSERT_EQ(image.At(depth, y), frame.left[depth]) << "y " << y << " depth " << depth;
        ASSERT_EQ(image.At(63 - depth, y), frame.right[depth]) << "y " << y;
      }
    }
  }
}

TEST(CommandImages, NormalsTopLeftCornerBendsThroughTheGivenPixels) {
  const uint32_t corner[4][4] = {{0xE9E7D5, 0xE4DFCE, 0xE1DDCA, 0xE0DCC9},
                                 {0xE4DFCE, 0xE6E1D0, 0x7A95A8, 0x255783},
                                 {0xE2DECB, 0x7A95A8, 0x557DA2, 0xC0CFDD},
                                 {0xE2DECB, 0x255783, 0xBFCEDC, 0xFEFEFE}};
  const Bitmap normal = Read("Normal");
  ASSERT_EQ(normal.width, 64);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(normal.At(x, y), corner[y][x]) << x << ", " << y;
}

// The other corners bend the same way: the border meets the corner pixel of neither side.
TEST(CommandImages, EveryCornerIsRounded) {
  for (const auto& frame : kFrames) {
    SCOPED_TRACE(frame.name);
    const Bitmap image = Read(frame.name);
    ASSERT_EQ(image.width, 64);
    const int border = frame.top[0] == 0x003C74 ? 0 : 1;
    for (const auto& [x, y] : {std::pair{border, border}, std::pair{63 - border, border},
                               std::pair{border, 24 - border}, std::pair{63 - border, 24 - border}})
      EXPECT_NE(image.At(x, y), frame.top[border]) << x << ", " << y;
  }
}

}  // namespace
}  // namespace lintrel
