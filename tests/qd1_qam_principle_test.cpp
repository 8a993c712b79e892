// SPDX-License-Identifier: GPL-3.0-or-later
// QAM principle: the start-up symbol tables, the speed keys, the first
// symbol step (staircases, point, carrier, bits), the endless cycle, the
// ratio screen against the generator's own draws, and the paces of both
// screens on the pacing test host.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "qd1/qam_principle.h"
#include "qd1/qam_tables.h"
#include "qd1/qd1.h"
#include "simcore/console.h"
#include "simcore/format.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

namespace {

using namespace qam_principle;

std::string times(int n, const std::string& key) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key + " ";
  return s;
}

// The simulation alone, after the program's start-up work; reports the
// delay factor when it returns.
harness::Run principle(const std::string& keys, harness::Options options = {}) {
  return harness::run(
      [] {
        qd1_program().startup();
        run_qam_principle();
        harness::report(delay_factor);
      },
      keys, options);
}

// Polls of the animation: one per sub-step, 50 per symbol step.
std::string steps_then(int symbols, int sub_steps) { return "wait:" + std::to_string(50 * symbols + sub_steps); }

TEST(QamTables, ListsReadIntoTheTablesAndAgreeWithOneAnother) {
  using namespace qam;
  fill_qam_tables();
  const int q_expected[] = {1, 3, 4, 2, 1, 2, 4, 3, 1, 4, 3, 2, 1, 2, 3, 4, 1, 3, 4, 2};
  const int i_expected[] = {2, 3, 4, 1, 3, 4, 1, 2, 4, 2, 4, 3, 1, 2, 1, 3, 2, 3, 4, 1};
  EXPECT_EQ(symbol_bits[1], "0001");
  EXPECT_EQ(symbol_bits[10], "1001");
  EXPECT_EQ(symbol_bits[11], "1110");
  EXPECT_EQ(symbol_bits[20], "0100");
  const char* gray[] = {"", "00", "01", "11", "10"};
  const double pi = 3.14159265358979;
  for (int n = 1; n <= symbols; ++n) {
    SCOPED_TRACE("symbol " + std::to_string(n));
    EXPECT_EQ(q_level[n], q_expected[n - 1]);
    EXPECT_EQ(i_level[n], i_expected[n - 1]);
    // Bits: the Gray pair of the Q level, then that of the I level.
    EXPECT_EQ(symbol_bits[n], std::string(gray[q_level[n]]) + gray[i_level[n]]);
    // The point: I -3, -1, +1, +3 from the left, Q +3, +1, -1, -3 from the top.
    const std::complex<double> z(2 * i_level[n] - 5, 5 - 2 * q_level[n]);
    const double magnitude[] = {0, std::sqrt(2.0), std::sqrt(10.0), std::sqrt(18.0)};
    EXPECT_NEAR(std::abs(z), magnitude[ring[n]], 1e-9);
    // The carrier phase 30 p - 15 degrees is the nearest of twelve to the
    // point's angle.
    double angle = std::arg(z) * 180 / pi;
    if (angle < 0) angle += 360;
    EXPECT_LE(std::fabs(30 * phase_index[n] - 15 - angle), 15.0);
    if (n > 16) {
      EXPECT_EQ(symbol_bits[n], symbol_bits[n - 16]);
      EXPECT_EQ(ring[n], ring[n - 16]);
      EXPECT_EQ(phase_index[n], phase_index[n - 16]);
    }
  }
  EXPECT_FLOAT_EQ(ring_amplitude[1], 33.84f);
  EXPECT_FLOAT_EQ(ring_amplitude[2], 75.84f);
  EXPECT_FLOAT_EQ(ring_amplitude[3], 101.76f);
  // Each symbol's cycle starts at its phase and peaks at its ring's radius.
  for (int r = 1; r <= symbols; ++r) {
    const double phase = (30 * phase_index[r] - 15) / 57.3;
    EXPECT_NEAR(carrier_table[25 * (r - 1)], std::sin(phase) * ring_amplitude[ring[r]], 1e-4) << r;
    double peak = 0;
    for (int o = 0; o < 25; ++o) peak = std::max(peak, double(std::fabs(carrier_table[25 * (r - 1) + o])));
    EXPECT_NEAR(peak, ring_amplitude[ring[r]], 0.02 * ring_amplitude[ring[r]]) << r;
  }
  EXPECT_NEAR(carrier_table[0], 73.26, 0.01);  // symbol 1: sin(105 / 57.3) x 75.84
}

