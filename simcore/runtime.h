// SPDX-License-Identifier: GPL-3.0-or-later
// The framework's own controls over the console: which host it talks to,
// the key script, the seed. Used by program.cpp and the test harness; the
// simulations never include this.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host.h"

namespace simcore {

// One step of a key script (--keys).
struct ScriptStep {
  enum Kind { key, wait, shot, text, record, click } kind = key;
  std::string arg;  // key text, or the file of a shot or text step
  long count = 1;   // polls of a wait step
  int x = 0, y = 0;  // the point of a click step, in the picture's pixels
};

// Parses the script grammar: key names (Enter Esc Space Tab Backspace Up
// Down Left Right PgUp PgDn Home End Ins Del), 'text' (\' for a quote),
// wait:N, shot:FILE, text:FILE, record, click:X,Y (a click on the picture's
// pixel X, Y, 0 to 4095 each). On error returns false and names the token.
bool parse_script(std::string_view script, std::vector<ScriptStep>& steps, std::string& error);
// The same grammar read one step at a time, straight from the script's text
// (which must outlive the reader): a long script is played without a list
// of its steps, each several times the size of its text.
class ScriptReader {
 public:
  ScriptReader() = default;
  explicit ScriptReader(std::string_view script) : s_(script) {}
  // The next step into `out`; false at the end of the script, or at an
  // error, with `error` then naming the token (empty at the end).
  bool next(ScriptStep& out, std::string& error);

 private:
  char text_byte();
  std::string_view s_;
  size_t i_ = 0;
  bool in_text_ = false;  // inside a quoted text, whose closing quote is at text_end_
  size_t text_end_ = 0;
};
// Writes steps back as a script that parses to the same steps: key names
// where a key has one, runs of typed characters as one 'text', wait:N,
// shot:FILE, text:FILE, record, click:X,Y. Any list that parse_script produced comes out
// whole (the grammar has no way to write a typed text that ends in a
// backslash, and the parser never makes one).
std::string format_script(const std::vector<ScriptStep>& steps);
// The longest wait a script may ask for, in polls (at least a frame each when
// nothing happens: about 190 days).
constexpr long max_wait = 1'000'000'000;
// A count written in decimal digits only, 0 to max; false for anything else.
// (long long: a seed's 4294967295 must fit where long has 32 bits, as in
// WebAssembly.)
bool parse_count(std::string_view text, long long max, long long& out);

// A text fit for one line of a terminal: control characters and bytes that
// are not part of a whole UTF-8 character become \xNN.
std::string printable(std::string_view text);

// Connects the console to a host and resets its state (cursor, colours,
// queued keys, beep count, generator, virtual pacing).
void runtime_start(Host* host, std::vector<ScriptStep> script, std::optional<double> seed);
// The same with a script given as its text, which parse_script() accepted:
// its steps are read as they are played.
void runtime_start_with_script(Host* host, std::string script, std::optional<double> seed);
void runtime_stop();
Host* runtime_host();
// Steps of the key script used up so far (a wait counts once it is over),
// for a host that follows how far a script has come.
size_t script_steps_played();
// Shows the current frame at once if it changed.
void present_now();
// What the key script's `record` step does (the command line starts the
// recording of --record there); nothing when none is set. Reset by
// runtime_start().
void on_record_step(std::function<void()> action);

// Files of the screen.
bool write_png(const Frame& frame, const std::string& path);
bool write_text(const Frame& frame, const std::string& path);

}  // namespace simcore
