// SPDX-License-Identifier: GPL-3.0-or-later
// Chrominance vector plane: 216 discs in the B-Y / R-Y plane, one palette
// entry each, drawn once and held until a key.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "harness.h"
#include "qd4/qd4.h"

namespace {

using Rgb = std::array<uint8_t, 3>;

// The finished picture, still waiting for its key.
const harness::Run& picture() {
  static const harness::Run r = harness::run([] { run_chroma_vector(); }, "wait:3");
  return r;
}

// 6-bit DAC levels as the palette service packs them.
uint32_t packed(uint32_t red, uint32_t green, uint32_t blue) { return red | green << 8 | blue << 16; }

TEST(ChromaVector, ScreenIs320x200WithProgrammablePalette) {
  const harness::Run& r = picture();
  ASSERT_TRUE(r.finished);
  EXPECT_FALSE(r.returned) << "the picture must wait for a key";
  EXPECT_EQ(r.frame.mode, simcore::ScreenMode::graphics_320x200_256);
  EXPECT_EQ(r.frame.width, 320);
  EXPECT_EQ(r.frame.height, 200);
}

TEST(ChromaVector, PaletteEntriesFollowTheLoopOrder) {
  struct Row {
    int attr;
    uint32_t r, g, b;  // levels 0 to 10
  };
  const Row rows[] = {
      {1, 10, 10, 10}, {2, 10, 10, 8}, {6, 10, 10, 0}, {7, 10, 8, 10}, {31, 10, 0, 10}, {36, 10, 0, 0},
      {44, 8, 8, 8},   {180, 2, 0, 0}, {181, 0, 10, 10}, {186, 0, 10, 0}, {211, 0, 0, 10}, {216, 0, 0, 0},
  };
  const harness::Run& r = picture();
  for (const Row& row : rows) {
    EXPECT_EQ(r.frame.palette[row.attr], packed(6 * row.r, 6 * row.g, 6 * row.b)) << "entry " << row.attr;
  }
  EXPECT_EQ(r.frame.palette[0], 0u) << "the background stays black";
}

// Each disc is checked by its outline: the extreme pixels across (radius)
// and down (radius x 213/256, rounded) belong to the disc, the next pixels
// out do not. This pins the centre, the radius and the mode's aspect.
TEST(ChromaVector, DiscsSitAtTheirChrominanceVectors) {
  struct Disc {
    const char* name;
    int attr, x, y, across, down;
    bool centre_shows;  // later, smaller discs may cover the middle
  };
  const Disc discs[] = {
      // A primary at full level gives radius 9 (7 down), whatever the sum.
      {"(10,10,8)", 2, 140, 98, 9, 7, false},
      {"yellow", 6, 62, 88, 9, 7, true},
      {"(10,8,10)", 7, 173, 87, 9, 7, false},
      {"magenta", 31, 225, 35, 9, 7, true},
      {"red", 36, 127, 23, 9, 7, true},
      {"cyan", 181, 193, 177, 9, 7, true},
      {"green", 186, 95, 165, 9, 7, true},
      {"blue", 211, 258, 112, 9, 7, true},
      // Centre (231.5, 50.5) exactly: ties go to the even pixel.
      {"(8,0,10)", 67, 232, 50, 9, 7, true},
      // (2+0+0)/3 = 0.667 rounds to radius 1.
      {"(2,0,0)", 180, 153, 85, 1, 1, true},
  };
  const harness::Run& r = picture();
  for (const Disc& d : discs) {
    SCOPED_TRACE(d.name);
    if (d.centre_shows) {
      EXPECT_EQ(r.pixel(d.x, d.y), d.attr);
    }
    EXPECT_EQ(r.pixel(d.x - d.across, d.y), d.attr);
    EXPECT_EQ(r.pixel(d.x + d.across, d.y), d.attr);
    EXPECT_EQ(r.pixel(d.x, d.y - d.down), d.attr);
    EXPECT_EQ(r.pixel(d.x, d.y + d.down), d.attr);
    EXPECT_NE(r.pixel(d.x - d.across - 1, d.y), d.attr);
    EXPECT_NE(r.pixel(d.x + d.across + 1, d.y), d.attr);
    EXPECT_NE(r.pixel(d.x, d.y - d.down - 1), d.attr);
    EXPECT_NE(r.pixel(d.x, d.y + d.down + 1), d.attr);
  }
  EXPECT_EQ(r.rgb(127, 23), (Rgb{243, 0, 0}));
  EXPECT_EQ(r.rgb(258, 112), (Rgb{0, 0, 243}));
}

// The six greys share the centre and are drawn from white (radius 9) to
// black (radius 0): they leave concentric rings, black a single point.
TEST(ChromaVector, GreysNestOnTheCentre) {
  const int white = 1, g8 = 44, g6 = 87, g4 = 130, g2 = 173, black = 216;
  const harness::Run& r = picture();
  // White keeps radius 9 (not 10): the B-Y axis shows on either side.
  const int axis = 7;
  const std::vector<int> across = {axis, white, g8, g8, g6, g6, g4, g4, g2, g2,   black,
                                   g2,   g2,    g4, g4, g6, g6, g8, g8, white, axis};
  for (int i = 0; i < int(across.size()); ++i) {
    EXPECT_EQ(r.pixel(150 + i, 100), across[size_t(i)]) << "x " << 150 + i;
  }
  // Down, the radii shrink by the aspect 213/256: 8 -> 7, 6 -> 5, 4 -> 3, 2 -> 2.
  const std::vector<int> down = {g8, g8, g6, g6, g4, g2, g2, black, g2, g2, g4, g6, g6, g8, g8};
  for (int i = 0; i < int(down.size()); ++i) {
    EXPECT_EQ(r.pixel(160, 93 + i), down[size_t(i)]) << "y " << 93 + i;
  }
  for (int grey : {white, g8, g6, g4, g2, black}) {
    const Rgb c = r.frame.rgb(grey);
    EXPECT_TRUE(c[0] == c[1] && c[1] == c[2]) << "entry " << grey << " is not grey";
  }
  EXPECT_EQ(r.rgb(160, 100), (Rgb{0, 0, 0}));
}

// Labels (entry 1) and axes (entry 7) are drawn before the discs; when the
// loop reprograms those entries they take the colours of the first and the
// seventh disc.
TEST(ChromaVector, LabelsAndAxesTakeTheColoursOfEntries1And7) {
  struct Label {
    int row, col;
    const char* text;
  };
  const Label labels[] = {{1, 22, "R-Y"}, {12, 37, "B-Y"}, {2, 16, "R"}, {15, 35, "B"}, {23, 12, "G"}};
  const harness::Run& r = picture();
  for (const Label& l : labels) {
    const int n = int(std::string(l.text).size());
    EXPECT_EQ(r.cells(l.row, l.col, n), l.text);
    int ink = 0;
    for (int y = 8 * (l.row - 1); y < 8 * l.row; ++y)
      for (int x = 8 * (l.col - 1); x < 8 * (l.col - 1 + n); ++x) ink += r.pixel(x, y) == 1;
    EXPECT_GT(ink, 0) << l.text << " is not drawn in entry 1";
  }
  EXPECT_EQ(r.frame.rgb(1), (Rgb{243, 243, 243}));

  // Both axes, both arrow heads, away from the discs.
  for (auto [x, y] : {std::pair{20, 100}, {300, 100}, {294, 102}, {294, 98}, {160, 199}, {160, 1}, {158, 6}, {162, 6}}) {
    EXPECT_EQ(r.pixel(x, y), 7) << "(" << x << "," << y << ")";
  }
  EXPECT_EQ(r.rgb(20, 100), (Rgb{243, 194, 243}));
}

TEST(ChromaVector, AnyKeyReturnsToTheMenu) {
  for (const char* key : {"Esc", "Enter", "Space", "'x'", "Up", "PgDn", "F1", "F10"}) {
    const harness::Run r = harness::run_program(qd4_program(), std::string("Down Down Down Enter wait:3 ") + key + " wait:2");
    ASSERT_TRUE(r.finished) << key;
    EXPECT_EQ(r.frame.mode, simcore::ScreenMode::graphics_640x480) << key;
    EXPECT_EQ(r.cells(3, 27, 26), " SIMULADOR  DIDATICO  QD-4") << key;
  }
}

// Nothing carries over: a second visit starts again from entry 1 and
// draws the same picture.
TEST(ChromaVector, SecondVisitDrawsTheSamePicture) {
  const std::string visit = "Down Down Down Enter wait:3 ";
  const harness::Run once = harness::run_program(qd4_program(), visit);
  const harness::Run twice = harness::run_program(qd4_program(), visit + "Space wait:2 " + visit);
  ASSERT_TRUE(once.finished && twice.finished);
  EXPECT_EQ(once.frame.mode, simcore::ScreenMode::graphics_320x200_256);
  EXPECT_TRUE(once.frame.pixels == twice.frame.pixels);
  EXPECT_TRUE(once.frame.palette == twice.frame.palette);
}

// The screenshot shows the final palette: the pixels keep their entries,
// the entries their last colours.
TEST(ChromaVector, ScreenshotShowsTheFinalColours) {
  const std::string shot = harness::temp_path("chroma-vector.png");
  const harness::Exec e =
      harness::exec("qd4", {"--headless", "--keys", "Down Down Down Enter wait:2", "--shot", shot});
  ASSERT_EQ(e.status, 0) << e.err;

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, shot.c_str()));
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  ASSERT_EQ(image.width, 320u);
  ASSERT_EQ(image.height, 200u);
  auto at = [&](int x, int y) {
    const size_t i = (size_t(y) * image.width + size_t(x)) * 3;
    return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
  };
  EXPECT_EQ(at(127, 23), (Rgb{243, 0, 0}));
  EXPECT_EQ(at(258, 112), (Rgb{0, 0, 243}));
  EXPECT_EQ(at(20, 100), (Rgb{243, 194, 243}));
}

}  // namespace
