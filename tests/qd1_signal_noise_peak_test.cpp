// SPDX-License-Identifier: GPL-3.0-or-later
// Signal and noise of equal peaks: the fixed picture, the ratio and the RMS
// line of each noise pass against the generator's own draws, and the way
// out. (The pace of the passes is checked with the other paces.)
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "harness.h"
#include "qd1/qd1.h"
#include "qd1/signal_noise_peak.h"
#include "simcore/console.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

namespace {

constexpr double seed = 5;

harness::Run noise(const std::string& keys) {
  harness::Options options;
  options.seed = seed;
  return harness::run([] { run_signal_noise_peak(); }, keys, options);
}

// The noise RMS value of each of the first `passes` passes, from the
// generator seeded as the simulation seeds it: 36 strips of three samples
// 50 a, 150 a^3, 50 a, the sum of squares over 160.
std::vector<double> expected_rms(int passes) {
  simcore::HeadlessHost host;
  simcore::runtime_start(&host, {}, seed);
  simcore::randomize_timer();
  std::vector<double> rms;
  for (int p = 0; p < passes; ++p) {
    double sum = 0;
    for (int i = 0; i < 36; ++i) {
      for (int k = 0; k < 3; ++k) {
        const double a = 2.0 * simcore::rnd() - 1.0;
        const double s = k == 1 ? 150 * a * a * a : 50 * a;
        sum += s * s;
      }
    }
    rms.push_back(std::sqrt(sum / 160));
  }
  simcore::runtime_stop();
  return rms;
}

// Rows of column x, between the peak lines, that hold a colour.
std::vector<int> rows_of(const harness::Run& r, int x, int colour) {
  std::vector<int> ys;
  for (int y = 90; y <= 390; ++y)
    if (r.pixel(x, y) == colour) ys.push_back(y);
  return ys;
}

TEST(SignalNoisePeak, FixedPicture) {
  const auto r = harness::run_program(qd1_program(), "Down Down Down Down Enter", {seed, 120});
  ASSERT_TRUE(r.finished);
  struct Text {
    int row, col;
    std::string text;
    int colour;
  };
  for (const Text& t : std::vector<Text>{
           {2, 33, "Relacao sinal/ruido", 13},
           {28, 20, "(para sinal e ruido com mesmo valor de pico)", 3},
           {29, 10, "( considerando picos de ruido com duracao maior que 0,1% do tempo.)", 7},
           {8, 37, "Veff sinal", 14},
           {14, 39, "Veff ruido", 11},
       }) {
    EXPECT_EQ(r.cells(t.row, t.col, int(t.text.size())), t.text);
    int colour = 0;
    for (int y = 16 * (t.row - 1); y < 16 * t.row && colour == 0; ++y)
      for (int x = 8 * (t.col - 1); x < 8 * t.col && colour == 0; ++x) colour = r.pixel(x, y);
    EXPECT_EQ(colour, t.colour) << t.text;
  }
  // Peak lines 151 pixels either side of the axis; the sine's peaks touch
  // them (x = 425 and 475, 525 and 575), its RMS line stands 107 above the axis.
  for (int x : {1, 320, 639}) {
    EXPECT_EQ(r.pixel(x, 89), 3) << x;
    EXPECT_EQ(r.pixel(x, 391), 3) << x;
  }
  for (auto [x, y] : std::vector<std::pair<int, int>>{{425, 90}, {475, 390}, {525, 90}, {575, 390}})
    EXPECT_EQ(r.pixel(x, y), 14) << x << "," << y;
  for (int x : {280, 300, 440}) EXPECT_EQ(r.pixel(x, 133), 14) << x;
  EXPECT_EQ(r.pixel(441, 133), 0);
  // The axis, and no noise right of the last strip (x = 240 to 245): only
  // the RMS line.
  EXPECT_EQ(r.pixel(0, 240), 7);
  EXPECT_EQ(r.pixel(639, 240), 7);
  EXPECT_EQ(rows_of(r, 246, 11).size(), 1u);
  EXPECT_GT(rows_of(r, 244, 11).size(), 1u);
}

TEST(SignalNoisePeak, RatioAndRmsLineOfEveryPass) {
  const std::vector<double> rms = expected_rms(6);
  std::set<std::string> printed;
  for (int pass = 0; pass < 6; ++pass) {
    SCOPED_TRACE("pass " + std::to_string(pass + 1));
    const auto r = noise(pass == 0 ? "" : "wait:" + std::to_string(pass));
    ASSERT_TRUE(r.finished);
    // The mean square over 160 (over the 108 samples it would be 1.7 dB less).
    const double expected = 20 * std::log(106 / rms[size_t(pass)]) / 2.3;
    const std::string field = r.cells(11, 39, 4);
    EXPECT_NEAR(std::stod(field), expected, 0.051) << field;
    EXPECT_EQ(r.cells(11, 43, 3), " dB");
    // The arithmetic allows no RMS above 78.7 (every sample at its peak),
    // so no ratio below 2.6 dB; typical noise gives about 10 dB.
    EXPECT_GT(std::stod(field), 2.6);
    printed.insert(field);

    // One RMS line, the previous one erased, at 240 - rms; the grey line
    // joins it to the sine's.
    const double y = 240 - rms[size_t(pass)];
    const std::vector<int> line = rows_of(r, 270, 11);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_NEAR(line[0], y, 0.51);
    std::vector<int> joint = rows_of(r, 290, 7);
    ASSERT_FALSE(joint.empty());
    ASSERT_EQ(joint.back(), 240);  // the axis
    joint.pop_back();
    EXPECT_EQ(joint.front(), 134);
    EXPECT_NEAR(joint.back(), y, 0.51);
    EXPECT_EQ(int(joint.size()), joint.back() - 133) << "the joining line has gaps or leftovers";
  }
  EXPECT_GE(printed.size(), 3u) << "the ratio should change from pass to pass";
}

TEST(SignalNoisePeak, NoRatioForASilentNoise) {
  EXPECT_FALSE(signal_noise_peak::ratio_db(0).has_value());
  EXPECT_NEAR(signal_noise_peak::ratio_db(106).value(), 0, 1e-6);
  EXPECT_NEAR(signal_noise_peak::ratio_db(10.6f).value(), 20 / 2.3 * std::log(10.0), 1e-4);
}

TEST(SignalNoisePeak, EscLeavesInTheTextMode) {
  const auto r = noise("wait:2 Esc");
  EXPECT_TRUE(r.returned);
  EXPECT_EQ(r.frame.mode, simcore::ScreenMode::text_80x25);
  // Any other key only lets the next pass come.
  const auto on = noise("Space 'x' Enter Up");
  EXPECT_FALSE(on.returned);
  EXPECT_EQ(on.frame.mode, simcore::ScreenMode::graphics_640x480);
  // From the menu: back to it with "Fim !" selected.
  EXPECT_TRUE(harness::run_program(qd1_program(), "Down Down Down Down Enter wait:2 Esc wait:1 Enter").exit_screen);
}

}  // namespace
