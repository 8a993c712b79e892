// SPDX-License-Identifier: GPL-3.0-or-later
// Test harness: runs a whole program, or a single simulation, headless
// with a key script in a child process (so every run starts from fresh
// program-wide state and a crash cannot take the test binary with it), and
// hands back the final screen for inspection.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "simcore/display.h"
#include "simcore/program.h"
#include "child_process.h"

namespace harness {

struct Run {
  bool finished = false;     // the child reported back (no crash, no timeout)
  bool timed_out = false;
  int exit_code = -1;        // the child's exit status, or 128 + signal
  int status = 0;            // the program's own status (ProgramEnd)
  bool exit_screen = false;  // ended through the exit screen
  bool returned = false;     // the body returned (a simulation left with Esc)
  int beeps = 0;
  simcore::Frame frame;
  std::vector<double> reports;  // numbers the child handed back with report()
  long presents = 0, pumps = 0;  // pictures the host showed, calls to its pump()

  // 1-based row and column of the text grid, `count` cells as UTF-8
  // (blanks where nothing was printed).
  std::string cells(int row, int col, int count) const;
  std::string row(int r) const;  // whole row, trailing blanks removed
  // Colour of the glyph in a text cell: its first lit pixel, 0 if none.
  int ink(int row, int col) const;
  std::string text() const { return frame.text_dump(); }
  std::array<uint8_t, 3> rgb(int x, int y) const { return frame.rgb(frame.at(x, y)); }
  int pixel(int x, int y) const { return frame.at(x, y); }
};

struct Options {
  std::optional<double> seed;
  double timeout_seconds = 120;
};

// Runs body() headless with the key script. The run ends when the script is
// used up, the body returns, or the program ends.
Run run(const std::function<void()>& body, std::string_view script, Options options = {});

// Runs body() on the pacing test host (simcore::PacingHost): the console
// waits as it waits in a window, on a virtual clock. Each (time, script)
// pair types the script's keys at that virtual time, as from a keyboard;
// the run ends when the clock reaches end_seconds. on_present sees every
// picture shown, with its time; it runs in the child, so it hands its
// findings back with report().
struct Paced {
  std::vector<std::pair<double, std::string>> keys;
  double end_seconds = 10;
  std::function<void(double seconds, const simcore::Frame& frame)> on_present;
};
Run run_paced(const std::function<void()>& body, const Paced& paced, Options options = {});

// In a child run: a number for the parent's Run::reports.
void report(double value);

// A whole program: start-up and menu shell.
Run run_program(const simcore::Program& program, std::string_view script, Options options = {});

// Runs an executable of the build with arguments; returns its exit status and
// what it printed on stdout and stderr. The child runs without the locale
// variables that choose a language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), so
// that no test depends on the machine's; `env` sets variables for it.
struct Exec {
  int status = -1;
  std::string out, err;
};
Exec exec(const std::string& program, const std::vector<std::string>& args,
          const std::vector<std::pair<std::string, std::string>>& env = {});
std::string bin_dir();
std::string temp_path(const std::string& name);

}  // namespace harness
