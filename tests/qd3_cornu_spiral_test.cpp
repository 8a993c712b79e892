// SPDX-License-Identifier: GPL-3.0-or-later
// Cornu spiral: the limit points and the symmetry of the spiral, the
// amplitude behind the edge, the pauses at the fringes' turning points and
// the keys at each stage of the drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "harness.h"
#include "qd3/cornu_spiral.h"
#include "qd3/qd3.h"

namespace {

std::string times(int n, const std::string& key) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key + " ";
  return s;
}

// The shadow side polls the keyboard once per phasor; the lit side only at
// its pauses. This script runs the shadow side to its end.
const std::string shadow_side = "wait:900 ";

harness::Run cornu(const std::string& keys) { return harness::run([] { run_cornu_spiral(); }, keys); }

// Row of the green amplitude pixel in a column of the plot, -1 if none.
int plot_row(const harness::Run& r, int x) {
  for (int y = 0; y < 448; ++y)
    if (r.pixel(x, y) == 10) return y;
  return -1;
}

// The rightmost column of the plot drawn so far.
int plot_end(const harness::Run& r) {
  for (int x = 639; x > 320; --x)
    if (plot_row(r, x) >= 0) return x;
  return 320;
}

TEST(CornuSpiral, LimitPointsAreMirrorImagesAboutTheCentre) {
  const cornu::Point e = cornu::limit_point();
  EXPECT_NEAR(e.x, 152.1, 0.1);
  EXPECT_NEAR(e.y, 73.8, 0.1);
  const cornu::Point far = cornu::walk({320.5f, 240}, cornu::limit_elements, +1);
  EXPECT_NEAR(far.x, 488, 0.5);
  EXPECT_NEAR(far.y, 406, 0.5);
  EXPECT_NEAR(e.x + far.x, 640, 0.01);
  EXPECT_NEAR(e.y + far.y, 480, 0.01);

  // On the screen the arms are mirror images to within a pixel (the lines
  // are drawn in opposite directions), but where the amplitude plot, its
  // axes or the prompts cover one of them.
  const auto r = cornu(shadow_side + times(13, "Enter"));
  ASSERT_EQ(r.cells(29, 8, 21), "Enter para reiniciar.");
  int yellow = 0, unmatched = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 640; ++x) {
      if (r.pixel(x, y) != 14) continue;
      ++yellow;
      bool mirrored = false;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) mirrored |= r.pixel(640 - x + dx, 480 - y + dy) == 14;
      unmatched += !mirrored;
    }
  EXPECT_GT(yellow, 1000);
  EXPECT_LT(unmatched, yellow / 100);
  EXPECT_EQ(r.pixel(153, 74), 15);  // the circle around E
}

TEST(CornuSpiral, AmplitudeFromShadowToTheEdge) {
  const cornu::Point e = cornu::limit_point();
  const double y0 = 480 - e.y;
  const auto r = cornu(shadow_side);
  ASSERT_EQ(r.cells(29, 8, 21), "Enter para continuar.");
  // The axes: free-field level on the row of E, base row y0, the edge at 320.
  EXPECT_EQ(r.pixel(500, 74), 7);
  EXPECT_EQ(r.pixel(100, 406), 7);
  EXPECT_EQ(r.pixel(320, 300), 7);
  EXPECT_NEAR(y0 - e.y, 332, 1);
  // At the edge, half the free field; deep in the shadow, almost nothing,
  // and the amplitude grows all the way to the edge.
  EXPECT_NEAR(cornu::amplitude({319.5f, 240}, e), (y0 - e.y) / 2, 0.5);
  EXPECT_NEAR(y0 - plot_row(r, 320), 166, 2);
  EXPECT_NEAR(y0 - plot_row(r, 20), 0, 15);
  int previous = plot_row(r, 20);
  for (int x = 30; x <= 320; x += 10) {
    const int row = plot_row(r, x);
    EXPECT_LE(row, previous) << "column " << x;
    previous = row;
  }
}

