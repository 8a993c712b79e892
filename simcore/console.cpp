// SPDX-License-Identifier: GPL-3.0-or-later
#include "console.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "catalogue.h"
#include "display.h"
#include "i18n.h"
#include "runtime.h"
#include "utf8.h"

namespace simcore {

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Console {
  Host* host = nullptr;
  std::deque<std::string> keys;
  std::vector<ScriptStep> script;
  // Or a script played from its text, one step read at a time.
  std::string script_text;
  ScriptReader reader;
  ScriptStep current;  // the reader's step being played
  bool has_current = false, reader_done = true;
  size_t step = 0;  // steps played
  long waits_left = -1;  // polls left in the current wait step, -1 none
  std::optional<double> seed;
  long reseeds = 0;  // reseeds from the clock so far
  int row = 1, col = 1;
  int fg = 7, bg = 0;
  uint32_t rnd_state = 0x50000;
  int beeps = 0;
  double next_present = 0;  // host seconds when a changed frame may be shown
  // Counts what the program does besides polling (pictures shown, pauses),
  // so that a poll can tell whether only polls came since the last one.
  long activity = 0, activity_at_poll = -1;
  uint64_t changes_at_poll = 0;  // the frame's change count at the last poll
  double pause_due = -1;         // host seconds when the last pause was due to end
  std::function<void()> record_step;  // what the script's record step does
} g;

Host& host() {
  if (!g.host) std::abort();  // a console call before the program started
  return *g.host;
}

void present_if_due(bool force) {
  Frame& f = screen_unfinished();
  if (!f.dirty()) return;
  const double now = host().seconds();
  if (!force && now < g.next_present) return;
  host().present(screen());
  f.shown = f.changes;
  ++g.activity;
  g.next_present = now + kFrame;
}

// The key script, if one is playing: returns true with `out` set when it
// decided this poll (a key, or nothing during a wait).
// The script's step being played, or nullptr at its end.
ScriptStep* script_step() {
  if (g.step < g.script.size()) return &g.script[g.step];
  if (g.has_current) return &g.current;
  if (g.reader_done) return nullptr;
  std::string error;  // (the command line checked the whole script before)
  if (!g.reader.next(g.current, error)) {
    g.reader_done = true;
    return nullptr;
  }
  g.has_current = true;
  return &g.current;
}
void next_script_step() {
  ++g.step;
  g.has_current = false;
}

bool script_poll(std::string& out) {
  while (ScriptStep* step = script_step()) {
    ScriptStep& s = *step;
    switch (s.kind) {
      case ScriptStep::shot:
      case ScriptStep::text:
        if (!(s.kind == ScriptStep::shot ? write_png(screen(), s.arg) : write_text(screen(), s.arg)))
          throw ProgramEnd{1, false, "cannot write " + s.arg};
        next_script_step();
        continue;
      case ScriptStep::record:
        next_script_step();
        if (g.record_step) g.record_step();
        continue;
      case ScriptStep::click:
        // A poll without a key, with the click waiting for the menu.
        host().clicks.push_back({s.x, s.y});
        next_script_step();
        out.clear();
        return true;
      case ScriptStep::key:
        out = std::move(s.arg);
        next_script_step();
        return true;
      case ScriptStep::wait:
        if (g.waits_left < 0) g.waits_left = s.count;
        if (g.waits_left == 0) {
          g.waits_left = -1;
          next_script_step();
          continue;
        }
        --g.waits_left;
        out.clear();
        return true;
    }
  }
  return false;
}

// A cell position whose column may be one past the end (pending wrap).
void new_line() {
  const Frame& f = screen_unfinished();
  g.col = 1;
  const int window_last = std::max(1, f.rows - 1);
  if (g.row < window_last) {
    ++g.row;
  } else {
    scroll_rows(1, window_last, f.mode == ScreenMode::text_80x25 ? g.bg : 0);
    g.row = window_last;
  }
}

void put_char(uint32_t u) {
  const Frame& f = screen_unfinished();
  if (g.col > f.cols) new_line();
  draw_cell(g.row, g.col, u, g.fg, f.mode == ScreenMode::text_80x25 ? g.bg : 0);
  ++g.col;
}

// The grammar of a typed number: blanks, sign, digits, point, digits,
// exponent (E or D), blanks. Returns the length of the numeric part.
size_t numeric_prefix(std::string_view s, size_t from, std::string& clean) {
  size_t i = from;
  clean.clear();
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean += s[i++];
  size_t digits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) clean += s[i++], ++digits;
  if (i < s.size() && s[i] == '.') {
    clean += s[i++];
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) clean += s[i++], ++digits;
  }
  if (digits == 0) {
    clean.clear();
    return from;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    size_t j = i + 1;
    std::string e = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) e += s[j++];
    size_t ed = 0;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) e += s[j++], ++ed;
    if (ed) {
      clean += e;
      i = j;
    }
  }
  return i;
}

}  // namespace

