// SPDX-License-Identifier: GPL-3.0-or-later
// The icon maker of the package (packaging/pngicon.cpp): thin lines of a
// screen survive the reduction to 48 pixels at full colour, enlarging keeps
// sharp pixels, and a rectangle past the screen's edge reads black.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using Rgb = std::array<png_byte, 3>;

struct Picture {
  int width = 0, height = 0;
  std::vector<png_byte> rgb;
  Rgb at(int x, int y) const {
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
  void set(int x, int y, Rgb c) {
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
    rgb[i] = c[0], rgb[i + 1] = c[1], rgb[i + 2] = c[2];
  }
};

Picture black(int width, int height) { return {width, height, std::vector<png_byte>(size_t(width * height) * 3, 0)}; }

void save(const Picture& p, const std::string& path) {
  png_image im{};
  im.version = PNG_IMAGE_VERSION;
  im.width = png_uint_32(p.width);
  im.height = png_uint_32(p.height);
  im.format = PNG_FORMAT_RGB;
  ASSERT_TRUE(png_image_write_to_file(&im, path.c_str(), 0, p.rgb.data(), 0, nullptr));
}

Picture load(const std::string& path) {
  png_image im{};
  im.version = PNG_IMAGE_VERSION;
  Picture p;
  if (!png_image_begin_read_from_file(&im, path.c_str())) return p;
  im.format = PNG_FORMAT_RGB;
  p.width = int(im.width);
  p.height = int(im.height);
  p.rgb.resize(PNG_IMAGE_SIZE(im));
  if (!png_image_finish_read(&im, nullptr, p.rgb.data(), 0, nullptr)) p = {};
  return p;
}

// Runs pngicon on the picture; the icon, or an empty picture when it failed.
Picture icon(const Picture& screen, std::vector<std::string> crop_and_size) {
  const std::string in = harness::temp_path("icon-screen.png"), out = harness::temp_path("icon.png");
  save(screen, in);
  std::vector<std::string> args = {in};
  args.insert(args.end(), crop_and_size.begin(), crop_and_size.end());
  args.push_back(out);
  const auto e = harness::exec("pngicon", args);
  EXPECT_EQ(e.status, 0) << e.err;
  return load(out);
}

const Rgb yellow = {255, 255, 85}, blue = {0, 0, 170}, white = {255, 255, 255}, none = {0, 0, 0};

TEST(PngIcon, OnePixelLinesKeepTheirColourAt48Pixels) {
  Picture screen = black(640, 480);
  for (int y = 0; y < 480; ++y) screen.set(330, y, yellow);  // in icon column 24: screen columns 320 to 332
  for (int x = 0; x < 640; ++x) screen.set(x, 101, blue);    // in icon row 10: screen rows 100 to 109
  const Picture i = icon(screen, {"0", "0", "640", "480", "48"});
  ASSERT_EQ(i.width, 48);
  ASSERT_EQ(i.height, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) {
      // Where the lines cross, the mean of the box's 9 yellow and 13 blue pixels.
      const Rgb want = x == 24 && y == 10 ? Rgb{104, 104, 135} : x == 24 ? yellow : y == 10 ? blue : none;
      ASSERT_EQ(i.at(x, y), want) << "at " << x << ", " << y;
    }
}

TEST(PngIcon, EnlargingKeepsSharpPixelsAndPastTheEdgeIsBlack) {
  Picture screen = black(4, 2);
  screen.set(0, 0, yellow);
  screen.set(1, 1, white);
  screen.set(3, 1, blue);
  // The 2 x 2 square at the top left, three times as large.
  const Picture big = icon(screen, {"0", "0", "2", "2", "6"});
  ASSERT_EQ(big.width, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(big.at(x, y), x < 3 && y < 3 ? yellow : x >= 3 && y >= 3 ? white : none) << x << ", " << y;
  // A square reaching 2 pixels past the right edge: its right half is off the screen.
  const Picture edge = icon(screen, {"2", "0", "4", "4", "2"});
  ASSERT_EQ(edge.width, 2);
  EXPECT_EQ(edge.at(0, 0), blue);
  EXPECT_EQ(edge.at(1, 0), none);
  EXPECT_EQ(edge.at(0, 1), none);
}

TEST(PngIcon, RefusesBadArgumentsAndUnreadableScreens) {
  const std::string out = harness::temp_path("icon.png");
  EXPECT_EQ(harness::exec("pngicon", {"x.png", "0", "0", "0", "10", "48", out}).status, 2);  // empty rectangle
  EXPECT_EQ(harness::exec("pngicon", {"x.png", "0", "0", "10", "10", "4x", out}).status, 2);
  EXPECT_EQ(harness::exec("pngicon", {"x.png", "0", "0", "10", "10"}).status, 2);
  EXPECT_EQ(harness::exec("pngicon", {harness::temp_path("missing.png"), "0", "0", "10", "10", "48", out}).status, 1);
}

}  // namespace