TEST(QamPrinciple, SpeedKeysHalveAndDoubleTheDelayWithinTheirLimits) {
  // Up from 8000: 4000, ..., 3.90625, then 1 (1.953125 is below 2).
  float f = 8000;
  for (int k = 1; k <= 11; ++k) f = speed_after_key(f, simcore::keys::up);
  EXPECT_EQ(f, 3.90625f);
  f = speed_after_key(f, simcore::keys::up);
  EXPECT_EQ(f, 1.0f);
  EXPECT_EQ(speed_after_key(1, simcore::keys::up), 1.0f);
  // Down from 1: 2, 4, ..., 4096, then 8000 (not 8192).
  for (int k = 1; k <= 12; ++k) f = speed_after_key(f, simcore::keys::down);
  EXPECT_EQ(f, 4096.0f);
  EXPECT_EQ(speed_after_key(f, simcore::keys::down), 8000.0f);
  EXPECT_EQ(speed_after_key(8000, simcore::keys::down), 8000.0f);
  EXPECT_EQ(speed_after_key(500, "x"), 500.0f);
  EXPECT_EQ(speed_after_key(500, simcore::keys::left), 500.0f);

  // Through the simulation: the keys reach it at every sub-step.
  const struct {
    std::string keys;
    float factor;
  } cases[] = {
      {"", 8000},
      {times(12, "Up"), 1},
      {times(11, "Up"), 3.90625f},
      {times(12, "Up") + times(12, "Down"), 4096},
      {times(12, "Up") + times(14, "Down"), 8000},
      {"Up 'x' Left", 4000},
  };
  for (const auto& c : cases) {
    const auto r = principle(c.keys + " Esc");
    ASSERT_TRUE(r.returned) << c.keys;
    ASSERT_EQ(r.reports.size(), 1u);
    EXPECT_EQ(r.reports[0], c.factor) << c.keys;
  }
}

TEST(QamPrinciple, StaticScreen) {
  const auto r = harness::run_program(qd1_program(), times(5, "Up") + "Enter");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.cells(1, 9, 7), "Sinal Q");
  EXPECT_EQ(r.cells(1, 33, 11), "Constelação");
  EXPECT_EQ(r.cells(1, 55, 18), "Portadora modulada");
  EXPECT_EQ(r.cells(30, 35, 7), "Sinal I");
  EXPECT_EQ(r.cells(24, 60, 13), "Modulação QAM");
  EXPECT_EQ(r.cells(24, 5, 16), " ↑↓ = velocidade");
  EXPECT_EQ(r.cells(26, 5, 18), "Enter=rel.TT/sinal");
  EXPECT_EQ(r.cells(15, 30, 18), "00   01    11   10");
  const struct {
    int row;
    const char* pair;
  } q_pairs[] = {{4, "00"}, {7, "01"}, {10, "11"}, {13, "10"}};
  for (const auto& p : q_pairs) EXPECT_EQ(r.cells(p.row, 27, 2), p.pair) << p.row;
  EXPECT_EQ(r.pixel(60 * 8 + 4, 23 * 16 + 3), 0);  // the title's text cell is opaque
  EXPECT_EQ(r.rgb(60 * 8, 24 * 16 - 8), r.frame.rgb(14));
  // The grid in magenta: rows y = 62 ... 203 from x = 218 to 390, their
  // left ends under the opaque cells of the pairs.
  for (int y : {62, 109, 156, 203}) {
    EXPECT_EQ(r.pixel(224, y), 5) << y;
    EXPECT_EQ(r.pixel(390, y), 5) << y;
    EXPECT_EQ(r.pixel(391, y), 0) << y;
  }
  for (int x : {240, 283, 326, 369}) EXPECT_EQ(r.pixel(x, 40), 5) << x;
  EXPECT_EQ(r.pixel(450, 375), 11);  // the title's box
  EXPECT_EQ(r.pixel(25, 400), 7);    // the key help's box
}

