// SPDX-License-Identifier: GPL-3.0-or-later
// Fourier synthesizer: the term table and its limits, the examples, the
// random signal, the overlays and both views, driven through the menu with
// key scripts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "harness.h"
#include "qd1/fourier_synth.h"
#include "qd1/qd1.h"

namespace {

// Menu entry 1, past the help screen: the random signal is running.
const std::string running = "Down Enter Enter ";
// Enter in the main loop: one more random signal, then the picture stands.
const std::string stopped = running + "Enter ";
// Key "0" on a standing picture: every term zero, one period, scale 200.
const std::string zeroed = stopped + "'0' ";

harness::Run run(const std::string& script) { return harness::run_program(qd1_program(), script); }

int amplitude_cell(const harness::Run& r, int k) {
  return k == 0 ? std::atoi(r.cells(6, 66, 4).c_str()) : std::atoi(r.cells(2 * k + 6, 67, 3).c_str());
}
int phase_cell(const harness::Run& r, int k) { return std::atoi(r.cells(2 * k + 6, 75, 3).c_str()); }
std::vector<int> amplitudes(const harness::Run& r) {
  std::vector<int> a;
  for (int k = 0; k <= 11; ++k) a.push_back(amplitude_cell(r, k));
  return a;
}
std::vector<int> phases(const harness::Run& r) {
  std::vector<int> p{0};
  for (int k = 1; k <= 11; ++k) p.push_back(phase_cell(r, k));
  return p;
}
int scale(const harness::Run& r) { return std::atoi(r.cells(1, 48, 4).c_str()); }
std::string periods(const harness::Run& r) { return r.cells(11, 50, 4); }

// The term whose table cell is outlined (white, or light cyan with the
// Del overlay), -1 if none: the box's top edge lies on grid line 32 t + 71.
int selected_box(const harness::Run& r) {
  for (int t = 0; t <= 11; ++t) {
    const int c = r.pixel(540, 32 * t + 71);
    if (c == 15 || c == 11) return t;
  }
  return -1;
}

// Pixels of a colour in the waveform window, below the cell of its "v".
int count_in_wave_window(const harness::Run& r, int colour) {
  int n = 0;
  for (int y = 16; y <= 269; ++y)
    for (int x = 11; x <= 370; ++x) n += r.pixel(x, y) == colour;
  return n;
}

// Text cells of a UTF-8 text: its bytes that start a character.
int cells_of(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

std::vector<int> odd_even(int odd, int even) {
  std::vector<int> p{0};
  for (int k = 1; k <= 11; ++k) p.push_back(k % 2 ? odd : even);
  return p;
}

TEST(FourierSynth, SquareWaveExample) {
  const auto r = harness::run_program(qd1_program(), "Down Enter Enter Enter '1'", {7.0, 120});
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.cells(2, 58, 20), "   onda quadrada    ");
  EXPECT_EQ(r.cells(1, 48, 4), " 100");  // the partial sum peaks near 92
  const char* rows[] = {"A 1     100       0", "A 2       0       0", "A 3      33       0", "A 4       0       0",
                        "A 5      20       0", "A 6       0       0", "A 7      14       0", "A 8       0       0",
                        "A 9      11       0", "A10       0       0", "A11       9       0"};
  for (int k = 1; k <= 11; ++k) EXPECT_EQ(r.cells(2 * k + 6, 59, 19), rows[k - 1]) << "A" << k;
  EXPECT_EQ(r.cells(6, 59, 20), "A 0       0     (cc)");
  EXPECT_EQ(r.cells(4, 58, 20), "termo   Ampl.   fase");
  EXPECT_EQ(periods(r), " 1 T");
  EXPECT_EQ(selected_box(r), 0);
  // The curve stays inside the window: no sample above the scale.
  for (int x = 24; x <= 370; ++x) EXPECT_NE(r.pixel(x, 9), 14) << x;
}

struct ExampleCase {
  std::string key;
  std::string caption;
  int scale;  // the example's own; the sum's peak raises it when larger
  int periods;
  std::vector<int> amplitude;
  std::vector<int> phase;
};

TEST(FourierSynth, EveryExampleLoadsItsSignal) {
  const std::vector<int> zero(12, 0);
  const std::vector<int> square = {0, 100, 0, 33, 0, 20, 0, 14, 0, 11, 0, 9};
  const std::vector<int> fm = {0, 180, 0, 180, 0, 180, 0, 0, 0, 0, 0, 0};
  const std::vector<ExampleCase> cases = {
      {"1", "   onda quadrada    ", 100, 1, square, zero},
      {"2", "   dente de serra   ", 200, 1, {0, 100, 50, 33, 25, 20, 17, 14, 12, 11, 10, 9}, zero},
      {"3", "  onda triangular   ", 200, 1, {0, 100, 0, 11, 0, 4, 0, 2, 0, 1, 0, 1}, odd_even(90, 0)},
      {"4", " retific. meia onda ", 200, 2, {50, 78, 33, 0, 7, 0, 3, 0, 1, 0, 1, 0}, odd_even(0, 270)},
      {"5", "retif. onda completa", 200, 2, {100, 0, 66, 0, 13, 0, 6, 0, 2, 0, 1, 0}, odd_even(0, 270)},
      {"6", "   AM - DSB - SC    ", 200, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 50, 0, 50}, zero},
      {"7", "    MPX - Stereo    ", 200, 2, {0, 30, 30, 0, 0, 0, 0, 15, 15, 100, 15, 15},
       {0, 0, 0, 0, 0, 0, 0, 90, 270, 0, 90, 270}},
      {"8", "    função pente    ", 600, 5, {15, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30}, odd_even(270, 90)},
      {"9", "  quadrada bipolar  ", 200, 3, square, {0, 270, 0, 270, 0, 90, 0, 90, 0, 270, 0, 270}},
      {"q", "   AM com n=10%     ", 200, 2, {0, 0, 0, 0, 0, 0, 0, 0, 5, 100, 5, 0}, zero},
      {"W", "   AM com n=40%     ", 200, 2, {0, 0, 0, 0, 0, 0, 0, 0, 20, 100, 20, 0}, zero},
      {"e", "   AM com n=70%     ", 200, 2, {0, 0, 0, 0, 0, 0, 0, 0, 35, 100, 35, 0}, zero},
      {"R", "   AM com n=100%    ", 200, 2, {0, 0, 0, 0, 0, 0, 0, 0, 50, 100, 50, 0}, zero},
      {"a", "     FM com m=0,5    ", 200, 1, {0, 0, 0, 0, 3, 24, 94, 24, 3, 0, 0, 0}, fm},
      {"S", "     FM com m=1      ", 200, 1, {0, 0, 0, 2, 11, 44, 77, 44, 11, 2, 0, 0}, fm},
      {"d", "     FM com m=2      ", 200, 1, {0, 0, 3, 13, 35, 58, 22, 58, 35, 13, 3, 0}, fm},
      {"F", "     FM com m=2,4    ", 200, 1, {0, 2, 6, 20, 43, 52, 0, 52, 43, 20, 6, 2}, fm},
      {"g", "     FM com m=3,8    ", 200, 1, {0, 9, 25, 46, 42, 0, 35, 0, 42, 46, 25, 9},
       {0, 180, 0, 180, 0, 180, 180, 0, 0, 0, 0, 0}},
      {"Z", "    roll off = 0,1  ", 400, 1, {50, 100, 100, 100, 100, 100, 50, 0, 0, 0, 0, 0}, odd_even(270, 90)},
      {"x", "    roll off = 0,33 ", 400, 1, {50, 100, 100, 100, 100, 85, 50, 15, 0, 0, 0, 0}, odd_even(270, 90)},
      {"C", "    roll off = 0,67 ", 400, 1, {50, 100, 100, 96, 85, 69, 50, 31, 15, 4, 0, 0}, odd_even(270, 90)},
      {"v", "    roll off = 1    ", 400, 1, {50, 98, 93, 85, 75, 63, 50, 37, 25, 15, 7, 2}, odd_even(270, 90)},
  };
  for (const ExampleCase& c : cases) {
    SCOPED_TRACE("key " + c.key);
    // A random signal first, so that every value has to be set by the key.
    const auto r = run(stopped + "'" + c.key + "'");
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.cells(2, 58, cells_of(c.caption)), c.caption);
    EXPECT_EQ(amplitudes(r), c.amplitude);
    EXPECT_EQ(phases(r), c.phase);
    EXPECT_EQ(periods(r), " " + std::to_string(c.periods) + " T");
    int total = 0;
    for (int a : c.amplitude) total += std::abs(a);
    const int shown = scale(r);
    if (shown != c.scale) {
      EXPECT_TRUE(shown > c.scale && shown <= total) << shown;
    }
  }
}

