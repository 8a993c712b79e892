// SPDX-License-Identifier: GPL-3.0-or-later
// Group delay: the fixed texts, the marker and arrow of the half-value
// point, the lag, burst and carrier keys with their limits, the envelope.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "qd1/qd1.h"

namespace {

std::string times(int n, const std::string& key) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key + " ";
  return s;
}

harness::Run channel(const std::string& keys) { return harness::run([] { run_group_delay(); }, keys); }

// The marker: the one green column at y = 300 (no dotted line there).
int marker(const harness::Run& r) {
  int found = -1;
  for (int x = 0; x < 640; ++x)
    if (r.pixel(x, 300) == 2) {
      if (found >= 0) return -2;
      found = x;
    }
  return found;
}

// Top white pixel of the input trace in a column (20 to 230), 999 if none.
int input_top(const harness::Run& r, int x) {
  for (int y = 20; y <= 230; ++y)
    if (r.pixel(x, y) == 15) return y;
  return 999;
}

// Last column where the input leaves its zero line.
int burst_end(const harness::Run& r) {
  int last = -1;
  for (int x = 1; x < 640; ++x)
    for (int y = 20; y <= 230; ++y)
      if (y != 120 && r.pixel(x, y) == 15) last = x;
  return last;
}

// Carrier peaks of the input: columns that reach within two pixels of the top.
int input_peaks(const harness::Run& r) {
  int n = 0;
  for (int x = 81; x < 640; ++x) n += input_top(r, x) <= 22 && input_top(r, x - 1) > 22;
  return n;
}

// Highest point of the output envelope (dark grey), y.
int envelope_top(const harness::Run& r) {
  for (int y = 240; y <= 360; ++y)
    for (int x = 1; x <= 637; ++x)
      if (r.pixel(x, y) == 8) return y;
  return 999;
}

TEST(GroupDelay, EntryPictureFromTheMenu) {
  const auto r = harness::run_program(qd1_program(), "Down Down Down Down Down Enter wait:1");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.cells(30, 58, 23), "Retardo de grupo : (↑↓)");
  EXPECT_EQ(r.cells(1, 2, 7), "entrada");
  EXPECT_EQ(r.cells(1, 45, 33), "Duração : <- -> , freq. : Pup/Pdn");
  EXPECT_EQ(r.cells(30, 2, 14), "saida do canal");
  // The arrow from the start of the burst (x = 80) to 160 + 0.68 / lag = 182.
  EXPECT_EQ(marker(r), 182);
  for (int y = 235; y <= 310; ++y) EXPECT_EQ(r.pixel(182, y), y == 240 ? 13 : 2) << y;
  for (int x : {80, 81, 130, 181, 182}) EXPECT_EQ(r.pixel(x, 240), 13) << x;
  EXPECT_EQ(r.pixel(79, 240), 0);
  EXPECT_EQ(r.pixel(183, 240), 0);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{85, 243}, {85, 237}, {177, 243}, {177, 237}})
    EXPECT_EQ(r.pixel(x, y), 13) << x << "," << y;
  for (int y : {120, 200, 245}) EXPECT_EQ(r.pixel(80, y), 2) << y;
  // Dotted reference lines every third column, 50 and 100 pixels around
  // the output's zero in green and cyan; the grey ones on the zero lines
  // show only where a trace leaves them.
  struct Dot {
    int y, colour;
  };
  for (const Dot& d : std::vector<Dot>{{310, 2}, {410, 2}, {260, 3}, {460, 3}}) {
    EXPECT_EQ(r.pixel(600, d.y), d.colour) << d.y;
    EXPECT_EQ(r.pixel(601, d.y), 0) << d.y;
  }
  EXPECT_EQ(r.pixel(90, 120), 7);
  EXPECT_EQ(r.pixel(600, 120), 15);
  EXPECT_EQ(r.pixel(600, 360), 15);
  // The input burst: four carrier periods of 40 pixels from x = 80 to 240;
  // the output burst starts at 160 and is still ringing out at 400.
  EXPECT_EQ(burst_end(r), 240);
  EXPECT_EQ(input_peaks(r), 4);
  EXPECT_EQ(input_top(r, 90), 20);
  int output_right = 0;
  for (int x = 161; x <= 637; ++x)
    for (int y = 250; y <= 470; ++y)
      if (y != 360 && r.pixel(x, y) == 15) output_right = x;
  EXPECT_GT(output_right, 400);
  for (int x = 1; x <= 160; ++x)
    for (int y = 250; y <= 470; ++y) ASSERT_FALSE(y != 360 && r.pixel(x, y) == 15) << x << "," << y;
}