TEST(QamPrinciple, FirstStepShowsSymbolsSeventeenToTwenty) {
  // The slide of the first step done (its 50th poll), before its clean-up.
  const auto r = principle(steps_then(0, 49));
  ASSERT_TRUE(r.finished);
  // The carrier and the bits show symbols 20, 1, 2, 3.
  EXPECT_EQ(r.row(17).substr(52), "0100  0001  1111  1010");
  // The current point is symbol 20: I level 1, Q level 2, at (240, 109),
  // ringed and joined to the centre in yellow.
  EXPECT_EQ(r.pixel(242, 109), 14);
  EXPECT_EQ(r.pixel(240, 107), 14);
  EXPECT_EQ(r.pixel(272, 121), 14);  // on the vector, towards (304.5, 132.5)
  // The Q staircase has slid by a symbol: symbols 16 to 19 from the left,
  // the edge to symbol 20 at x = 205.
  const int q_y[] = {203, 62, 156, 203};  // levels 4, 1, 3, 4
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(r.pixel(30 + 50 * k, q_y[k]), 15) << "Q segment " << k;
    EXPECT_EQ(r.pixel(30 + 50 * k, q_y[k] == 62 ? 109 : 62), 0) << "Q segment " << k;
  }
  EXPECT_EQ(r.pixel(205, 150), 15);
  // The I staircase too, upwards: symbols 16 to 19 from the bottom.
  const int i_x[] = {326, 283, 326, 369};  // levels 3, 2, 3, 4
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(r.pixel(i_x[k], 415 - 50 * k), 15) << "I segment " << k;
    EXPECT_EQ(r.pixel(240, 415 - 50 * k), 0) << "I segment " << k;
  }
  EXPECT_EQ(r.pixel(300, 240), 15);  // the edge to symbol 20 (x = 240)

  // The carrier: two cycles of each symbol, 25 samples a cycle, from x = 411.
  qam::fill_qam_tables();
  const int shown[] = {20, 1, 2, 3};
  int c = 0;
  for (int s : shown)
    for (int cycle = 0; cycle < 2; ++cycle)
      for (int o = 0; o < 25; ++o, ++c) {
        const int y = int(std::nearbyint(cy - qam::carrier_table[25 * (s - 1) + o]));
        if (y != 132) {  // (the axis covers y = 132)
          EXPECT_EQ(r.pixel(411 + c, y), 14) << "carrier column " << 411 + c;
        }
      }
  // The axes in cyan.
  EXPECT_EQ(r.pixel(10, 132), 3);
  EXPECT_EQ(r.pixel(304, 440), 3);
}

TEST(QamPrinciple, FirstStepStartsFromTheCentreAndCleansUpTheLastEdges) {
  // At the first poll the previous point, the centre, carries its yellow
  // mark (the axes, drawn after the poll, then cover it).
  const auto first = principle("");
  ASSERT_TRUE(first.finished);
  EXPECT_EQ(first.pixel(305, 132), 14);
  EXPECT_EQ(first.pixel(304, 131), 14);
  // After the clean-up of the first step the edges at x = 205 and y = 240
  // are gone; the second step draws symbols 16 to 19.
  const auto second = principle(steps_then(1, 0));
  ASSERT_TRUE(second.finished);
  EXPECT_EQ(second.pixel(205, 150), 0);
  EXPECT_EQ(second.pixel(300, 240), 0);
  EXPECT_EQ(second.row(17).substr(52), "1010  0100  0001  1111");  // symbols 19, 20, 1, 2
  EXPECT_EQ(second.pixel(369 + 2, 203), 14);  // symbol 19: I level 4, Q level 4
}

