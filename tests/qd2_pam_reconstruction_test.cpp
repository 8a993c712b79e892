// SPDX-License-Identifier: GPL-3.0-or-later
// PAM reconstruction: the reconstructed sum against the samples in process,
// and the screen, the examples and the keys through the headless program.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "harness.h"
#include "qd2/pam_reconstruction.h"
#include "qd2/qd2.h"

namespace {

const int sample_colour[10] = {0, 11, 2, 12, 5, 13, 4, 14, 3, 10};

const std::vector<std::vector<float>> example_levels = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},    {0, 0, 10, 10, 10, 10, 10, 0, 0}, {0, 3, 8, 7, 0, -7, -8, -3, 0},
    {0, 0, 0, 0, 10, 0, 0, 0, 0},   {0, 0, 0, 0, 10, 10, 0, 0, 0},    {0, 0, 0, 10, 0, 10, 0, 0, 0},
    {0, 0, 10, 0, 0, 10, 0, 0, 0},  {0, 0, 10, 0, 0, 0, 10, 0, 0},    {5, -5, 5, -5, 5, -5, 5, -5, 5},
};

void set_levels(const std::vector<float>& levels) {
  for (int k = 1; k <= 9; ++k) pam::level[k] = levels[size_t(k - 1)];
}

float reconstructed(int x) {
  float s = 0;
  for (int k = 1; k <= 9; ++k) s += pam::response(k, x);
  return s;
}

// In pixels: how far the reconstructed curve passes from the top of each bar.
float worst_miss_at_bars() {
  float worst = 0;
  for (int k = 1; k <= 9; ++k) worst = std::max(worst, 15.0f * std::fabs(reconstructed(pam::bar_column(k)) - pam::level[k]));
  return worst;
}

TEST(PamModel, AtTwiceFnTheSumPassesThroughEverySampleTop) {
  pam::fa_shift = 0;
  for (size_t e = 0; e < example_levels.size(); ++e) {
    set_levels(example_levels[e]);
    EXPECT_LE(worst_miss_at_bars(), 1.0f) << "example " << e;
  }
}

TEST(PamModel, AboveOrBelowTwiceFnTheSumMissesTheTops) {
  set_levels(example_levels[1]);
  for (float shift : {0.3f, -0.3f}) {
    pam::fa_shift = shift;
    EXPECT_GT(worst_miss_at_bars(), 5.0f) << shift;
  }
}

TEST(PamModel, ResponsesFiniteAndPeakingAtTheirOwnBar) {
  set_levels(std::vector<float>(9, 10.0f));
  for (float shift : {-0.3f, 0.0f, 0.3f}) {
    pam::fa_shift = shift;
    for (int k = 1; k <= 9; ++k) {
      int peak = 1;
      for (int x = 1; x <= 639; ++x) {
        ASSERT_TRUE(std::isfinite(pam::response(k, x))) << shift << " sample " << k << " x " << x;
        if (pam::response(k, x) > pam::response(k, peak)) peak = x;
      }
      EXPECT_LE(std::abs(peak - pam::bar_column(k)), 1) << shift << " sample " << k;
    }
  }
}

TEST(PamModel, RandomLevelsFromMinus8To7) {
  int low = 0, high = 0;
  for (int n = 0; n < 300; ++n) {
    pam::random_levels();
    for (int k = 1; k <= 9; ++k) {
      const float v = pam::level[k];
      ASSERT_EQ(v, std::floor(v));
      ASSERT_GE(v, -8.0f);
      ASSERT_LE(v, 8.0f);
      low += v == -8.0f;
      high += v == 7.0f;
    }
  }
  EXPECT_GT(low, 0);
  EXPECT_GT(high, 0);
}

// ---- the program --------------------------------------------------------------

harness::Run pam_run(const std::string& keys) {
  harness::Options options;
  options.seed = 5;
  return harness::run([] { run_pam_reconstruction(); }, keys + " wait:1", options);
}

std::string times(const std::string& key, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key + " ";
  return s;
}

int count_colour(const harness::Run& r, int colour, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += r.pixel(x, y) == colour;
  return n;
}

