// SPDX-License-Identifier: GPL-3.0-or-later
// Pulse train: the entry figures and picture, the step sequences of the
// keys and their limits, the "1/t" label, the overflowing fields.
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

harness::Run pulses(const std::string& keys) { return harness::run([] { run_pulse_train(); }, keys); }

// The figures of row 3 and the line spacing of row 25.
std::string figures(const harness::Run& r) { return r.row(3).substr(13); }
std::string ratio(const harness::Run& r) { return r.cells(3, 69, 6); }
std::string line_freq(const harness::Run& r) { return r.row(25).substr(2, 20); }

// Pixels of a colour in text rows first..last.
int count_in_rows(const harness::Run& r, int first, int last, int colour) {
  int n = 0;
  for (int y = (first - 1) * 16; y < last * 16; ++y)
    for (int x = 0; x < 640; ++x) n += r.pixel(x, y) == colour;
  return n;
}

TEST(PulseTrain, EntryFiguresFromTheMenu) {
  const auto r = harness::run_program(qd1_program(), "Down Down Enter wait:1");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(figures(r), "duracao t=0.50 ms        periodo T= 2.00 ms        T/t=  4.00");
  EXPECT_EQ(r.cells(20, 25, 3), "1/t");
  EXPECT_EQ(r.cells(21, 23, 7), "2000 Hz");
  EXPECT_EQ(r.cells(21, 1, 1), "0");
  EXPECT_EQ(r.cells(20, 80, 1), "f");
  EXPECT_EQ(r.cells(2, 80, 1), "t");
  EXPECT_EQ(r.row(25), "  1/T = f = 500 Hz = distancia entre raias : <- ->                   1/t : ↑↓");
  // The spectrum's axis at x = 0 keeps the colour the menu left (its author line).
  EXPECT_EQ(r.pixel(0, 5), 10);
  EXPECT_EQ(r.pixel(0, 300), 10);
  EXPECT_EQ(r.pixel(0, 301), 0);
}

TEST(PulseTrain, EntrySpectrumAndPulses) {
  const auto r = pulses("");
  // Lines every 50 pixels, drawn one column left of their point; every
  // fourth falls on a null of the envelope and has no height.
  auto has_line = [&](int x) { return r.pixel(x, 285) == 14; };
  for (int x : {49, 99, 149, 249, 299, 349, 449, 499, 549}) EXPECT_TRUE(has_line(x)) << x;
  for (int x : {199, 399, 599, 50, 98}) EXPECT_FALSE(has_line(x)) << x;
  for (int y = 0; y < 290; ++y) ASSERT_NE(r.pixel(199, y), 14) << y;
  // The envelope: |sin 2u / u| at u = pi / 4 is 4 / pi, 152.8 pixels up;
  // it starts near 2 (y = 50).
  EXPECT_EQ(r.pixel(100, 137), 13);
  EXPECT_EQ(r.pixel(1, 50), 13);
  // Axes.
  EXPECT_EQ(r.pixel(320, 290), 7);
  EXPECT_EQ(r.pixel(90, 21), 7);
  EXPECT_EQ(r.pixel(630, 21), 7);
  EXPECT_EQ(r.pixel(99, 2), 7);
  // Pulses of 0.5 ms (50 pixels) every 2 ms (200 pixels) from x = 100; the
  // train stops at x = 620, in the third gap.
  struct Dot {
    int x, y, colour;
  };
  for (const Dot& d : std::vector<Dot>{{100, 5, 15}, {149, 5, 15}, {151, 5, 0}, {151, 20, 15}, {299, 20, 15},
                                       {120, 20, 0}, {301, 5, 15}, {349, 5, 15}, {400, 20, 15}, {501, 5, 15},
                                       {549, 5, 15}, {560, 20, 15}, {620, 20, 15}, {621, 20, 0}, {99, 20, 7}}) {
    EXPECT_EQ(r.pixel(d.x, d.y), d.colour) << d.x << "," << d.y;
  }
}

TEST(PulseTrain, LineSpacingKeys) {
  struct Case {
    std::string keys, freq;
  };
  for (const Case& c : std::vector<Case>{
           // Left: 50, 40, 30, 20, 10 (the step becomes 1), 9, ..., 1
           {times(1, "Left"), "1/T = f = 400 Hz"},
           {times(4, "Left"), "1/T = f = 100 Hz"},
           {times(5, "Left"), "1/T = f = 90 Hz"},
           {times(12, "Left"), "1/T = f = 20 Hz"},
           {times(13, "Left"), "1/T = f = 10 Hz"},
           {times(14, "Left"), "1/T = f = 10 Hz"},
           // Right from 1: 2, ..., 9, 10 (the step becomes 10), 20, 30, ..., 100
           {times(13, "Left") + times(1, "Right"), "1/T = f = 20 Hz"},
           {times(13, "Left") + times(8, "Right"), "1/T = f = 90 Hz"},
           {times(13, "Left") + times(9, "Right"), "1/T = f = 100 Hz"},
           {times(13, "Left") + times(10, "Right"), "1/T = f = 200 Hz"},
           {times(13, "Left") + times(18, "Right"), "1/T = f = 1000 Hz"},
           {times(13, "Left") + times(19, "Right"), "1/T = f = 1000 Hz"},
           // and from the entry value, by tens
           {times(1, "Right"), "1/T = f = 600 Hz"},
           {times(7, "Right"), "1/T = f = 1000 Hz"},
       }) {
    EXPECT_EQ(line_freq(pulses(c.keys)).substr(0, c.freq.size()), c.freq) << c.keys;
  }
}