TEST(QamPrinciple, AfterStepOneTheCycleStartsAgainOverTheSamePicture) {
  // sym = 1 shows symbols 5 to 8; then sym = 16 again, without a new static
  // screen: every point visited in the first cycle keeps its yellow mark.
  const auto last = principle(steps_then(15, 49));
  ASSERT_TRUE(last.finished);
  EXPECT_EQ(last.row(17).substr(52), "0011  0110  1000  1101");
  const auto again = principle(steps_then(16, 49));
  ASSERT_TRUE(again.finished);
  EXPECT_EQ(again.row(17).substr(52), "0100  0001  1111  1010");
  EXPECT_EQ(again.cells(1, 33, 11), "Constelação");
  int marked = 0;
  for (int i = 1; i <= 4; ++i)
    for (int q = 1; q <= 4; ++q) {
      const int x = int(qam_principle::x0 + dx * float(i)), y = int(qam_principle::y0 + dy * float(q));
      if (x == 240 && y == 109) continue;  // the current point, symbol 20
      bool mark = false;
      for (auto [ox, oy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) mark |= again.pixel(x + ox, y + oy) == 14;
      marked += mark;
    }
  EXPECT_EQ(marked, 15);
}

TEST(QamPrinciple, EscLeavesBothScreens) {
  EXPECT_TRUE(principle("wait:120 Esc").returned);
  EXPECT_TRUE(principle("wait:10 Enter wait:3 Esc").returned);
  EXPECT_FALSE(principle("wait:10 Enter wait:3 Up Down Enter 'x'").returned);  // only Esc leaves
}

// The ratio of each of the first passes, from the generator reseeded as the
// ratio screen reseeds it: seven symbols of amplitude 140 rnd + 10 and
// phase 6 rnd each, the sum of squares over 20.
std::vector<std::string> expected_ratios(double seed, int passes) {
  simcore::HeadlessHost host;
  simcore::runtime_start(&host, {}, seed);
  simcore::randomize_timer();
  std::vector<std::string> figures;
  for (int p = 0; p < passes; ++p) {
    float sum = 0;
    for (int s = 0; s < 7; ++s) {
      const float a = 140.0f * simcore::rnd() + 10.0f;
      simcore::rnd();  // the phase
      sum += a * a;
    }
    const double rms = std::sqrt(sum / 20.0);
    figures.push_back(simcore::picture("##.#", 20 * std::log(100 / rms) / 2.3) + " dB");
  }
  simcore::runtime_stop();
  return figures;
}

TEST(QamPrinciple, RatioScreenFiguresAndRmsLine) {
  constexpr double seed = 3;
  const std::vector<std::string> expected = expected_ratios(seed, 3);
  for (int pass = 0; pass < 3; ++pass) {
    const auto r = principle("wait:7 Enter wait:" + std::to_string(pass), {seed, 120});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.cells(11, 39, 7), expected[size_t(pass)]) << "pass " << pass;
    // The RMS line of the signal lies where the figure says: 100 dB-wise
    // below the tone's reference.
    const double ratio = std::stod(r.cells(11, 39, 4));
    const double y = 240 - 100 * std::exp(-ratio * 2.3 / 20);
    int found = -1;
    for (int row = 150; row <= 236; ++row)
      if (r.pixel(270, row) == 11) found = row;
    EXPECT_NEAR(found, y, 1.0) << "pass " << pass;
    EXPECT_EQ(r.pixel(290, 136), 7);  // joined to the tone's RMS line
    if (pass == 0) {
      EXPECT_EQ(r.cells(2, 17, 46), "Relacao Tom de teste / sinal modulado QAM (16)");
      EXPECT_EQ(r.cells(8, 37, 12), "Veff T.teste");
      EXPECT_EQ(r.cells(14, 39, 10), "Veff sinal");
      EXPECT_EQ(r.cells(28, 23, 37), "(para sinais com mesmo valor de pico)");
      EXPECT_EQ(r.pixel(300, 89), 3);
      EXPECT_EQ(r.pixel(300, 391), 3);
      EXPECT_EQ(r.pixel(360, 133), 14);  // the tone's RMS line
      // The tone: peak 150 a quarter cycle (6.25 pixels) in.
      EXPECT_EQ(r.pixel(406, 90), 14);
      EXPECT_EQ(r.pixel(406, 240 - 150 + 160), 0);
    }
  }
}