TEST(PamScreen, FixedTexts) {
  const harness::Run r = pam_run("'3'");
  EXPECT_EQ(r.row(1), "  Pup/Pdn : fa         Ins/Del : respostas individuais        0 a 9 : exemplos");
  EXPECT_EQ(r.row(2), "     fn = banda do filtro passa baixo de reconstituicao, filtro de Nyquist.");
  EXPECT_EQ(r.row(3), "                       fa = frequencia de amostragem = 2fn");
  EXPECT_EQ(r.cells(17, 80, 1), "t");
  EXPECT_EQ(r.cells(26, 43, 4), "1/fa");
  EXPECT_EQ(r.cells(28, 43, 4), "1/fn");
  EXPECT_EQ(r.row(30), "                     <-->  amostra = 4  :  nivel =  0  ↑↓");
}

// Bars of example "8" (every level +5 or -5) at the columns of the three
// sampling frequencies, each in its sample's colour and only there.
TEST(PamScreen, FaKeysMoveTheBarsAndTheSign) {
  struct Case {
    std::string keys;
    const char* sign;
    std::vector<int> bars;
  };
  const std::vector<int> equal = {40, 110, 180, 250, 320, 390, 460, 530, 600};
  const std::vector<int> above = {66, 129, 193, 256, 320, 383, 446, 510, 573};
  const std::vector<int> below = {13, 90, 166, 243, 320, 396, 473, 549, 626};
  const std::vector<Case> cases = {
      {"", "=", equal},
      {"PgDn", ">", above},
      {"PgDn PgDn", ">", above},
      {"PgDn PgDn PgUp", "=", equal},
      {"PgDn PgDn PgUp PgUp", "<", below},
      {"PgUp PgUp PgUp", "<", below},
      {"PgUp PgDn", "=", equal},
  };
  for (const Case& c : cases) {
    const harness::Run r = pam_run("'8' " + c.keys);
    EXPECT_EQ(r.cells(3, 54, 1), c.sign) << c.keys;
    for (int k = 1; k <= 9; ++k) {
      const int x = c.bars[size_t(k - 1)];
      const int y = k % 2 == 1 ? 250 - 40 : 250 + 40;
      EXPECT_EQ(r.pixel(x, y), sample_colour[k]) << c.keys << " sample " << k;
      EXPECT_NE(r.pixel(x - 1, y), sample_colour[k]) << c.keys << " sample " << k;
      EXPECT_NE(r.pixel(x + 1, y), sample_colour[k]) << c.keys << " sample " << k;
    }
    // The dashed marks of one sampling interval, down from bars 5 and 6.
    EXPECT_GT(count_colour(r, 3, 320, 300, 320, 410), 20) << c.keys;
    EXPECT_GT(count_colour(r, 3, c.bars[5], 300, c.bars[5], 410), 20) << c.keys;
  }
}

// Every example: each bar reaches exactly its level (15 pixels a unit) in
// its own colour.
TEST(PamScreen, ExamplesSetTheBars) {
  for (int e = 0; e <= 8; ++e) {
    const harness::Run r = pam_run("'" + std::to_string(e) + "'");
    for (int k = 1; k <= 9; ++k) {
      const int x = 70 * (k - 1) + 40;
      const float level = example_levels[size_t(e)][size_t(k - 1)];
      if (level == 0) continue;
      const int top = 250 - int(15 * level), beyond = level > 0 ? top - 1 : top + 1;
      EXPECT_EQ(r.pixel(x, top), sample_colour[k]) << "example " << e << " sample " << k;
      EXPECT_NE(r.pixel(x, beyond), sample_colour[k]) << "example " << e << " sample " << k;
    }
  }
}

