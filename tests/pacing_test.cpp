// SPDX-License-Identifier: GPL-3.0-or-later
// The pace of the animated screens as a window shows it: each simulation
// runs on the pacing test host, whose virtual clock waits where a window
// waits, and the pictures it shows are timed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "harness.h"
#include "qd1/qd1.h"
#include "qd2/qd2.h"
#include "qd3/orbit.h"
#include "qd3/qd3.h"
#include "simcore/display.h"

namespace {

// Text of one row of the frame's grid.
std::u32string grid_row(const simcore::Frame& f, int row) {
  std::u32string s;
  for (int c = 0; c < f.cols; ++c) s += char32_t(f.text[size_t(row - 1) * f.cols + size_t(c)]);
  return s;
}

// Times at which a watched feature of the picture appears anew.
struct EdgeTimes {
  bool was = false;
  void see(bool now, double t) {
    if (now && !was) harness::report(t);
    was = now;
  }
};

// Pixel of the satellite at time step j of the entry orbit (e = 0.5,
// hp = 1000 km, n = 1000), from the simulation's own figures.
std::pair<int, int> entry_orbit_pixel(int j) {
  const OrbitFigures f = orbit_figures(0.5f, 1000, 1000);
  const double pi = 3.14159265358979;
  const double m = j * 2 * pi / 1000, e = 0.5;
  double E = m;
  for (int i = 0; i < 50; ++i) E -= (E - e * std::sin(E) - m) / (1 - e * std::cos(E));
  const double x = f.a * (std::cos(E) - e), y = f.b * std::sin(E);
  return {int(std::lround(f.xf + x / f.s)), int(std::lround(245 - y / f.s))};
}

TEST(Pace, OrbitRevolutionLastsThousandPollsOfTwoMillisecondsPerUnitOfDelay) {
  // Page Up halves the entry delay of 10, Page Down doubles it.
  const struct {
    const char* keys;
    double delay;
  } cases[] = {{"PgUp", 5}, {"", 10}, {"PgDn", 20}};
  for (const auto& c : cases) {
    const double revolution = 1000 * c.delay * 0.002;
    harness::Paced paced;
    paced.keys = {{0.5, "Enter"}, {0.6, c.keys}};
    paced.end_seconds = 0.6 + 2.6 * revolution;
    // Each time the satellite reaches the quarter of the ellipse (step 250).
    const auto [qx, qy] = entry_orbit_pixel(250);
    auto edges = std::make_shared<EdgeTimes>();
    paced.on_present = [=](double t, const simcore::Frame& f) { edges->see(f.at(qx, qy) == 15, t); };
    const harness::Run r = harness::run_paced([] { run_orbit(); }, paced);
    ASSERT_TRUE(r.finished) << c.delay;
    ASSERT_GE(r.reports.size(), 2u) << "delay " << c.delay << ": the satellite did not come round twice";
    for (size_t i = 1; i < r.reports.size(); ++i)
      EXPECT_NEAR(r.reports[i] - r.reports[i - 1], revolution, 0.05 * revolution) << "delay " << c.delay;
  }
}

TEST(Pace, EyeDiagramShowsTenWordsASecond) {
  harness::Paced paced;
  paced.keys = {{0.5, "Enter"}};
  paced.end_seconds = 10.5;
  auto last = std::make_shared<std::u32string>();
  paced.on_present = [=](double t, const simcore::Frame& f) {
    const std::u32string word = grid_row(f, 2).substr(0, 8);
    if (t > 0.5 && word != *last) harness::report(t);
    *last = word;
  };
  const harness::Run r = harness::run_paced([] { run_eye_diagram(); }, paced);
  ASSERT_TRUE(r.finished);
  EXPECT_NEAR(double(r.reports.size()), 100, 5);
}

TEST(Pace, ContinuousRandomSignalChangesFourTimesASecond) {
  // Space starts the continuous random signal, whose term table changes at
  // every new signal.
  harness::Paced paced;
  paced.keys = {{0.5, "Enter"}, {1.0, "Space"}};
  paced.end_seconds = 11.0;
  auto last = std::make_shared<std::u32string>();
  paced.on_present = [=](double t, const simcore::Frame& f) {
    std::u32string table;
    for (int row = 1; row <= 13; ++row) table += grid_row(f, row);
    if (t > 1.0 && table != *last) harness::report(t);
    *last = table;
  };
  harness::Options options;
  options.seed = 3;
  const harness::Run r = harness::run_paced([] { run_fourier_synth(); }, paced, options);
  ASSERT_TRUE(r.finished);
  EXPECT_NEAR(double(r.reports.size()), 40, 2);
}

TEST(Pace, StillScreenWaitsAFrameAtEachPollYetTakesEveryKey) {
  // The menu does nothing but poll: each poll waits for a key up to a frame
  // (about 60 polls a second, not a spinning loop), and a key that comes
  // during a wait is taken at once.
  harness::Paced paced;
  paced.keys = {{5.0, "Up"}, {5.001, "Up"}};
  paced.end_seconds = 10;
  const harness::Run r = harness::run_paced([] { simcore::run_program_body(qd2_program()); }, paced);
  ASSERT_TRUE(r.finished);
  EXPECT_NEAR(double(r.pumps), 600, 10);
  // The menu, its selection box a frame later, the first Up at once, the
  // second a frame after the first: never more than one picture a frame.
  EXPECT_EQ(r.presents, 4);
  EXPECT_EQ(r.pixel(20, 72 + 32 * 6 + 16), 13);  // two entries up from "Fim !"
}

TEST(Pace, NoiseOfEqualPeaksChangesThreeTimesASecond) {
  // Every new noise is shown once and stays a third of a second.
  harness::Paced paced;
  paced.end_seconds = 10.05;
  auto last = std::make_shared<std::vector<uint8_t>>();
  paced.on_present = [=](double t, const simcore::Frame& f) {
    std::vector<uint8_t> strips;
    for (int y = 90; y <= 390; ++y)
      for (int x = 30; x <= 245; ++x) strips.push_back(f.at(x, y));
    if (strips != *last) harness::report(t);
    *last = std::move(strips);
  };
  harness::Options options;
  options.seed = 5;
  const harness::Run r = harness::run_paced([] { run_signal_noise_peak(); }, paced, options);
  ASSERT_TRUE(r.finished);
  ASSERT_EQ(r.reports.size(), 31u);  // at 0, 1/3, ..., 10 s
  for (size_t i = 1; i < r.reports.size(); ++i) EXPECT_NEAR(r.reports[i] - r.reports[i - 1], 1.0 / 3, 0.002) << i;
  EXPECT_EQ(r.presents, 31);
}

TEST(Pace, CornuSpiralGrowsOnePhasorAFrame) {
  // 900 phasors of the shadow side, then the lit side up to its first pause
  // at k = 204, one a frame; all 13 Enters at once then let the rest of the
  // lit side run without stopping: 696 phasors more.
  harness::Paced paced;
  paced.keys = {{25, "Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter"}};
  paced.end_seconds = 40;
  struct Seen {
    bool half_shadow = false, pause = false, end = false;
  };
  auto seen = std::make_shared<Seen>();
  paced.on_present = [=](double t, const simcore::Frame& f) {
    bool plot_at_170 = false;  // k = 451 of the shadow side, the 450th phasor
    for (int y = 0; y < 448; ++y) plot_at_170 |= f.at(170, y) == 10;
    const std::u32string prompt = grid_row(f, 29).substr(7, 21);
    for (auto [flag, now] : {std::pair{&seen->half_shadow, plot_at_170}, {&seen->pause, prompt == U"Enter para continuar."},
                             {&seen->end, prompt == U"Enter para reiniciar."}}) {
      if (now && !*flag) harness::report(t);
      *flag = *flag || now;
    }
  };
  const harness::Run r = harness::run_paced([] { run_cornu_spiral(); }, paced);
  ASSERT_TRUE(r.finished);
  ASSERT_EQ(r.reports.size(), 3u);
  const double frame = 1.0 / 60;
  EXPECT_NEAR(r.reports[0], 449 * frame, 2 * frame);
  EXPECT_NEAR(r.reports[1], (900 + 204) * frame, 2 * frame);
  EXPECT_NEAR(r.reports[2], 25 + 696 * frame, 2 * frame);
}

TEST(Pace, StandingWavePeriodIsThreeSecondsAtTheEntrySpeed) {
  // The phase moves by the wave speed each frame: 2 degrees at entry, a
  // period in 180 frames; Page Up and Page Down double and halve the speed
  // within 1 to 32 degrees a frame. Timed by the incident wave at column 2
  // rising above the axis.
  const struct {
    const char* keys;
    double period;
  } cases[] = {
      {"", 3},
      {"PgDn", 6},
      {"PgDn PgDn", 6},
      {"PgUp", 1.5},
      {"PgUp PgUp PgUp PgUp", 360.0 / 32 / 60},
      {"PgUp PgUp PgUp PgUp PgUp", 360.0 / 32 / 60},
  };
  for (const auto& c : cases) {
    harness::Paced paced;
    paced.keys = {{0.5, "Enter"}, {0.6, c.keys}};
    paced.end_seconds = 1 + 5 * std::max(c.period, 0.6);
    auto edges = std::make_shared<EdgeTimes>();
    paced.on_present = [=](double t, const simcore::Frame& f) {
      bool above = false;
      for (int y = 40; y < 100; ++y) above |= f.at(22, y) == 10;
      edges->see(above, t);
    };
    const harness::Run r = harness::run_paced([] { run_standing_waves(); }, paced);
    ASSERT_TRUE(r.finished) << c.keys;
    std::vector<double> rising;  // once the speed keys have been taken
    for (const double t : r.reports)
      if (t > 1) rising.push_back(t);
    ASSERT_GE(rising.size(), 3u) << c.keys;
    const double mean = (rising.back() - rising.front()) / double(rising.size() - 1);
    EXPECT_NEAR(mean, c.period, 0.01 * c.period) << c.keys;
  }

  // The envelope is drawn once a whole period has passed.
  harness::Paced paced;
  paced.keys = {{0.5, "Enter"}};
  paced.end_seconds = 5;
  auto envelope = std::make_shared<EdgeTimes>();
  paced.on_present = [=](double t, const simcore::Frame& f) {
    envelope->see(grid_row(f, 13).substr(17, 17) == U"onda estacionaria", t);
  };
  const harness::Run r = harness::run_paced([] { run_standing_waves(); }, paced);
  ASSERT_EQ(r.reports.size(), 1u);
  EXPECT_NEAR(r.reports[0], 0.5 + 3, 2.0 / 60);
}

}  // namespace