TEST(FourierSynth, ScaleFollowsThePeakOfTheSum) {
  // The raised-cosine impulses put every term in phase in mid-period, so the
  // peak is the sum of the amplitudes, 600, above the example's 400.
  EXPECT_EQ(scale(run(stopped + "'z'")), 600);
  // The sawtooth peaks near 171 and leaves the scale at 200.
  EXPECT_EQ(scale(run(stopped + "'2'")), 200);
  // Edits raise the scale past 200 but never lower it again.
  const std::string raise = zeroed + "'++++++++++' PgDn '++++++++++' PgDn '+' ";
  const int raised = scale(run(raise));
  EXPECT_GT(raised, 200);
  EXPECT_LT(raised, 215);
  EXPECT_EQ(scale(run(raise + "'-' PgUp '-----'")), raised);
}

struct LimitCase {
  std::string keys;  // after key "0"
  int term;
  int amplitude;
};

TEST(FourierSynth, AmplitudesClampAtTheirLimits) {
  const std::vector<LimitCase> cases = {
      {"PgDn Down", 1, 0},
      {"PgDn '-'", 1, 0},
      {"'---------' Down Down Down Down Down '-'", 0, -100},
      {"'+++++++++++'", 0, 100},
      {"PgDn PgDn PgDn PgDn PgDn '+++++++++' Up Up Up Up Up '+'", 5, 100},
      {"PgUp '+++++++++++' Up", 11, 100},
  };
  for (const LimitCase& c : cases) {
    const auto r = run(zeroed + c.keys);
    EXPECT_EQ(amplitude_cell(r, c.term), c.amplitude) << c.keys;
  }
  // A0 shows with its sign in a four-place field.
  EXPECT_EQ(run(zeroed + "'-----'").cells(6, 66, 4), " -50");
}