// ---- runtime --------------------------------------------------------------

void runtime_start(Host* h, std::vector<ScriptStep> script, std::optional<double> seed) {
  g = Console{};
  g.host = h;
  g.script = std::move(script);
  g.seed = seed;
  screen_mode(ScreenMode::graphics_640x480);
  set_pset_colour(g.fg);
  if (h) g.next_present = h->seconds();
}

void runtime_start_with_script(Host* h, std::string script, std::optional<double> seed) {
  runtime_start(h, {}, seed);
  g.script_text = std::move(script);
  g.reader = ScriptReader(g.script_text);
  g.reader_done = false;
}

void runtime_stop() { g.host = nullptr; }
void on_record_step(std::function<void()> action) { g.record_step = std::move(action); }
Host* runtime_host() { return g.host; }
size_t script_steps_played() { return g.step; }
void present_now() {
  if (g.host) present_if_due(true);
}

// ---- text -----------------------------------------------------------------

void locate(int row, int col) {
  const Frame& f = screen_unfinished();
  g.row = std::clamp(row, 1, f.rows);
  g.col = std::clamp(col, 1, f.cols);
}
void locate_col(int col) { g.col = std::clamp(col, 1, screen_unfinished().cols); }
int cursor_row() { return g.row; }
int cursor_col() { return g.col; }
void color(int fg) {
  g.fg = fg;
  set_pset_colour(fg);
}
void color(int fg, int bg) {
  color(fg);
  g.bg = bg;
}
int text_colour() { return g.fg; }

int text_width(std::string_view text) {
  int n = 0;
  for (size_t i = 0; i < text.size();) {
    utf8_next(text, i);
    ++n;
  }
  return n;
}

void print(std::string_view text) { print_verbatim(translate_printed(text)); }

void print_verbatim(std::string_view text) {
  const Frame& f = screen_unfinished();
  // The characters first, then as many cells at a time as the row holds.
  static std::vector<uint32_t> chars;
  chars.clear();
  for (size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    chars.push_back(b < 0x80 ? (++i, b) : utf8_next(text, i));
  }
  const int n = int(chars.size());
  if (n > 0 && g.col != 1 && g.col + n - 1 > f.cols) new_line();
  const int bg = f.mode == ScreenMode::text_80x25 ? g.bg : 0;
  for (int done = 0; done < n;) {
    if (g.col > f.cols) new_line();
    const int k = std::min(n - done, f.cols - g.col + 1);
    draw_cells(g.row, g.col, chars.data() + done, k, g.fg, bg);
    g.col += k;
    done += k;
  }
}

void print_line(std::string_view text) {
  print(text);
  new_line();
}

void print_blanks(int n) {
  for (int i = 0; i < n; ++i) put_char(' ');
}

// Row and column tracking after a mode change or a clear goes with them.
void console_home() {
  g.row = 1;
  g.col = 1;
}

// ---- keys -----------------------------------------------------------------

