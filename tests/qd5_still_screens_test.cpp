// SPDX-License-Identifier: GPL-3.0-or-later
// The still screens of qd5 on the pacing test host: nothing of them moves,
// so between keys each poll waits for a key up to a frame instead of
// spinning, and each key gives one new picture.
#include <gtest/gtest.h>

#include <vector>

#include "harness.h"
#include "qd5/qd5.h"

namespace {

TEST(Qd5StillScreens, WaitForKeysAndShowOnePictureAKey) {
  struct Case {
    const char* name;
    void (*run)();
    const char* key;  // a key that changes the picture
  };
  for (const Case& c : std::vector<Case>{{"refraction", run_snell_law, "Up"},
                                         {"guided waves", run_guided_waves, "'+'"},
                                         {"numerical aperture", run_numerical_aperture, "Down"},
                                         {"fibre report, typing nc", run_fibre_report, "'1'"}}) {
    // The help (or explanation) screen, the first drawing, then the key's.
    harness::Paced paced;
    paced.keys = {{1.0, "Enter"}, {2.0, c.key}};
    paced.end_seconds = 5;
    const harness::Run r = harness::run_paced(c.run, paced);
    ASSERT_TRUE(r.finished) << c.name;
    EXPECT_NEAR(double(r.pumps), 300, 10) << c.name;
    EXPECT_EQ(r.presents, 3) << c.name;
  }
}

}  // namespace