TEST(CornuSpiral, PausesAtTheFringesMaximaAndMinima) {
  // After n Enters the drawing stands at pause n + 1, the amplitude drawn up
  // to the turning point's column 320 + k / 3.
  const int expected_k[] = {204, 315, 397, 466, 527, 583, 635, 683, 729, 774, 816, 857, 897};
  const cornu::Point e = cornu::limit_point();
  const double y0 = 480 - e.y;
  for (int n = 0; n < 13; ++n) {
    const auto r = cornu(shadow_side + times(n, "Enter"));
    ASSERT_TRUE(r.finished) << n;
    ASSERT_EQ(r.cells(29, 8, 21), "Enter para continuar.") << "pause " << n + 1;
    EXPECT_NEAR(plot_end(r), 320 + expected_k[n] / 3.0, 1.5) << "pause " << n + 1;
    if (n == 0) {
      EXPECT_NEAR(y0 - plot_row(r, plot_end(r)), 387, 2);  // the first maximum
    }
  }
  // Thirteen pauses, then the final prompt; no step right after a pause
  // pauses again (else more Enters would be needed).
  const auto done = cornu(shadow_side + times(13, "Enter"));
  EXPECT_EQ(done.cells(29, 8, 21), "Enter para reiniciar.");
  EXPECT_EQ(done.cells(30, 8, 14), "Esc para sair.");
  EXPECT_EQ(plot_end(done), 620);
}

TEST(CornuSpiral, KeysAtEachStage) {
  struct Case {
    std::string keys;
    bool returned;
    std::string row29;
  };
  for (const Case& c : std::vector<Case>{
           {"wait:100 Esc", true, ""},                                  // shadow side: Esc at any step
           {"wait:100 'x' Enter Space wait:797", false, "Enter para continuar."},  // other keys pass by
           {shadow_side + "'x' Space Up", false, "Enter para continuar."},  // a pause waits for Enter
           {shadow_side + "Esc", true, "Enter para continuar."},
           {shadow_side + times(5, "Enter") + "Esc", true, "Enter para continuar."},
           {shadow_side + times(13, "Enter") + "'x' Space", false, "Enter para reiniciar."},
           {shadow_side + times(13, "Enter") + "Esc", true, "Enter para reiniciar."},
       }) {
    const auto r = cornu(c.keys);
    ASSERT_TRUE(r.finished) << c.keys;
    EXPECT_EQ(r.returned, c.returned) << c.keys;
    EXPECT_EQ(r.row(29), c.row29.empty() ? "" : "       " + c.row29) << c.keys;
  }

  // Enter at the end draws everything again from the shadow side; the limit
  // point stays.
  const auto again = cornu(shadow_side + times(14, "Enter") + "wait:450");
  EXPECT_EQ(again.row(29), "");
  EXPECT_EQ(again.row(30), "");
  EXPECT_EQ(plot_end(again), 320);
  EXPECT_GE(plot_row(again, 170), 0);  // k = 450 of the shadow side
  EXPECT_EQ(plot_row(again, 180), -1);
  EXPECT_EQ(again.pixel(153, 74), 15);
}

TEST(CornuSpiral, EscWhileTheLitSideIsDrawnWaitsForThePause) {
  // The lit side reads no key: Esc pressed there is taken at the first
  // pause, after the first maximum has been drawn.
  harness::Paced paced;
  paced.keys = {{15.5, "Esc"}};
  paced.end_seconds = 40;
  const auto r = harness::run_paced([] { run_cornu_spiral(); }, paced);
  ASSERT_TRUE(r.finished);
  EXPECT_TRUE(r.returned);
  EXPECT_EQ(r.cells(29, 8, 21), "Enter para continuar.");
  EXPECT_NEAR(plot_end(r), 320 + 204 / 3.0, 1.5);
}

}  // namespace