TEST(QamPrinciple, RatioStaysPositiveForSevenSymbolsOfPeakAtMost150) {
  // Seven amplitudes between 10 and 150 over 20: the RMS value lies between
  // 5.9 and 88.7, below the tone's 100, so the ratio stays between 1.0 and
  // 24.6 dB.
  const auto r = harness::run(
      [] {
        draw_ratio_screen();
        float line_y = 200;
        for (int pass = 0; pass < 300; ++pass) harness::report(ratio_pass(line_y));
      },
      "", {9, 120});
  ASSERT_TRUE(r.returned);
  ASSERT_EQ(r.reports.size(), 300u);
  const auto [lo, hi] = std::minmax_element(r.reports.begin(), r.reports.end());
  EXPECT_GT(*lo, 1.0);
  EXPECT_LT(*hi, 24.6);
}

// ---- pace --------------------------------------------------------------------

// Which step the picture shows: the first bit pattern is that of symbol
// sym + 4, one of 5 to 20, whose patterns are all different.
int shown_step(const simcore::Frame& f) {
  std::string bits;
  for (int c = 53; c < 57; ++c) bits += char(f.text[size_t(16) * size_t(f.cols) + size_t(c - 1)]);
  for (int s = 5; s <= 20; ++s)
    if (qam::symbol_bits[s] == bits) return s - 4;
  return 0;
}

TEST(QamPrinciplePace, ASymbolLastsTwoSecondsAndEachUpHalvesIt) {
  // At the delay factor n a sub-step waits n x 5 microseconds: 2 s a symbol
  // at the entry factor 8000. The two fastest speeds (3.90625 and 1) are as
  // fast as the polls go (each costs the pacing host 20 microseconds) and
  // are not timed here.
  for (int ups = 0; ups <= 10; ++ups) {
    const double n = std::nearbyint(8000 / std::pow(2.0, ups));
    const double period = 50 * n * 5e-6;
    harness::Paced paced;
    if (ups > 0) paced.keys = {{0.01, times(ups, "Up")}};
    paced.end_seconds = 0.5 + std::max(1.0, 4 * period);
    // Each picture's time and the step it shows.
    paced.on_present = [](double t, const simcore::Frame& f) {
      harness::report(t);
      harness::report(shown_step(f));
    };
    const harness::Run r = harness::run_paced(
        [] {
          qd1_program().startup();
          run_qam_principle();
        },
        paced);
    ASSERT_TRUE(r.finished) << ups;
    // Steps between the first and the last change of step after 0.5 s.
    double first = -1, last = -1;
    int steps = 0, previous = 0;
    for (size_t k = 0; k + 1 < r.reports.size(); k += 2) {
      const double t = r.reports[k];
      const int step = int(r.reports[k + 1]);
      ASSERT_NE(step, 0) << "no bit patterns at " << t;
      if (previous != 0 && step != previous && t > 0.5) {
        if (first < 0) {
          first = t;
        } else {
          steps += (previous - step + 16) % 16;
        }
        last = t;
      }
      previous = step;
    }
    ASSERT_GE(steps, 3) << "factor " << n;
    EXPECT_NEAR((last - first) / steps, period, 0.02 * period) << "factor " << n;
  }
}

TEST(QamPrinciplePace, RatioScreenShowsThreeSignalsASecond) {
  harness::Paced paced;
  paced.keys = {{0.1, "Enter"}};
  paced.end_seconds = 10.25;
  auto last = std::make_shared<std::vector<uint8_t>>();
  paced.on_present = [=](double t, const simcore::Frame& f) {
    if (f.text[size_t(f.cols) + 16] != U'R') return;  // still the animation: no "Relacao"
    std::vector<uint8_t> signal;
    for (int y = 90; y <= 390; ++y)
      for (int x = 30; x <= 260; ++x) signal.push_back(f.at(x, y));
    if (signal != *last) harness::report(t);
    *last = std::move(signal);
  };
  const harness::Run r = harness::run_paced(
      [] {
        qd1_program().startup();
        run_qam_principle();
      },
      paced, {4, 120});
  ASSERT_TRUE(r.finished);
  ASSERT_EQ(r.reports.size(), 31u);  // from the Enter on, every third of a second
  // (The first signal waits for its frame, up to 1/60 s after the last
  // picture of the animation; the others are shown as they are drawn.)
  for (size_t i = 2; i < r.reports.size(); ++i) EXPECT_NEAR(r.reports[i] - r.reports[i - 1], 1.0 / 3, 0.002) << i;
}

}  // namespace
