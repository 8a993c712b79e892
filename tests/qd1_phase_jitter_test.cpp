// SPDX-License-Identifier: GPL-3.0-or-later
// Phase jitter: the divisor steps and their limits, the printed amplitude,
// the sine and its marker without jitter, the bounds of the history trace
// and the pace of the frames on the pacing test host.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "harness.h"
#include "qd1/phase_jitter.h"
#include "qd1/qd1.h"
#include "simcore/console.h"

namespace {

using namespace phase_jitter;

std::string times(int n, const std::string& key) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key + " ";
  return s;
}

harness::Run jitter_run(const std::string& keys, harness::Options options = {}) {
  return harness::run([] { run_phase_jitter(); }, keys, options);
}

TEST(PhaseJitter, DivisorStepsAndLimits) {
  const std::string& up = simcore::keys::up;
  const std::string& down = simcore::keys::down;
  const struct {
    float from;
    const std::string& key;
    float to;
  } cases[] = {
      {2.5f, up, 1.25f},     {1.25f, up, 0.625f},  {0.625f, up, 0.3125f}, {0.3125f, up, 0.312f},
      {0.312f, up, 0.312f},  {2.5f, down, 5},      {5, down, 10},         {10, down, 500},
      {500, down, 500},      {500, up, 10},        {0.312f, down, 0.624f},
  };
  for (const auto& c : cases) EXPECT_EQ(divisor_after_key(c.from, c.key), c.to) << c.from;
  EXPECT_EQ(divisor_after_key(2.5f, "x"), 2.5f);
}

TEST(PhaseJitter, PrintedAmplitudeFollowsTheKeys) {
  const struct {
    std::string keys;
    const char* amplitude;
  } cases[] = {
      {"", " 20 "},
      {"Up", " 40 "},
      {times(2, "Up"), " 80 "},
      {times(3, "Up"), " 160 "},
      {times(4, "Up"), " 160 "},  // 0.312: 160.3
      {"Down", " 10 "},
      {times(2, "Down"), " 5 "},
      {times(3, "Down"), " 0 "},  // 500
      {times(3, "Down") + "Up", " 5 "},
      {times(4, "Up") + times(5, "Down"), " 5 "},  // 0.312 x 32 = 9.984: 5.008
  };
  for (const auto& c : cases) {
    const auto r = jitter_run(c.keys + " wait:1");
    ASSERT_TRUE(r.finished) << c.keys;
    EXPECT_EQ(r.cells(22, 54, 21), "Amplitude do jitter =") << c.keys;
    const std::string shown = r.cells(22, 75, int(std::string(c.amplitude).size()));
    EXPECT_EQ(shown, c.amplitude) << c.keys;
  }
  const auto r = jitter_run("wait:1");
  EXPECT_EQ(r.cells(24, 56, 19), "(graus pico a pico)");
  EXPECT_EQ(r.cells(26, 64, 2), "↓↑");
  EXPECT_EQ(r.cells(10, 60, 3), "> t");
  EXPECT_EQ(r.cells(30, 39, 3), "↓ t");
}

TEST(PhaseJitter, WithoutJitterTheSineAndMarkerStayPut) {
  // At 500 the jitter is below 0.001 radian and set to 0: after 60 frames
  // the whole history lies on the reference line, and the sine is one cycle
  // of 120 pixels from x = 151, crossing zero near x = 308.
  const auto r = jitter_run(times(3, "Down") + "wait:60");
  ASSERT_TRUE(r.finished);
  for (int y = 302; y <= 451; ++y)
    for (int x = 200; x <= 420; ++x)
      if (x != 308) {
        ASSERT_EQ(r.pixel(x, y), 0) << x << ", " << y;
      }
  EXPECT_EQ(r.pixel(308, 400), 15);  // the trace over the reference line
  EXPECT_EQ(r.pixel(229, 31), 10);   // the peak at i = 78.5
  EXPECT_EQ(r.pixel(386, 271), 10);  // the trough at i = 235.6
  EXPECT_EQ(r.pixel(308, 200), 7);   // the marker under the reference line
  EXPECT_EQ(r.pixel(151, 100), 7);   // the axes
  EXPECT_EQ(r.pixel(470, 151), 7);
}

TEST(PhaseJitter, TraceStaysWithinTheLargestJitter) {
  // At the smallest divisor, 0.312, the jitter stays below 0.5 / 0.312
  // radian: the marker offsets lie between -81 and 80 pixels, the trace
  // between x = 227 and 388, and it does swing far out.
  const auto r = jitter_run(times(4, "Up") + "wait:300", {11, 120});
  ASSERT_TRUE(r.finished);
  int lo = 308, hi = 308;
  for (int y = 302; y <= 451; ++y)
    for (int x = 200; x <= 420; ++x)
      if (r.pixel(x, y) == 15) lo = std::min(lo, x), hi = std::max(hi, x);
  EXPECT_GE(lo, 227);
  EXPECT_LE(hi, 388);
  EXPECT_LT(lo, 308 - 30);
  EXPECT_GT(hi, 308 + 30);
}

TEST(PhaseJitter, EscLeaves) {
  EXPECT_TRUE(jitter_run("wait:5 Esc").returned);
  EXPECT_FALSE(jitter_run("wait:5 Enter Left 'q'").returned);
}

TEST(PhaseJitterPace, TenRandomPhasesASecond) {
  // Every frame is drawn once and shown for six displayed frames.
  harness::Paced paced;
  paced.end_seconds = 10.05;
  paced.on_present = [](double t, const simcore::Frame&) { harness::report(t); };
  const harness::Run r = harness::run_paced([] { run_phase_jitter(); }, paced, {5, 120});
  ASSERT_TRUE(r.finished);
  // The very first poll shows the first sine before its texts; from then on
  // each frame is shown whole, a displayed frame after it is drawn: at
  // 1/60 s, then every 0.1 s up to 10 s.
  ASSERT_EQ(r.reports.size(), 102u);
  EXPECT_NEAR(r.reports[1], 1.0 / 60, 0.001);
  for (size_t i = 2; i < r.reports.size(); ++i) EXPECT_NEAR(r.reports[i] - r.reports[i - 1], 0.1, 0.001) << i;
}

}  // namespace
