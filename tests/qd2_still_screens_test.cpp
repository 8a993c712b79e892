// SPDX-License-Identifier: GPL-3.0-or-later
// The still screens of qd2 on the pacing test host: they wait for keys
// like any still screen, whatever they draw.
#include <gtest/gtest.h>

#include <vector>

#include "harness.h"
#include "qd2/qd2.h"

namespace {

// The three still screens of the program (PAM reconstruction, aliasing,
// quantization) in a window: between keys each poll waits for a key up to
// a frame instead of spinning, and each key gives one new picture.
TEST(Qd2StillScreens, WaitForKeysAndShowOnePictureAKey) {
  struct Case {
    const char* name;
    void (*run)();
    const char* keys;
  };
  for (const Case& c : std::vector<Case>{{"pam", run_pam_reconstruction, "Up"},
                                         {"aliasing", run_aliasing, "Right"},
                                         {"aliasing, second screen", run_aliasing, "Enter"},
                                         {"quantization", run_quantization, "Left"}}) {
    harness::Paced paced;
    paced.keys = {{1.0, c.keys}, {2.0, "'x'"}};
    paced.end_seconds = 5;
    harness::Options options;
    options.seed = 2;
    const harness::Run r = harness::run_paced(c.run, paced, options);
    ASSERT_TRUE(r.finished) << c.name;
    EXPECT_NEAR(double(r.pumps), 300, 10) << c.name;
    EXPECT_EQ(r.presents, 3) << c.name;
  }
}

}  // namespace