TEST(FourierSynth, PhasesWrapInStepsOf15) {
  struct Case {
    std::string keys;
    int phase;
  };
  const std::vector<Case> cases = {
      {"PgDn Left", 345},
      {"PgDn Left Right", 0},
      {"PgDn Right Right Right", 45},
      {"PgDn Left Left Left Left", 300},
  };
  for (const Case& c : cases) EXPECT_EQ(phase_cell(run(zeroed + c.keys), 1), c.phase) << c.keys;

  // Phases off the 15-degree grid (left by a random signal).
  const auto r = harness::run(
      [] {
        using namespace fourier_synth;
        fill_sine_table();
        const int16_t start[] = {0, 353, 7, 345, 350, 0};
        const int16_t step[] = {0, 15, -15, 15, 15, -15};
        for (int k = 1; k <= 5; ++k) {
          term = int16_t(k);
          phase[k] = int16_t(start[k] + step[k]);
          validate();
        }
        random_running = 1;
        draw_normal_view();
      },
      "");
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(phase_cell(r, 1), 10);   // 353 + 15
  EXPECT_EQ(phase_cell(r, 2), 345);  // 7 - 15
  EXPECT_EQ(phase_cell(r, 3), 0);    // 345 + 15 = 360
  EXPECT_EQ(phase_cell(r, 4), 10);   // 350 + 15
  EXPECT_EQ(phase_cell(r, 5), 345);  // 0 - 15
}