std::string inkey() {
  present_if_due(false);
  // A poll that follows nothing but polls (no drawing, no pause, no picture
  // shown since the last one) belongs to a program that is waiting for a
  // key: it may sleep until one comes, a frame at most, instead of spinning.
  // Whatever else the program did counts towards the frame, so an animation
  // that polls between short pauses is never slowed down by its polls.
  const Frame& f = screen_unfinished();
  const bool idle = f.changes == g.changes_at_poll && g.activity == g.activity_at_poll;
  g.changes_at_poll = f.changes;
  g.activity_at_poll = g.activity;
  // (a picture drawn but not shown yet is shown when its frame is due)
  const double idle_wait = !idle ? 0 : f.dirty() ? std::clamp(g.next_present - host().seconds(), 0.0, kFrame) : kFrame;
  std::string k;
  if (script_poll(k)) {
    // A script's key comes at once, and its waits are empty polls like any
    // other; keys typed meanwhile in a window queue up behind the demo.
    host().pump(g.keys, k.empty() ? idle_wait : 0);
    return k;
  }
  if (!host().interactive()) {  // a headless run ends with its script
    present_now();
    throw ProgramEnd{0, false};
  }
  if (g.keys.empty()) host().pump(g.keys, host().clicks.empty() ? idle_wait : 0);
  if (g.keys.empty()) return {};
  k = std::move(g.keys.front());
  g.keys.pop_front();
  return k;
}

std::string wait_key() {
  for (;;) {
    std::string k = inkey();
    if (!k.empty()) return k;
  }
}

std::optional<PointerClick> take_click() {
  auto& clicks = host().clicks;
  if (clicks.empty()) return std::nullopt;
  const Host::Click c = clicks.front();
  clicks.pop_front();
  return PointerClick{c.x, c.y};
}

void drop_clicks() {
  if (g.host) g.host->clicks.clear();
}

int last_code(const std::string& key) {
  return key.empty() ? 0 : static_cast<unsigned char>(key.back());
}

// ---- typed input ------------------------------------------------------------

namespace {

std::optional<std::string> read_line(std::string_view prompt, InputOptions options, bool esc_cancels) {
  print(prompt);
  if (options.question) print("? ");
  std::string typed;
  std::vector<size_t> starts;  // byte offset of each typed character
  const Frame& f = screen();
  for (;;) {
    const int cr = g.row, cc = std::min(g.col, f.cols);
    draw_caret(cr, cc, g.fg, true);
    std::string k = wait_key();
    draw_caret(cr, cc, g.fg, false);
    if (k == keys::enter) break;
    if (esc_cancels && k == keys::esc) return std::nullopt;
    if (k == keys::backspace) {
      if (starts.empty()) continue;
      typed.resize(starts.back());
      starts.pop_back();
      if (g.col > 1) {
        --g.col;
      } else if (g.row > 1) {
        --g.row;
        g.col = f.cols;
      }
      draw_cell(g.row, g.col, ' ', g.fg, f.mode == ScreenMode::text_80x25 ? g.bg : 0);
      continue;
    }
    if (k.empty() || k[0] == '\0' || static_cast<unsigned char>(k[0]) < 32 || k == "\x7f") continue;
    starts.push_back(typed.size());
    typed += k;
    size_t i = 0;
    put_char(utf8_next(k, i));
  }
  if (!options.stay) new_line();
  return typed;
}

std::optional<double> read_number(std::string_view prompt, InputOptions options, bool esc_cancels) {
  for (;;) {
    const std::optional<std::string> line = read_line(prompt, options, esc_cancels);
    if (!line) return std::nullopt;
    size_t i = 0;
    while (i < line->size() && (*line)[i] == ' ') ++i;
    if (i == line->size()) return 0.0;
    std::string clean;
    size_t end = numeric_prefix(*line, i, clean);
    while (end < line->size() && (*line)[end] == ' ') ++end;
    if (!clean.empty() && end == line->size()) return std::strtod(clean.c_str(), nullptr);
    if (g.col != 1) new_line();
    print_line(N_("Redo from start"));
  }
}

}  // namespace

