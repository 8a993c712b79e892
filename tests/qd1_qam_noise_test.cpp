// SPDX-License-Identifier: GPL-3.0-or-later
// Noisy QAM constellation: the S/N of the noise radii, the radius keys
// and their limits (the cap where the S/N leaves its field), the speed
// keys, the clouds against the ideal points, the clearing by the noise keys
// and the pace of the symbols on the pacing test host.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "harness.h"
#include "qd1/qam_noise.h"
#include "qd1/qam_tables.h"
#include "qd1/qd1.h"

namespace {

using namespace qam_noise;

std::string times(int n, const std::string& key) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key + " ";
  return s;
}

// The simulation alone, after the program's start-up work; reports the
// noise radius and the delay factor when it returns.
harness::Run noisy(const std::string& keys, harness::Options options = {}) {
  return harness::run(
      [] {
        qd1_program().startup();
        run_qam_noise();
        harness::report(noise_radius);
        harness::report(delay_factor);
      },
      keys, options);
}

// One poll per symbol: the rest of the cycle after `polls` polls, so that
// the next cycle prints the S/N.
std::string to_next_cycle(int polls) { return "wait:" + std::to_string(16 - polls % 16); }

TEST(QamNoise, SignalToNoiseOfTheRadius) {
  const struct {
    std::string keys;
    const char* sn;
  } cases[] = {
      {"", "32.9"},                // radius 15: 8.68 ln 14 + 10
      {"Up ", "29.6"},             // 22
      {"Down ", "36.4"},           // 10
      {times(6, "Down"), "56.4"},  // 1
      {times(12, "Up"), "-9.2"},   // 1912, the last that fits
  };
  for (const auto& c : cases) {
    int polls = 0;  // one a key
    for (char ch : c.keys) polls += ch == ' ';
    const auto r = noisy(c.keys + to_next_cycle(polls));
    ASSERT_TRUE(r.finished) << c.keys;
    EXPECT_EQ(r.cells(5, 63, 13), std::string("S/N = ") + c.sn + " dB") << c.keys;
  }
}

TEST(QamNoise, RadiusKeysAndTheirLimits) {
  const struct {
    std::string keys;
    int radius, beeps;
  } cases[] = {
      {"Up ", 22, 0},
      {"Up Up Up ", 50, 0},  // 15, 22, 33, 49.5 -> 50 (ties to even)
      {"Down ", 10, 0},
      {"Down Down ", 7, 0},
      {times(5, "Down"), 2, 0},
      {times(6, "Down"), 1, 0},
      {times(7, "Down"), 1, 0},  // 1 / 1.5 rounds back to 1
      {times(12, "Up"), 1912, 0},
      {times(13, "Up"), 1912, 1},  // 2868 would give -12.7 dB: refused
      {times(15, "Up") + "Down ", 1275, 3},
      // From 1 the radii run 2, 3, 4, 6, 9, 14, ..., 1228, 1842, then 2763.
      {times(6, "Down") + times(18, "Up"), 1842, 0},
      {times(6, "Down") + times(19, "Up"), 1842, 1},
  };
  for (const auto& c : cases) {
    const auto r = noisy(c.keys + "Esc");
    ASSERT_TRUE(r.returned) << c.keys;
    ASSERT_EQ(r.reports.size(), 2u);
    EXPECT_EQ(r.reports[0], c.radius) << c.keys;
    EXPECT_EQ(r.beeps, c.beeps) << c.keys;
  }
}

TEST(QamNoise, SpeedKeysAndTheirLimits) {
  const struct {
    std::string keys;
    int factor;
  } cases[] = {
      {"", 10},
      {"Right", 5},
      {"Right Right", 2},  // 2.5 rounds to 2
      {"Right Right Right", 2},
      {"Left", 20},
      {times(9, "Left"), 5120},
      {times(10, "Left"), 8000},
      {times(11, "Left"), 8000},
      {times(10, "Left") + "Right", 4000},
      {"'x' PgUp", 10},
  };
  for (const auto& c : cases) {
    const auto r = noisy(c.keys + " Esc");
    ASSERT_TRUE(r.returned) << c.keys;
    ASSERT_EQ(r.reports.size(), 2u);
    EXPECT_EQ(r.reports[1], c.factor) << c.keys;
  }
}

TEST(QamNoise, ScreenOfTheFirstCycle) {
  const auto r = harness::run_program(qd1_program(), times(4, "Up") + "Enter wait:15");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.cells(5, 63, 13), "S/N = 32.9 dB");
  EXPECT_EQ(r.cells(22, 63, 9), "↑ ↓ Ruido");
  EXPECT_EQ(r.cells(24, 63, 16), "<- -> velocidade");
  // The grid (colour 7, one pixel in four) and the boundaries (colour 2,
  // eight in sixteen) between 40 and 440.
  int grid = 0, boundary = 0;
  for (int x = 40; x <= 440; ++x) {
    grid += r.pixel(x, 190) == 7;
    boundary += r.pixel(x, 140) == 2;
  }
  EXPECT_NEAR(grid, 401 / 4, 12);  // less where the clouds cover it
  EXPECT_NEAR(boundary, 401 / 2, 12);
  EXPECT_EQ(r.pixel(39, 140), 0);
  EXPECT_EQ(r.pixel(441, 140), 0);
  // The circles of colour 8 that bound the clouds: radius 15 around the
  // ideal points of the symbols received so far (1 to 15), under the grid
  // and the black rims of the trail here and there.
  qam::fill_qam_tables();
  for (int n = 1; n <= 16; ++n) {
    const int x = ideal_x(n), y = ideal_y(n);
    int on_circle = 0;
    for (int a = 0; a < 360; a += 5) {
      const double rad = a * 3.14159265358979 / 180;
      on_circle += r.pixel(int(std::lround(x + 15 * std::cos(rad))), int(std::lround(y + 15 * std::sin(rad)))) == 8;
    }
    if (n < 16) {
      EXPECT_GE(on_circle, 72 * 3 / 4) << n;
    } else {
      EXPECT_EQ(on_circle, 0) << n;
    }
  }
  // The trail starts at the centre: the first symbols leave its dark blue
  // dot there.
  EXPECT_EQ(r.pixel(240, 240), 1);
}