TEST(FourierSynth, TheDcTermHasNoPhase) {
  const auto plain = run(zeroed + "'+++'");
  const auto turned = run(zeroed + "'+++' Left Right Right");
  EXPECT_EQ(plain.beeps, 0);
  EXPECT_EQ(turned.beeps, 3);
  EXPECT_EQ(turned.frame.pixels, plain.frame.pixels);
}

TEST(FourierSynth, TermSelectionWraps) {
  struct Case {
    std::string keys;
    int term;
  };
  const std::vector<Case> cases = {{"", 0}, {"PgDn PgDn", 2}, {"PgUp", 11}, {"PgUp PgDn", 0}, {"PgUp PgUp", 10}};
  for (const Case& c : cases) {
    const auto r = run(stopped + c.keys);
    EXPECT_EQ(selected_box(r), c.term) << c.keys;
    // The term number on the bottom row is white, the others green.
    const int col = 4 * c.term + 2;
    bool white = false;
    for (int y = 464; y < 480; ++y)
      for (int x = 8 * (col - 1); x < 8 * col; ++x) white = white || r.pixel(x, y) == 15;
    EXPECT_TRUE(white) << c.keys;
  }
}

TEST(FourierSynth, PeriodsStayWithinOneToFive) {
  struct Case {
    std::string keys;
    std::string periods;
  };
  const std::vector<Case> cases = {
      {"'1' End", " 1 T"},          {"'1' Home Home", " 3 T"}, {"'8' Home", " 5 T"},
      {"'8' End End End", " 2 T"},  {"Home Ins", " 1 T"},      {"Home Ins Home", " 2 T"},
      {"Home Del End End", " 1 T"},
  };
  for (const Case& c : cases) EXPECT_EQ(periods(run(stopped + c.keys)), c.periods) << c.keys;

  // Period separators at 360 j / periods + 11.
  const auto three = run(stopped + "'9'");
  EXPECT_EQ(three.pixel(131, 100), 1);
  EXPECT_EQ(three.pixel(251, 100), 1);
  EXPECT_NE(three.pixel(191, 100), 1);
}

TEST(FourierSynth, KeyZeroGivesAFlatLineAndNoSpectrum) {
  const auto r = run(zeroed);
  EXPECT_EQ(r.cells(2, 58, 20), "   tecla ? = ajuda  ");
  EXPECT_EQ(r.cells(1, 48, 4), " 200");
  EXPECT_EQ(amplitudes(r), std::vector<int>(12, 0));
  EXPECT_EQ(phases(r), std::vector<int>(12, 0));
  EXPECT_EQ(periods(r), " 1 T");
  for (int x = 11; x <= 370; ++x) EXPECT_EQ(r.pixel(x, 140), 14) << x;
  EXPECT_EQ(count_in_wave_window(r, 14), 360);
  for (int k = 0; k <= 11; ++k) {
    const int x = k == 0 ? 11 : 32 * k + 10;
    for (int y = 310; y < 440; ++y) EXPECT_EQ(r.pixel(x, y), 0) << k << " " << y;
  }
}

