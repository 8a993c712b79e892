// SPDX-License-Identifier: GPL-3.0-or-later
// Monkey test: every simulation gets a long run of seeded random keys, then
// Esc and Enter alternately until the program reaches its exit screen. No
// key sequence may crash a simulation, hang it, or trap the user in it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "harness.h"
#include "qd1/qd1.h"
#include "qd2/qd2.h"
#include "qd3/qd3.h"
#include "qd4/qd4.h"
#include "qd5/qd5.h"

namespace {

struct MonkeySim {
  const char* name;
  const simcore::Program& (*program)();
  int entry;  // 1-based menu entry
};

void PrintTo(const MonkeySim& sim, std::ostream* os) { *os << sim.name; }

// One row per simulation that exists.
const std::vector<MonkeySim> monkey_sims = {
    // {"run_example", qd1_program, 1},
    {"run_orbit", qd3_program, 1},
    {"run_antenna_pointing", qd3_program, 2},
    {"run_knife_edge", qd3_program, 3},
    {"run_parabolic_antenna", qd3_program, 4},
    {"run_link_cn", qd3_program, 5},
    {"run_fourier_synth", qd1_program, 1},
    {"run_eye_diagram", qd2_program, 4},
    {"run_prbs_generator", qd1_program, 10},
    {"run_qam_principle", qd1_program, 6},
    {"run_qam_noise", qd1_program, 7},
    {"run_phase_jitter", qd1_program, 8},
    {"run_odd_harmonics", qd1_program, 9},
    {"run_fibre_modes", qd5_program, 4},
    {"run_chroma_vector", qd4_program, 3},
    {"run_additive_colours", qd4_program, 1},
    {"run_hue_saturation", qd4_program, 2},
    {"run_colour_bars", qd4_program, 4},
    {"run_shannon", qd2_program, 1},
    {"run_ideal_lowpass", qd2_program, 2},
    {"run_raised_cosine", qd2_program, 3},
    {"run_delay_gain", qd4_program, 5},
    {"run_cso_ctb", qd4_program, 6},
    {"run_pam_reconstruction", qd2_program, 5},
    {"run_aliasing", qd2_program, 6},
    {"run_quantization", qd2_program, 7},
    {"run_pulse_train", qd1_program, 2},
    {"run_line_code_spectra", qd1_program, 3},
    {"run_signal_noise_peak", qd1_program, 4},
    {"run_group_delay", qd1_program, 5},
    {"run_snell_law", qd5_program, 1},
    {"run_guided_waves", qd5_program, 2},
    {"run_numerical_aperture", qd5_program, 3},
    {"run_fibre_report", qd5_program, 5},
    {"run_cornu_spiral", qd3_program, 6},
    {"run_standing_waves", qd3_program, 7},
};

// Keys a student may press: every named key, digits, letters, signs.
std::string random_keys(unsigned seed, int count) {
  static const std::vector<std::string> named = {"Enter", "Esc",  "Space", "Tab", "Backspace", "Up", "Down", "Left",
                                                 "Right", "PgUp", "PgDn",  "Home", "End",      "Ins", "Del",  "F1",
                                                 "F2",    "F3",   "F4",    "F5",   "F6",       "F7",  "F8",   "F9",
                                                 "F10"};
  static const std::string chars = "0123456789.+-*/abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ,;";
  std::mt19937 gen(seed);
  std::string script;
  for (int i = 0; i < count; ++i) {
    const unsigned pick = gen() % 4;
    if (pick == 0) {
      script += named[gen() % named.size()];
    } else if (pick == 1) {
      script += "wait:" + std::to_string(1 + gen() % 5);
    } else {
      const char c = chars[gen() % chars.size()];
      script += c == '\'' ? std::string("'\\''") : std::string("'") + c + "'";
    }
    script += ' ';
  }
  return script;
}

std::string leave_keys(int pairs) {
  std::string s;
  for (int i = 0; i < pairs; ++i) s += "Esc wait:2 Enter wait:2 ";
  return s;
}

class Monkey : public testing::TestWithParam<MonkeySim> {};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Monkey);

// The simulation alone, entered again whenever it returns, so that every
// random key reaches it (from the menu, the first Esc and a random Enter
// would end the program early).
TEST_P(Monkey, RandomKeysNeverCrashOrHang) {
  const MonkeySim& sim = GetParam();
  const simcore::Program& program = sim.program();
  ASSERT_LT(size_t(sim.entry - 1), program.sims.size());
  const simcore::Simulation run_sim = program.sims[size_t(sim.entry - 1)];
  ASSERT_NE(run_sim, nullptr) << sim.name << " is not behind entry " << sim.entry;
  for (unsigned seed : {1u, 2u, 3u}) {
    harness::Options options;
    options.seed = seed;
    options.timeout_seconds = 240;
    const harness::Run r = harness::run(
        [&program, run_sim] {
          if (program.startup) program.startup();
          for (;;) run_sim();
        },
        random_keys(seed * 7919u + unsigned(sim.entry), 2000), options);
    ASSERT_TRUE(r.finished) << sim.name << " seed " << seed << (r.timed_out ? ": timed out" : ": crashed")
                            << " (exit " << r.exit_code << ")";
  }
}

// From the menu: random keys, then Esc and Enter in turn must always lead
// back to the menu and out through the exit screen.
TEST_P(Monkey, EscAndEnterAlwaysLeadOut) {
  const MonkeySim& sim = GetParam();
  for (unsigned seed : {1u, 2u, 3u}) {
    std::string script;
    for (int i = 0; i < sim.entry; ++i) script += "Down ";  // from "Fim !", Down wraps to entry 1
    script += "Enter wait:3 " + random_keys(seed * 104729u + unsigned(sim.entry), 300) + leave_keys(60);
    harness::Options options;
    options.seed = seed;
    options.timeout_seconds = 240;
    const harness::Run r = harness::run_program(sim.program(), script, options);
    ASSERT_TRUE(r.finished) << sim.name << " seed " << seed << (r.timed_out ? ": timed out" : ": crashed")
                            << " (exit " << r.exit_code << ")";
    EXPECT_TRUE(r.exit_screen) << sim.name << " seed " << seed << ": Esc/Enter did not lead to the exit screen";
  }
}

INSTANTIATE_TEST_SUITE_P(AllSimulations, Monkey, testing::ValuesIn(monkey_sims),
                         [](const testing::TestParamInfo<MonkeySim>& info) { return std::string(info.param.name); });

}  // namespace