TEST(QamNoise, ReceivedPointsStayWithinTheNoiseRadiusOfTheirIdealPoints) {
  // Twenty cycles at two radii: every disc (radius 3) lies within the
  // radius of an ideal point, and the clouds fill their circles. (A larger
  // radius is set by Up, so that the points of the smaller one, still in
  // the trail after the clearing, lie within it too.)
  qam::fill_qam_tables();
  const struct {
    std::string keys;
    int radius;
  } cases[] = {{"", 15}, {"Up Up", 33}};
  for (const auto& c : cases) {
    const auto r = noisy(c.keys + " wait:320", {7, 120});
    ASSERT_TRUE(r.finished) << c.keys;
    double farthest = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 460; ++x) {
        const int colour = r.pixel(x, y);
        if (colour != 15 && colour != 14 && colour != 11 && colour != 9 && colour != 1) continue;
        if (std::hypot(x - 240, y - 240) <= 3) continue;  // the trail's first dot
        double nearest = 1e9;
        for (int n = 1; n <= 16; ++n) nearest = std::min(nearest, std::hypot(x - ideal_x(n), y - ideal_y(n)));
        farthest = std::max(farthest, nearest);
      }
    EXPECT_LE(farthest, c.radius + 3.5) << c.keys;
    EXPECT_GE(farthest, 0.8 * c.radius + 3) << c.keys;
  }
}

TEST(QamNoise, NoiseKeysClearTheScreenUntilTheNextCycle) {
  // After Up at the eighth symbol: the screen is cleared, the new circle of
  // radius 22 is drawn around the eighth ideal point, and the texts, grid
  // and boundaries come back only at the next cycle.
  qam::fill_qam_tables();
  const auto r = noisy("wait:23 Up wait:2");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.row(5), "");
  EXPECT_EQ(r.pixel(ideal_x(8), ideal_y(8) - 22), 8);
  EXPECT_EQ(r.pixel(ideal_x(1), ideal_y(1) - 15), 0);  // the old circles are gone
  EXPECT_EQ(r.pixel(240, 140), 0);
  const auto later = noisy("wait:23 Up " + to_next_cycle(24));
  EXPECT_EQ(later.cells(5, 63, 13), "S/N = 29.6 dB");
}

TEST(QamNoise, EscLeaves) {
  EXPECT_TRUE(noisy("wait:40 Esc").returned);
  EXPECT_FALSE(noisy("wait:40 Enter 'q' Space").returned);
}

// ---- pace --------------------------------------------------------------------

// The symbol whose point is newest: the white disc's nearest ideal point
// (the symbols visit the sixteen points in turn); 0 if none shows.
int newest_symbol(const simcore::Frame& f) {
  long sx = 0, sy = 0, count = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 460; ++x)
      if (f.at(x, y) == 15) sx += x, sy += y, ++count;
  if (count == 0) return 0;
  int best = 0;
  double nearest = 1e9;
  for (int n = 1; n <= 16; ++n) {
    const double d = std::hypot(double(sx) / count - ideal_x(n), double(sy) / count - ideal_y(n));
    if (d < nearest) nearest = d, best = n;
  }
  return best;
}

TEST(QamNoisePace, TwentyThreeSymbolsASecondAndTheSpeedKeys) {
  // After a symbol the loop waits 1001 (f + 1) x 4 microseconds: 44 ms at
  // the entry factor 10.
  qam::fill_qam_tables();
  const struct {
    std::string keys;
    int factor;
  } cases[] = {{"", 10}, {"Right", 5}, {"Right Right", 2}, {"Left", 20}, {"Left Left Left", 80}};
  for (const auto& c : cases) {
    const double period = 1001 * (c.factor + 1) * 4e-6;
    harness::Paced paced;
    if (!c.keys.empty()) paced.keys = {{0.01, c.keys}};
    paced.end_seconds = 0.5 + std::max(2.0, 20 * period);
    paced.on_present = [](double t, const simcore::Frame& f) {
      harness::report(t);
      harness::report(newest_symbol(f));
    };
    const harness::Run r = harness::run_paced(
        [] {
          qd1_program().startup();
          run_qam_noise();
        },
        paced, {2, 120});
    ASSERT_TRUE(r.finished) << c.keys;
    double first = -1, last = -1;
    int symbols = 0, previous = 0;
    for (size_t k = 0; k + 1 < r.reports.size(); k += 2) {
      const double t = r.reports[k];
      const int n = int(r.reports[k + 1]);
      if (n == 0) continue;
      if (previous != 0 && n != previous && t > 0.5) {
        if (first < 0) {
          first = t;
        } else {
          symbols += (n - previous + 16) % 16;
        }
        last = t;
      }
      previous = n;
    }
    ASSERT_GE(symbols, 10) << c.keys;
    EXPECT_NEAR((last - first) / symbols, period, 0.03 * period) << "factor " << c.factor;
  }
}

}  // namespace