std::string input_line(std::string_view prompt, InputOptions options) { return *read_line(prompt, options, false); }
double input_number(std::string_view prompt, InputOptions options) { return *read_number(prompt, options, false); }
std::optional<std::string> input_line_or_esc(std::string_view prompt, InputOptions options) {
  return read_line(prompt, options, true);
}
std::optional<double> input_number_or_esc(std::string_view prompt, InputOptions options) {
  return read_number(prompt, options, true);
}

double val(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string clean;
  numeric_prefix(text, i, clean);
  if (clean.empty()) return 0.0;
  // Beyond the range of a double the value stops at the largest one.
  const double v = std::strtod(clean.c_str(), nullptr);
  return std::isinf(v) ? std::copysign(DBL_MAX, v) : v;
}

// ---- clock, random numbers, beep ---------------------------------------------

double timer() { return host().clock(); }

void randomize(double seed) {
  // Fold the bits of the seed into the generator's 24-bit state.
  uint64_t bits;
  static_assert(sizeof bits == sizeof seed);
  std::memcpy(&bits, &seed, sizeof bits);
  const uint32_t folded = uint32_t(bits ^ bits >> 24 ^ bits >> 48);
  g.rnd_state = (folded ^ 0x50000u) & 0xFFFFFFu;
}

// With --seed the k-th reseed (from 0) takes seed + k: reproducible, yet a
// simulation that reseeds before every random picture still gets a new one.
void randomize_timer() { randomize(g.seed ? *g.seed + double(g.reseeds++) : timer()); }

float rnd() {
  // The classic 24-bit linear congruential generator of the era's BASIC.
  g.rnd_state = (g.rnd_state * 0xFD43FDu + 0xC39EC3u) & 0xFFFFFFu;
  return float(g.rnd_state) / 16777216.0f;
}

void beep() {
  ++g.beeps;
  host().beep();
}
int beep_count() { return g.beeps; }

// ---- pacing ---------------------------------------------------------------------

void pause_seconds(double seconds) {
  ++g.activity;
  // Pauses that follow each other keep a beat: a pause starts where the
  // previous one was due to end, if that was less than a frame ago. So the
  // time a window's wait overruns (its timer counts whole milliseconds, and
  // the system wakes it when it can) and the time spent drawing and polling
  // between two pauses count towards the pause, and a run of short pauses
  // takes the sum of their lengths.
  const double now = host().seconds();
  const double start = now >= g.pause_due && now - g.pause_due < kFrame ? g.pause_due : now;
  const double end = start + std::max(0.0, seconds);
  g.pause_due = end;
  // The picture is shown when a frame is due, also during the pause, and
  // never more than once a frame however many short pauses follow.
  for (;;) {
    present_if_due(false);
    const double now = host().seconds();
    const double left = end - now;
    if (left <= 0) break;
    const double wait = screen_unfinished().dirty() ? std::clamp(g.next_present - now, 0.0, left) : left;
    host().pump(g.keys, wait);
  }
}

void delay_loop(double iterations) {
  if (iterations > 0) pause_seconds(iterations / loop_rate);
}

void wait_frame() {
  ++g.activity;
  // Frames follow each other every 1/60 s from the last picture shown: wait
  // for the next one and show the picture if it changed; the frame after it
  // is due 1/60 s later, so n calls always take n frames.
  const double now = host().seconds();
  const double until = g.next_present > now ? g.next_present : now + (screen_unfinished().dirty() ? 0 : kFrame);
  while (host().seconds() < until) host().pump(g.keys, until - host().seconds());
  present_if_due(true);
  // A window's waits end a little late (its timer counts whole
  // milliseconds, and the system wakes it when it can): the next frame is
  // due a frame after this one was due, not after the wait's overrun, or
  // every frame would grow by it. Only a program that fell a whole frame
  // behind starts the beat afresh.
  if (host().seconds() - until < kFrame) g.next_present = until + kFrame;
}

}  // namespace simcore
