// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: a whole program (built once per program, QD_FUZZ_PROGRAM
// names it), the coverage-guided successor of the monkey test. The fuzzer's
// bytes become a key script, played through the headless host into the
// program from its menu. The bytes (README.md of this folder has the table):
//   first byte      the menu entry to start: k = byte % N, N the entries of
//                   the program's menu with "Fim !"; k < N - 1 starts entry
//                   k + 1 (Down k + 1 times, Enter), k = N - 1 leaves the
//                   keys to the menu itself;
//   then one step per byte (a UTF-8 character per sequence):
//   0x20-0x7E       that character typed; 0x0A and 0x0D Enter, 0x1B Esc,
//                   0x08 Backspace, 0x09 Tab, 0x01-0x07 Up Down Left Right
//                   PgUp PgDn Home, 0x0B End, 0x0C Ins, 0x0E Del,
//                   0x0F-0x18 F1-F10;
//   a UTF-8 sequence that character typed;
//   0x80-0xBF       (outside a sequence) a wait of 1 to 64 polls;
//   0xC0-0xFF       (outside a sequence) a wait of 64 to 4096 polls;
//   other bytes     a wait of one poll.
// Waits stop counting once an input has asked for 20000 polls. The entries
// come from the program's own record, so simulations added later are
// reached without a change here.
//
// After the fuzzer's keys, Esc, Esc and Enter in turn must lead to the exit
// screen within 60 rounds and two virtual minutes (two Escs: an Esc may only
// end a pause, as in the pseudo-random sequence generator, where Esc and
// Enter alone could pause and release the run for ever). The
// fuzzer's own part of the run ends after 15 virtual seconds, wherever it
// is (the figures of the slowest animations cost that much); the leaving is
// then not checked. Checked all along: no "nan" or "inf" (any case, as a
// word) ever stands in the text grid (the typed letters are kept from
// spelling them); nothing but the end of the run is thrown. A program that stops polling hangs and libFuzzer's -timeout
// reports it.
//
// Each input starts the console afresh (cursor, colours, generator seeded
// with 1, virtual clock) and runs the program's start-up, as a fresh
// process would. The program-wide values of the simulations (the term
// amplitudes of the Fourier synthesizer and the like) keep what earlier
// inputs left, as they keep it from one visit to the next in one run: a
// fault that needs them shows when the failing input is run alone only if
// the input itself visits what set them. Set QD_FUZZ_SHOW=1 to print the
// key script of each input (for a regression test or build/qdN --keys).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include QD_FUZZ_HEADER
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/headless_host.h"
#include "simcore/program.h"
#include "simcore/runtime.h"

namespace {

constexpr long max_polls = 20000;  // waits of one input, in polls

std::string script_text;  // the script of the input being run

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "fuzz_program: %s\n  key script: %s\n", what.c_str(), script_text.c_str());
  std::abort();
}

bool letter(uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80; }

// "nan", "inf" or "infinity" as a word anywhere in the text grid.
void check_text_grid() {
  const simcore::Frame& f = simcore::screen();
  for (int r = 0; r < f.rows; ++r) {
    const uint32_t* row = &f.text[size_t(r) * size_t(f.cols)];
    for (int c = 0; c < f.cols;) {
      if (!letter(row[c])) {
        ++c;
        continue;
      }
      std::string word;
      const int start = c;
      for (; c < f.cols && letter(row[c]); ++c) word += row[c] < 0x80 ? char(row[c] | 0x20) : '?';
      if (word == "nan" || word == "inf" || word == "infinity") {
        std::string line;
        for (int k = 0; k < f.cols; ++k) line += row[k] >= 32 && row[k] < 0x80 ? char(row[k]) : row[k] ? '?' : ' ';
        fail("\"" + word + "\" on the screen, row " + std::to_string(r + 1) + ", column " + std::to_string(start + 1) + ": " + line);
      }
    }
  }
}

constexpr double fuzz_seconds = 15;    // virtual time of the fuzzer's keys
constexpr double leave_seconds = 120;  // virtual time to get out afterwards
constexpr int leave_rounds = 60;

// The headless host, watching the screen and the clock as the script plays:
// `keys` steps from the fuzzer, then the way out.
class FuzzHost : public simcore::HeadlessHost {
 public:
  explicit FuzzHost(size_t keys) : keys_(keys) {}
  void pump(std::deque<std::string>& keys, double max_wait) override {
    HeadlessHost::pump(keys, max_wait);
    if (simcore::screen().changes != checked_) {
      checked_ = simcore::screen().changes;
      check_text_grid();
    }
    if (simcore::script_steps_played() <= keys_) {
      if (seconds() > fuzz_seconds) {
        cut_ = true;
        throw simcore::ProgramEnd{0, false};
      }
    } else {
      if (leave_start_ < 0) leave_start_ = seconds();
      if (seconds() - leave_start_ > leave_seconds)
        fail("Esc, Esc and Enter do not lead out within " + std::to_string(int(leave_seconds)) + " virtual seconds");
    }
  }
  bool cut() const { return cut_; }

