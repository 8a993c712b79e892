// SPDX-License-Identifier: GPL-3.0-or-later
// Square wave from odd harmonics: the texts, the running sum against the
// sum of sines computed here, the start of every curve, the last harmonic
// and the way out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "harness.h"
#include "qd1/odd_harmonics.h"
#include "qd1/qd1.h"

namespace {

using namespace odd_harmonics;

std::string times(int n, const std::string& key) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key + " ";
  return s;
}

harness::Run harmonics(const std::string& keys) { return harness::run([] { run_odd_harmonics(); }, keys); }

// The sum of the first `terms` odd harmonics at column x, as drawn: each
// harmonic n contributes 660 sin(3 n x / 200) / (3 n) pixels, positive
// downwards from the axis at y = 250.
double expected_sum(int terms, int x) {
  double s = 0;
  for (int j = 0; j < terms; ++j) {
    const int k = 3 * (2 * j + 1);
    s += 660 * std::sin(double(x) * k / 200) / k;
  }
  return s;
}

TEST(OddHarmonics, EachKeyAddsTheNextOddHarmonic) {
  for (int terms : {1, 2, 3, 10, 45}) {
    SCOPED_TRACE(std::to_string(terms) + " harmonics");
    const auto r = harmonics(times(terms - 1, "Enter"));
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.cells(1, 1, 20), "  Maior harmonico : ");
    const std::string n = " " + std::to_string(2 * terms - 1) + " ";
    EXPECT_EQ(r.cells(1, 21, int(n.size())), n);
    EXPECT_EQ(r.cells(1, 33, 36), " Enter=proximo              Esc=Sair");
    int misses = 0;
    for (int x = 1; x <= 628; ++x) {
      const int y = int(std::lround(250 + expected_sum(terms, x)));
      bool white = false;
      for (int dy = -1; dy <= 1; ++dy) white |= r.pixel(x, y + dy) == 15;
      misses += !white;
    }
    EXPECT_EQ(misses, 0);
    EXPECT_EQ(r.pixel(0, 250), 15);  // the sum at column 0 stays 0
    EXPECT_EQ(r.pixel(300, 250), 15);  // the axis
    EXPECT_EQ(r.pixel(629, 300), 0);   // nothing beyond column 628
  }
}

TEST(OddHarmonics, FundamentalAloneAndTheThirdHarmonic) {
  // The fundamental: 220 pixels at its peak, below the axis first
  // (sin(3 x / 200) = 1 at x = 104.7).
  const auto first = harmonics("");
  ASSERT_TRUE(first.finished);
  EXPECT_EQ(first.pixel(105, 470), 15);
  EXPECT_EQ(first.pixel(314, 30), 15);  // the negative peak at x = 314.2
  // The third harmonic adds 73.3 pixels at its own peaks: at x = 34.9 the
  // sum is 220 sin(0.524) + 73.3 = 183.3.
  const auto second = harmonics("Enter");
  EXPECT_EQ(second.pixel(35, 250 + 183), 15);
  EXPECT_EQ(second.cells(1, 21, 3), " 3 ");
}

TEST(OddHarmonics, StopsWithABeepAfterTheLastHarmonicThatFits) {
  // 3 n must stay a 16-bit integer: 10921 is the last odd n (3 n = 32763).
  const auto r = harness::run(
      [] {
        reset();
        harmonic = 10919;
        do {
          add_harmonic();
        } while (wait_next_step());
      },
      "Enter Enter Enter 'x'");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.cells(1, 21, 7), " 10921 ");
  EXPECT_EQ(r.beeps, 3);
}

TEST(OddHarmonics, EscLeavesAndAnyOtherKeyAddsAHarmonic) {
  const auto r = harmonics("Space 'a' Up F1 Esc");
  EXPECT_TRUE(r.returned);
  const auto kept = harmonics("Space 'a' Up F1");
  EXPECT_EQ(kept.cells(1, 21, 3), " 9 ");
}

}  // namespace