TEST(GroupDelay, LagKeysMoveTheHalfValuePoint) {
  struct Case {
    std::string keys;
    int mark;
  };
  for (const Case& c : std::vector<Case>{
           {"", 182},                  // 0.03125: 160 + 21.76
           {"Down", 171},              // 0.0625
           {times(4, "Down"), 161},    // 0.5
           {times(5, "Down"), 161},    // 1 (1.0 is above 0.6)
           {times(8, "Down"), 161},
           {"Up", 204},                // 0.015625
           {times(2, "Up"), 247},      // 0.0078125
           {times(3, "Up"), 296},      // 0.005: 0.00390625 is below the limit
           {times(6, "Up"), 296},
           {times(3, "Up") + "Down", 228},  // 0.01
       }) {
    EXPECT_EQ(marker(channel(c.keys)), c.mark) << c.keys;
  }
}

TEST(GroupDelay, EnvelopeOfTheLag) {
  // lag 1: the envelope follows the delayed gate at once, full height. It
  // jumps to 100 in the first column of the delayed burst (161) and back to
  // 0 where the gate closes (320); in every other column it stays flat.
  const auto at_once = channel(times(5, "Down"));
  EXPECT_EQ(envelope_top(at_once), 260);
  EXPECT_EQ(at_once.pixel(320, 300), 8);
  for (int x = 1; x <= 637; ++x) {
    if (x == 161 || x == 320) continue;
    for (int y = 261; y <= 359; ++y) ASSERT_NE(at_once.pixel(x, y), 8) << x << "," << y;
  }
  // lag 0.005: a 160-pixel burst reaches 100 (1 - 0.995^159) = 55.
  EXPECT_NEAR(envelope_top(channel(times(3, "Up"))), 305, 1);
  // At entry: 100 (1 - (1 - 1/32)^159), nearly full.
  EXPECT_NEAR(envelope_top(channel("")), 260, 1);
  // A longer burst lets the slow channel come closer: 320 pixels, 80 (1 - 0.995^319).
  EXPECT_NEAR(envelope_top(channel(times(3, "Up") + times(4, "Right"))), 360 - 80, 1);
}

TEST(GroupDelay, BurstAndCarrierKeys) {
  struct Case {
    std::string keys;
    int end;    // x = 80 + burst length
    int peaks;  // carrier periods in the burst
  };
  for (const Case& c : std::vector<Case>{
           {"Left", 200, 3},
           {"Left Left", 160, 2},
           {times(3, "Left"), 120, 1},
           {times(4, "Left"), 120, 1},  // at least one carrier period
           {"Right", 280, 5},
           {times(4, "Right"), 400, 8},
           {times(5, "Right"), 400, 8},  // at most 320
           {"PgDn", 240, 2},             // period 80
           {"PgDn PgDn", 240, 2},        // at most 80
           {"PgUp", 240, 8},             // period 20
           {"PgUp PgUp", 240, 8},        // at least 20
           {times(3, "Left") + "PgDn", 160, 1},  // the 40-pixel burst grows to one period of 80
           {"PgDn Left Left", 160, 1},   // 80 is one period: it stays
           {"PgUp " + times(8, "Left"), 100, 1},
       }) {
    const auto r = channel(c.keys);
    EXPECT_EQ(burst_end(r), c.end) << c.keys;
    EXPECT_EQ(input_peaks(r), c.peaks) << c.keys;
  }
}

TEST(GroupDelay, OtherKeysAndEsc) {
  const auto before = channel("Up");
  const auto after = channel("Up Enter Space Home End 'x' '?'");
  EXPECT_EQ(after.frame.pixels, before.frame.pixels);
  EXPECT_TRUE(channel("Up Esc").returned);
  EXPECT_TRUE(
      harness::run_program(qd1_program(), "Down Down Down Down Down Enter Up Esc wait:1 Enter").exit_screen);
}

}  // namespace