TEST(FourierSynth, NegativeDcLevel) {
  const std::string minus_50 = zeroed + "'-----' ";
  const auto normal = run(minus_50);
  // The level line sits 50 x 130 / 200 = 32.5 pixels below the axis (ties
  // to even), and the spectrum bar still points upwards.
  EXPECT_EQ(normal.pixel(200, 172), 14);
  EXPECT_EQ(normal.pixel(11, 400), 11);
  EXPECT_EQ(normal.pixel(11, 376), 11);
  EXPECT_EQ(normal.pixel(11, 374), 0);

  // In the perspective the DC bar points downwards from the frequency axis.
  const auto solid = run(minus_50 + "'t'");
  EXPECT_EQ(solid.pixel(3, 360), 11);
  EXPECT_EQ(solid.pixel(3, 350), 11);
  EXPECT_NE(solid.pixel(3, 320), 11);
  const auto positive = run(zeroed + "'+++++' 't'");
  EXPECT_EQ(positive.pixel(3, 320), 11);
  EXPECT_NE(positive.pixel(3, 360), 11);
}

TEST(FourierSynth, PerspectiveDrawsOnePeriodWhateverThePeriods) {
  const auto two = run(stopped + "'4' 't'");
  const auto three = run(stopped + "'4' 't' Home");
  ASSERT_TRUE(two.finished && three.finished);
  EXPECT_EQ(two.frame.pixels, three.frame.pixels);
  EXPECT_EQ(two.cells(2, 58, 20), " retific. meia onda ");
  EXPECT_EQ(two.cells(11, 50, 4), "    ");
  // The periods still apply when the normal view returns.
  EXPECT_EQ(periods(run(stopped + "'4' 't' Home 't'")), " 3 T");
}

TEST(FourierSynth, PerspectiveMarksTheSelectedTerm) {
  for (int t : {0, 1, 7}) {
    std::string keys = stopped + "'1' 't'";
    for (int i = 0; i < t; ++i) keys += " PgDn";
    const auto r = run(keys);
    const int cx = 40 * t + 2, cy = 10 * t + 344;
    int marks = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) marks += r.pixel(cx + dx, cy + dy) == 13;
    EXPECT_GT(marks, 0) << "term " << t;
  }
}

TEST(FourierSynth, OverlaysDrawTheTerms) {
  // Ins: every term over the sum; Del: the selected one, with a cyan box.
  EXPECT_EQ(count_in_wave_window(run(stopped + "'1'"), 11), 0);
  const auto all = run(stopped + "'1' Ins");
  EXPECT_GT(count_in_wave_window(all, 11), 300);
  EXPECT_EQ(selected_box(all), 0);
  EXPECT_EQ(all.pixel(540, 71), 15);

  const auto one = run(stopped + "'1' PgDn Del");
  EXPECT_GT(count_in_wave_window(one, 11), 300);
  EXPECT_EQ(one.pixel(540, 103), 11);
  EXPECT_EQ(selected_box(one), 1);
  // The fundamental's peak: 100 x 130 / 100 pixels above the axis.
  EXPECT_EQ(one.pixel(101, 10), 11);

  // Del on the DC term draws its level line.
  const auto dc = run(zeroed + "'+++++' Del");
  for (int x = 11; x <= 369; x += 37) EXPECT_EQ(dc.pixel(x, 108), 11) << x;

  // Toggling off, and the examples that keep or reset the overlays.
  EXPECT_EQ(count_in_wave_window(run(stopped + "'1' Ins Ins"), 11), 0);
  EXPECT_GT(count_in_wave_window(run(stopped + "'1' Ins '2'"), 11), 300);
  EXPECT_EQ(count_in_wave_window(run(stopped + "'1' Ins '4'"), 11), 0);
  EXPECT_EQ(count_in_wave_window(run(stopped + "'1' Ins Home"), 11), 0);
  EXPECT_GT(count_in_wave_window(run(stopped + "'1' Del Ins"), 11), 300);
}