 private:
  size_t keys_;
  uint64_t checked_ = 0;
  bool cut_ = false;
  double leave_start_ = -1;
};

std::vector<simcore::ScriptStep> decode(const uint8_t* data, size_t size, size_t entries, long& polls) {
  using simcore::ScriptStep;
  namespace k = simcore::keys;
  std::vector<ScriptStep> steps;
  polls = 0;
  auto key = [&](const std::string& text) {
    steps.push_back({ScriptStep::key, text, 1});
    ++polls;
  };
  auto wait = [&](long n) {
    if (polls + n > max_polls) n = std::max(0L, max_polls - polls);
    if (n == 0) return;
    steps.push_back({ScriptStep::wait, {}, n});
    polls += n;
  };
  if (size == 0) return steps;
  const size_t entry = data[0] % entries;
  if (entry + 1 < entries) {
    for (size_t i = 0; i <= entry; ++i) key(k::down);  // from "Fim !", Down wraps to entry 1
    key(k::enter);
  }
  static const std::string control[32] = {
      "",      k::up,   k::down, k::left, k::right, k::page_up, k::page_down, k::home, k::backspace, k::tab, k::enter,
      k::end,  k::ins,  k::enter, k::del, k::function_key(1), k::function_key(2), k::function_key(3),
      k::function_key(4), k::function_key(5), k::function_key(6), k::function_key(7), k::function_key(8),
      k::function_key(9), k::function_key(10), "", "", k::esc, "", "", "", ""};
  // The line as an input prompt would echo it: the typed characters never
  // spell "nan" or "inf" there, which the screen check would take for a
  // figure (the last letter is moved on to the next one instead).
  std::string echo;
  for (size_t i = 1; i < size;) {
    const uint8_t b = data[i];
    if (b < 32) {
      control[b].empty() ? wait(1) : key(control[b]);
      if (control[b] == k::backspace && !echo.empty()) echo.pop_back();
      if (control[b] == k::enter || control[b] == k::esc) echo.clear();
      ++i;
    } else if (b < 127) {
      char c = char(b);
      const std::string tail = echo.substr(echo.size() >= 2 ? echo.size() - 2 : 0) + char(c | 0x20);
      if (tail == "nan" || tail == "inf") ++c;
      echo += char(c | 0x20);
      key(std::string(1, c));
      ++i;
    } else if (b == 127) {
      wait(1);
      ++i;
    } else {
      // a whole UTF-8 sequence is one character; a stray byte is a wait
      const size_t len = b >= 0xF0 && b < 0xF5 ? 4 : b >= 0xE0 && b < 0xF0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
      bool whole = len > 0 && i + len <= size;
      for (size_t j = 1; whole && j < len; ++j) whole = (data[i + j] & 0xC0) == 0x80;
      if (whole) {
        echo += '?';
        key(std::string(reinterpret_cast<const char*>(data + i), len));
        i += len;
      } else {
        wait(b < 0xC0 ? b - 0x7F : 64L * (b - 0xBF));
        ++i;
      }
    }
  }
  return steps;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const simcore::Program& program = QD_FUZZ_PROGRAM();
  const size_t entries = program.layout->items.size() + 1;
  long polls = 0;
  std::vector<simcore::ScriptStep> steps = decode(data, size, entries, polls);
  const size_t fuzz_steps = steps.size();
  script_text = simcore::format_script(steps);
  static const bool show = std::getenv("QD_FUZZ_SHOW") != nullptr;
  if (show) std::fprintf(stderr, "key script: %s\n", script_text.c_str());
  for (int i = 0; i < leave_rounds; ++i)
    for (const std::string& k : {simcore::keys::esc, simcore::keys::esc, simcore::keys::enter}) {
      steps.push_back({simcore::ScriptStep::key, k, 1});
      steps.push_back({simcore::ScriptStep::wait, {}, 2});
    }

  FuzzHost host(fuzz_steps);
  simcore::runtime_start(&host, std::move(steps), 1.0);
  try {
    simcore::run_program_body(program);
    fail("the menu shell returned");
  } catch (const simcore::ProgramEnd& end) {
    if (end.status != 0) fail("the run ended with status " + std::to_string(end.status) + ": " + end.message);
    if (!end.exit_screen && !host.cut()) fail("Esc, Esc and Enter in turn, " + std::to_string(leave_rounds) + " times, do not lead out");
  }
  check_text_grid();
  simcore::runtime_stop();
  return 0;
}
