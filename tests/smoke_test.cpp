// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "harness.h"
#include "qd1/qd1.h"

// Runs the program on a one-wait script; it must finish with the title's 26 characters, leading
// space included, on screen.
TEST(Smoke, Qd1MenuShowsTitle) {
  auto r = harness::run_program(qd1_program(), "wait:1");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.cells(2, 27, 26), " SIMULADOR  DIDATICO  QD-1");
}