TEST(FourierSynth, RandomSignal) {
  const auto r = run(stopped);
  EXPECT_EQ(r.cells(2, 58, 20), "  sinal randomico   ");
  EXPECT_EQ(r.cells(1, 48, 4), " 500");
  EXPECT_EQ(periods(r), " 2 T");
  const auto a = amplitudes(r);
  const auto p = phases(r);
  EXPECT_GE(a[0], -30);
  EXPECT_LE(a[0], 30);
  for (int k = 1; k <= 11; ++k) {
    EXPECT_GE(a[k], 0);
    EXPECT_LE(a[k], 70);
    EXPECT_GE(p[k], 0);
    EXPECT_LE(p[k], 360);
  }
  EXPECT_EQ(selected_box(r), 0);
  // The picture stands once Enter has stopped the generator.
  EXPECT_EQ(run(stopped + "wait:200").frame.pixels, r.frame.pixels);
}

TEST(FourierSynth, RandomSignalRunsUntilEnter) {
  // The first picture shows the amplitudes kept from the start, phases 0,
  // and no selection box while the generator runs.
  const auto first = run(running);
  EXPECT_EQ(amplitudes(first), (std::vector<int>{0, 2, 1, 3, 2, 2, 2, 3, 1, 3, 2, 2}));
  EXPECT_EQ(phases(first), std::vector<int>(12, 0));
  EXPECT_EQ(first.cells(2, 58, 18), "  <enter> = parar ");
  EXPECT_EQ(first.cells(1, 48, 4), " 500");
  EXPECT_EQ(selected_box(first), -1);

  // Then new signals follow on their own, one after another.
  const auto later = run(running + "wait:60");
  const auto later_still = run(running + "wait:120");
  EXPECT_NE(amplitudes(later), amplitudes(first));
  EXPECT_NE(amplitudes(later_still), amplitudes(later));
  EXPECT_EQ(selected_box(later), -1);

  // A key applied during the run is drawn once, at the fixed scale 500.
  const auto example = run(running + "'1'");
  EXPECT_EQ(example.cells(2, 58, 20), "   onda quadrada    ");
  EXPECT_EQ(amplitude_cell(example, 1), 100);
  EXPECT_EQ(scale(example), 500);

  // Space starts the generator again.
  const auto again = run(stopped + "' '");
  EXPECT_EQ(again.cells(2, 58, 20), "  <Enter> = parar   ");
  EXPECT_EQ(selected_box(again), -1);
  EXPECT_NE(amplitudes(run(stopped + "' ' wait:60")), amplitudes(again));
}

TEST(FourierSynth, HelpScreenAndLeaving) {
  const auto help = run("Down Enter");
  EXPECT_EQ(help.row(2), "                FORMA DE ONDA  v=f(t)       ESPECTRO  A=f(f)");
  EXPECT_EQ(help.row(27), "                     Enter : executar.");
  EXPECT_EQ(help.row(12), "                   Q W E R : AM com diversas taxas de modulação n=vm/vp.");

  // "?" shows it again and Enter comes back to the same picture.
  const auto before = run(stopped + "'1'");
  const auto shown = run(stopped + "'1' '?'");
  EXPECT_EQ(shown.row(2), help.row(2));
  EXPECT_EQ(run(stopped + "'1' '?' 'x' Enter").text(), before.text());

  // Esc leaves from the help screen and from both views.
  for (const char* keys : {"Esc", "Enter Esc", "Enter Enter 't' Esc", "Enter Enter '?' Esc"}) {
    const auto r = harness::run([] { run_fourier_synth(); }, keys);
    EXPECT_TRUE(r.returned) << keys;
  }
  // Back in the menu, "Fim !" is selected.
  EXPECT_TRUE(run(running + "Esc Enter").exit_screen);
}

TEST(FourierSynth, AmplitudesAreKeptBetweenVisits) {
  const auto r = run(zeroed + "PgDn Up Up Right PgDn '+' Esc Down Enter Enter");
  EXPECT_EQ(amplitudes(r), (std::vector<int>{0, 2, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(phases(r), std::vector<int>(12, 0));  // phases start at 0 on every visit
  EXPECT_EQ(periods(r), " 2 T");
  EXPECT_EQ(r.cells(2, 58, 18), "  <enter> = parar ");
}

}  // namespace