TEST(PulseTrain, PulseRateKeys) {
  // T stays 2 ms, so T/t = 2 inv_t / 1000 shows inv_t to 5 Hz.
  struct Case {
    std::string keys, ratio;
  };
  for (const Case& c : std::vector<Case>{
           {times(1, "Up"), "  4.20"},
           {times(19, "Up"), "  7.80"},    // 3900: still steps of 100
           {times(20, "Up"), "  8.00"},    // 4000
           {times(21, "Up"), "  9.00"},    // 4500: steps of 500
           {times(31, "Up"), " 19.00"},    // 9500
           {times(32, "Up"), " 20.00"},    // 10000
           {times(33, "Up"), " 30.00"},    // 15000: steps of 5000
           {times(40, "Up"), "100.00"},    // 50000
           {times(41, "Up"), "100.00"},    // the upper limit
           {times(33, "Up") + "Down", " 20.00"},
           {times(32, "Up") + "Down", " 10.00"},  // 10000 - 5000: the step of the value shown
           {times(21, "Up") + "Down", "  8.00"},  // 4500 - 500
           {times(15, "Down"), "  1.00"},          // 500
           {times(16, "Down"), "  1.00"},          // the lower limit
       }) {
    EXPECT_EQ(ratio(pulses(c.keys)), c.ratio) << c.keys;
  }
  // With lines 1000 Hz apart, 1/t cannot come below 1000 Hz: the pulse
  // never outlasts the period.
  const auto r = pulses(times(5, "Right") + times(20, "Down"));
  EXPECT_EQ(figures(r), "duracao t=1.00 ms        periodo T= 1.00 ms        T/t=  1.00");
  EXPECT_EQ(r.cells(21, 10, 7), "1000 Hz");  // w = 2 pi: column 78 / w - 2
  // Spacing raised past 1/t raises 1/t with it.
  EXPECT_EQ(ratio(pulses(times(15, "Down") + "Right")), "  1.00");
  EXPECT_EQ(line_freq(pulses(times(15, "Down") + "Right")).substr(0, 16), "1/T = f = 600 Hz");
}

TEST(PulseTrain, FirstNullLabelLeavesTheScreen) {
  // 6000 Hz: w = 1.047, the label at column 74; 6500 Hz: w = 0.967, none.
  const auto shown = pulses(times(24, "Up"));
  EXPECT_EQ(shown.cells(20, 74, 3), "1/t");
  EXPECT_EQ(shown.cells(21, 72, 7), "6000 Hz");
  EXPECT_GT(count_in_rows(shown, 20, 21, 13), 0);
  const auto gone = pulses(times(25, "Up"));
  EXPECT_EQ(count_in_rows(gone, 20, 21, 13), 0);
  EXPECT_EQ(count_in_rows(pulses(times(40, "Up")), 20, 21, 13), 0);
  // Back below: it returns.
  EXPECT_GT(count_in_rows(pulses(times(25, "Up") + "Down"), 20, 21, 13), 0);
}

TEST(PulseTrain, ExtremeSettingsOverflowTheirFields) {
  // T = 100 ms and t = 0.02 ms: "##.##" and "###.##" overflow with "%".
  const auto r = pulses(times(13, "Left") + times(40, "Up"));
  EXPECT_EQ(figures(r), "duracao t=0.02 ms        periodo T=%100.00 ms        T/t=%5000.00");
  EXPECT_EQ(line_freq(r).substr(0, 15), "1/T = f = 10 Hz");
  // The longest durations: t = 2 ms at 500 Hz.
  EXPECT_EQ(figures(pulses(times(15, "Down"))), "duracao t=2.00 ms        periodo T= 2.00 ms        T/t=  1.00");
}

TEST(PulseTrain, OtherKeysAndEsc) {
  const auto before = pulses("Up");
  const auto after = pulses("Up Enter Space PgUp PgDn Home 'x' '?'");
  EXPECT_EQ(after.frame.pixels, before.frame.pixels);
  EXPECT_EQ(after.text(), before.text());
  EXPECT_TRUE(pulses("Up Esc").returned);
  // Back in the menu, "Fim !" is selected; the next visit starts afresh.
  EXPECT_TRUE(harness::run_program(qd1_program(), "Down Down Enter Up Esc wait:1 Enter").exit_screen);
  const auto again = harness::run_program(qd1_program(), "Down Down Enter Up Up Esc Down Down Enter wait:1");
  EXPECT_EQ(ratio(again), "  4.00");
}

}  // namespace
