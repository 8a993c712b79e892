// SPDX-License-Identifier: GPL-3.0-or-later
// The console's number formats: the plain format of single, double and
// integer values, and the numeric pictures with their five rules.
#include <gtest/gtest.h>

#include <cmath>

#include "simcore/format.h"
#include "simcore/numeric.h"

using simcore::num;
using simcore::picture;

TEST(PlainFormat, SinglePrecision) {
  const struct {
    float v;
    const char* text;
  } cases[] = {
      {0.0f, " 0 "},          {1.0f, " 1 "},
      {-1.0f, "-1 "},         {0.05f, " .05 "},          // no "0" before the point
      {-0.5f, "-.5 "},        {3.14159265f, " 3.141593 "},  // 7 significant digits
      {100.0f, " 100 "},      {1234567.0f, " 1234567 "},
      {12345678.0f, " 1.234568E+07 "},                    // 8 digits before the point
      {1e7f, " 1E+07 "},      {1.5e8f, " 1.5E+08 "},
      {1e-7f, " .0000001 "},  {1.234e-8f, " 1.234E-08 "},
      {2.5e-3f, " .0025 "},   {-4.5e12f, "-4.5E+12 "},
  };
  for (const auto& c : cases) EXPECT_EQ(num(c.v), c.text) << c.v;
}

TEST(PlainFormat, DoublePrecisionUsesSixteenDigitsAndD) {
  EXPECT_EQ(num(0.1), " .1 ");
  EXPECT_EQ(num(1.0 / 3.0), " .3333333333333333 ");
  EXPECT_EQ(num(1234567890123456.0), " 1234567890123456 ");
  EXPECT_EQ(num(1e16), " 1D+16 ");
  EXPECT_EQ(num(123456789012345678.0), " 1.234567890123457D+17 ");
  EXPECT_EQ(num(-2.5e-20), "-2.5D-20 ");
}

TEST(PlainFormat, Integers) {
  EXPECT_EQ(num(0), " 0 ");
  EXPECT_EQ(num(int16_t(-32768)), "-32768 ");
  EXPECT_EQ(num(8388609L), " 8388609 ");
}

// Figures quoted by the simulations: a channel of 30 dB and 3000 Hz, the
// capacity worked out in single precision.
TEST(PlainFormat, ChannelCapacityExample) {
  const float snr_db = 30, bandwidth = 3000;
  const float capacity = bandwidth * std::log(1.0f + std::pow(10.0f, snr_db / 10.0f)) * 1.442695f;
  EXPECT_EQ("S/N =" + num(snr_db) + "dB", "S/N = 30 dB");
  EXPECT_EQ("B =" + num(bandwidth) + "Hz", "B = 3000 Hz");
  EXPECT_EQ("C =" + num(capacity) + "bps", "C = 29901.68 bps");
}

TEST(Picture, FiveRules) {
  const struct {
    const char* pic;
    double v;
    const char* text;
  } cases[] = {
      // 1. rounding half away from zero at the last place, from 16 digits
      {"##.#", 12.25, "12.3"},
      {"##.#", -12.25, "%-12.3"},  // the sign needs a third place
      {"+##.#", 3.45, " +3.5"},  // 3.4500000000000002 in binary
      {"#####.###", 1.0005, "    1.001"},
      {"##", 2.5, " 3"},
      {"###.####", -0.00005, " -0.0001"},
      // 2. right-aligned, decimals in full
      {"####", 7, "   7"},
      {"#.###", 2, "2.000"},
      {"########.###", 1234.5, "    1234.500"},
      // 3. sign: "+" prints both signs; otherwise "-" takes a place
      {"+###", 5, "  +5"},
      {"+###", -7, "  -7"},
      {"+###", 0, "  +0"},
      {"##", -5, "-5"},
      {"+#.#", -0.25, "-0.3"},
      // 4. below 1: "0" before the point only where a place is free
      {"#.##", 0.5, "0.50"},
      {"#.##", -0.5, "-.50"},
      {"##.##", -0.5, "-0.50"},
      {"#.##", -0.004, "0.00"},  // rounds to zero: no sign
      {"+#.#", 0.04, "+0.0"},
      // 5. overflow: "%" and the number in full; beyond four places, exponent
      {"#.#", 9.96, "%10.0"},
      {"##", -15, "%-15"},
      {"###", 123456, "%123456"},
      {"####.#", 12345678, "%12345678.0"},
      {"##", 1234567, "%1.2E+06"},
      {"#.##", -123456.789, "%-1.23E+05"},
  };
  for (const auto& c : cases) EXPECT_EQ(picture(c.pic, c.v), c.text) << c.pic << " " << c.v;
}

TEST(Picture, EveryPictureInUseKeepsItsWidth) {
  const char* pics[] = {"##",        "###",        "####",         "#####",   "#.#",     "#.##",   "#.###",
                        "#.####",    "#.#####",    "##.#",         "##.##",   "##.###",  "###.#",  "###.##",
                        "###.###",   "###.####",   "####.#",       "#####.#", "#####.###", "#######.#",
                        "#######.###", "########.###", "+#.#",      "+##.#",   "+###",    "+###.#"};
  for (const char* p : pics) {
    const std::string s = picture(p, 1.0);
    EXPECT_EQ(s.size(), std::string(p).size()) << p;
    EXPECT_EQ(s.find('%'), std::string::npos) << p;
  }
}

TEST(Numeric, ConversionsRoundTiesToEvenAndSaturate) {
  const struct {
    double v;
    int i16, i32, fl;
  } cases[] = {
      {2.5, 2, 2, 2},   {3.5, 4, 4, 3},          {-2.5, -2, -2, -3},
      {-0.5, 0, 0, -1}, {1e9, 32767, 1000000000, 1000000000},
      {-1e12, -32768, INT32_MIN, INT32_MIN},      {NAN, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(simcore::to_i16(c.v), c.i16) << c.v;
    EXPECT_EQ(simcore::to_i32(c.v), c.i32) << c.v;
    EXPECT_EQ(simcore::floor_int(c.v), c.fl) << c.v;
  }
  EXPECT_EQ(simcore::wrap_i16(32768), -32768);
  EXPECT_EQ(simcore::wrap_i16(-32769), 32767);
}