// The status line shows where the screen was last redrawn: a full redraw
// puts the arrows right after the level; the selection keys reprint only
// the sample and the level, and a shorter level leaves the arrows where
// they were.
TEST(PamScreen, SelectionAndLevelKeys) {
  const std::string lead = "                     <-->  amostra = ";
  struct Case {
    std::string keys;
    std::string status;  // from " amostra = " on
    int white_mark;      // selected sample's mark
  };
  const std::vector<Case> cases = {
      {"'3'", "4  :  nivel =  0  ↑↓", 4},
      {"'3' Right", "5  :  nivel =  10 ↑↓", 5},
      {"'3' Right Up", "5  :  nivel =  10  ↑↓", 5},  // stays at 10, redrawn
      {"'3' Right Down", "5  :  nivel =  9  ↑↓", 5},
      {"'3' Right 'x'", "5  :  nivel =  10  ↑↓", 5},  // a key without a function redraws
      {"'1' Left Left Left", "1  :  nivel =  0   ↑↓", 1},
      {"'1' Left Left Left Left", "9  :  nivel =  0   ↑↓", 9},  // wraps, without a redraw
      {"'1' " + times("Right", 5), "9  :  nivel =  0   ↑↓", 9},
      {"'1' " + times("Right", 6), "1  :  nivel =  0   ↑↓", 1},
      {"'0' " + times("Up", 12), "4  :  nivel =  10  ↑↓", 4},
      {"'0' " + times("Down", 12), "4  :  nivel = -10  ↑↓", 4},
      {"'0' " + times("Down", 12) + times("Up", 3), "4  :  nivel = -7  ↑↓", 4},
  };
  for (const Case& c : cases) {
    const harness::Run r = pam_run(c.keys);
    EXPECT_EQ(r.row(30), lead + c.status) << c.keys;
    for (int h = 0; h <= 8; ++h) {
      EXPECT_EQ(r.pixel(70 * h + 40, 435), h + 1 == c.white_mark ? 15 : 2) << c.keys << " mark " << h + 1;
    }
  }
}

TEST(PamScreen, UpAndDownChangeOnlyTheSelectedBar) {
  const harness::Run r = pam_run("'0' Left Up Up Up Right Right Down Down");
  EXPECT_EQ(r.pixel(180, 250 - 45), sample_colour[3]);  // sample 3 at 3
  EXPECT_EQ(r.pixel(320, 250 + 30), sample_colour[5]);  // sample 5 at -2
  for (int k : {1, 2, 4, 6, 7, 8, 9}) EXPECT_EQ(count_colour(r, sample_colour[k], 70 * (k - 1) + 40, 100, 70 * (k - 1) + 40, 249), 0) << k;
}

// The individual responses: pixels of sample 1's colour beside its bar.
bool individual_shown(const harness::Run& r) {
  return count_colour(r, sample_colour[1], 50, 60, 639, 420) > 0;
}

TEST(PamScreen, IndividualResponsesSwitchSurvivesVisits) {
  EXPECT_FALSE(individual_shown(pam_run("'8'")));
  EXPECT_TRUE(individual_shown(pam_run("'8' Ins")));
  EXPECT_FALSE(individual_shown(pam_run("'8' Ins Del")));

  // From the menu: the fifth entry, left and entered again.
  const std::string enter = "Down Down Down Down Down Enter wait:1 ";
  struct Case {
    std::string keys;
    bool shown;
  };
  for (const Case& c : std::vector<Case>{
           {enter + "'8'", false},
           {enter + "Ins Esc wait:1 " + enter + "'8'", true},
           {enter + "Ins Esc wait:1 " + enter + "Del Esc wait:1 " + enter + "'8'", false},
       }) {
    harness::Options options;
    options.seed = 5;
    const harness::Run r = harness::run_program(qd2_program(), c.keys + " wait:1", options);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(individual_shown(r), c.shown) << c.keys;
  }
}

TEST(PamScreen, EntryDrawsRandomLevelsAndEscLeaves) {
  harness::Options a, b;
  a.seed = 1;
  b.seed = 2;
  const harness::Run ra = harness::run([] { run_pam_reconstruction(); }, "wait:1", a);
  const harness::Run rb = harness::run([] { run_pam_reconstruction(); }, "wait:1", b);
  EXPECT_NE(ra.frame.pixels, rb.frame.pixels);
  EXPECT_TRUE(harness::run([] { run_pam_reconstruction(); }, "'1' Esc").returned);
}

}  // namespace
