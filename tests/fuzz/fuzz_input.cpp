// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the console's reading of numbers. The fuzzer's bytes are
// typed as keys (characters, Enter, Backspace, Esc, keys the editor ignores;
// see decode_keys) into input_number, input_number_or_esc, input_line or
// input_line_or_esc, prompted anywhere on a screen of any mode (the last
// seven bytes choose which, where, and the prompt). Each returned value is
// held against a model of the rules:
//  - the line is what was typed, Backspace taking back one character;
//  - into a number, a blank line gives 0; a line that is one number gives
//    its value (an infinity beyond the range of a double, which the
//    simulations refuse themselves); any other line prints "Redo from
//    start" and asks again;
//  - Esc gives the entry up where it may, and is ignored where it may not;
//  - a finite number, printed and read again, is the same value: exactly
//    when it was typed with 15 significant digits or fewer, else to within
//    half a unit of the 16th digit; in single precision, to within half a
//    unit of the 7th.
// The typed bytes also go to val() as one text, held against its own
// model (the value of the leading numeric part, 0 if none).
#include <fuzzer/FuzzedDataProvider.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

namespace {

std::string shown_keys;  // the keys of this input, for the message

// Control characters and stray bytes as \xNN, for a readable message.
std::string escaped(const std::string& s) {
  std::string out;
  for (const unsigned char c : s) {
    if (c >= 32 && c < 127) {
      out += char(c);
    } else {
      char b[8];
      std::snprintf(b, sizeof b, "\\x%02x", c);
      out += b;
    }
  }
  return out;
}

[[noreturn]] void fail(const std::string& what, const std::string& detail) {
  std::fprintf(stderr, "fuzz_input: %s\n  %s\n  keys: %s\n", what.c_str(), escaped(detail).c_str(),
               escaped(shown_keys).c_str());
  std::abort();
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// The longest numeric part at the start of s (sign, digits, point, digits,
// an exponent E or D only with its digits), in the C library's spelling;
// empty if it has no digit. `used` is its length in s.
std::string numeric_part(const std::string& s, size_t& used) {
  size_t i = 0;
  std::string c;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) c += s[i++];
  size_t mantissa_digits = 0;
  while (i < s.size() && digit(s[i])) c += s[i++], ++mantissa_digits;
  if (i < s.size() && s[i] == '.') {
    c += s[i++];
    while (i < s.size() && digit(s[i])) c += s[i++], ++mantissa_digits;
  }
  if (!mantissa_digits) {
    used = 0;
    return {};
  }
  if (i + 1 < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && digit(s[j])) {
      c += 'e';
      c += s.substr(i + 1, j - i - 1);
      while (j < s.size() && digit(s[j])) c += s[j++];
      i = j;
    }
  }
  used = i;
  return c;
}

// Significant digits of a numeric part: leading and trailing zeros aside.
int significant_digits(const std::string& c) {
  std::string d;
  for (const char ch : c) {
    if (ch == 'e') break;
    if (digit(ch)) d += ch;
  }
  const size_t first = d.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  return int(d.find_last_not_of('0') - first + 1);
}

// What one entry gives, by the rules: a value, a line, Esc, or nothing yet.
struct Entry {
  bool escaped = false;
  double number = 0;
  std::string line;
  int digits = 0;  // significant digits typed
};

enum Mode { number, number_or_esc, line, line_or_esc };

// The model: runs through the keys as the rules say and lists the entries
// they make, in order (a refused line makes none).
std::vector<Entry> model(const std::vector<std::string>& keys, Mode mode, std::vector<bool>& refused_before) {
  std::vector<Entry> out;
  std::vector<std::string> typed;
  bool refused = false;
  for (const std::string& k : keys) {
    if (k == simcore::keys::enter) {
      std::string l;
      for (const auto& t : typed) l += t;
      typed.clear();
      Entry e;
      e.line = l;
      if (mode == number || mode == number_or_esc) {
        size_t a = l.find_first_not_of(' ');
        if (a != std::string::npos) {
          size_t used = 0;
          const std::string c = numeric_part(l.substr(a), used);
          const bool whole = !c.empty() && l.find_first_not_of(' ', a + used) == std::string::npos;
          e.number = whole ? std::strtod(c.c_str(), nullptr) : 0;
          e.digits = significant_digits(c);
          if (!whole) {
            refused = true;
            continue;
          }
        }
      }
      out.push_back(e);
      refused_before.push_back(refused);
      refused = false;
    } else if (k == simcore::keys::esc) {
      if (mode == number_or_esc || mode == line_or_esc) {
        typed.clear();
        Entry e;
        e.escaped = true;
        out.push_back(e);
        refused_before.push_back(refused);
        refused = false;
      }
    } else if (k == simcore::keys::backspace) {
      if (!typed.empty()) typed.pop_back();
    } else if (!k.empty() && k[0] != '\0' && static_cast<unsigned char>(k[0]) >= 32 && k != "\x7f") {
      typed.push_back(k);
    }
  }
  return out;
}

// A value printed and read back.
void check_read_back(double v, int digits) {
  const std::string d = simcore::num(v);
  const double r = simcore::val(d);
  if (digits <= 15 && (v == 0 || std::fabs(v) >= DBL_MIN)) {
    if (r != v) fail("a number of 15 digits or fewer printed and read back is another value", d);
  } else if (!(std::fabs(r - v) <= (5e-16 * 10 / 9.99999 + 1.2e-16) * std::fabs(v) + 1e-300)) {
    // Half a unit of the 16th digit, which the printing may take, and half
    // a unit in the last place of a double, which reading the 16 digits
    // back may take again: 100000000000005545705389823861192 prints as
    // 1.000000000000056D+32, half a unit above, and reads back a little
    // further up.
    fail("a number printed and read back is off by more than the 16th digit", d);
  }
  const float f = float(v);
  if (std::isfinite(f)) {
    const std::string s = simcore::num(f);
    const double rf = simcore::val(s);
    if (!(std::fabs(rf - double(f)) <= 5e-7 * std::fabs(double(f)) * (1 + 1e-9) + 1e-45))
      fail("a single-precision number printed and read back is off by more than the 7th digit", s);
  }
}

void check_val(const std::string& text) {
  const double v = simcore::val(text);
  size_t a = 0;
  while (a < text.size() && (text[a] == ' ' || text[a] == '\t')) ++a;
  size_t used = 0;
  const std::string c = numeric_part(text.substr(a), used);
  double expected = c.empty() ? 0.0 : std::strtod(c.c_str(), nullptr);
  if (std::isinf(expected)) expected = std::copysign(DBL_MAX, expected);  // saturates
  if (!(v == expected) || std::signbit(v) != std::signbit(expected))
    fail("val() reads another value", "[" + text + "] gives " + simcore::num(v) + ", expected " + simcore::num(expected));
  check_read_back(v, significant_digits(c));
}

// Keys from the bytes, read as a typist's text: a character per byte or per
// UTF-8 sequence (a stray byte alone is a key too), 0x0D and 0x0A Enter,
// 0x08 Backspace, 0x1B Esc, 0x01 Left and 0x02 Del (extended keys, which the
// editor ignores), 0x00 an empty poll; other control bytes and 0x7F are
// typed as they are (the editor ignores them).
void decode_keys(const std::string& text, std::vector<std::string>& keys, std::vector<simcore::ScriptStep>& steps) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    size_t len = b >= 0xF0 && b < 0xF5 ? 4 : b >= 0xE0 && b < 0xF0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 1;
    for (size_t j = 1; j < len; ++j)
      if (i + j >= text.size() || (static_cast<unsigned char>(text[i + j]) & 0xC0) != 0x80) len = 1;
    std::string k = text.substr(i, len);
    i += len;
    if (b == 0) {
      steps.push_back({simcore::ScriptStep::wait, {}, 1});
      continue;
    }
    if (b == 0x0D || b == 0x0A) k = simcore::keys::enter;
    else if (b == 0x01) k = simcore::keys::left;
    else if (b == 0x02) k = simcore::keys::del;
    keys.push_back(k);
    steps.push_back({simcore::ScriptStep::key, k, 1});
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const Mode mode = Mode(in.ConsumeIntegralInRange(0, 3));
  const simcore::InputOptions options{.question = in.ConsumeBool(), .stay = in.ConsumeBool()};
  static const simcore::ScreenMode modes[] = {simcore::ScreenMode::graphics_640x480, simcore::ScreenMode::graphics_320x200,
                                              simcore::ScreenMode::text_80x25};
  const simcore::ScreenMode screen_mode = modes[in.ConsumeIntegralInRange(0, 2)];
  const int row = in.ConsumeIntegralInRange(1, 30), col = in.ConsumeIntegralInRange(1, 80);
  static const char* const prompts[] = {"", " nulos ( 1 a 10 )", " Numero total de estagios (m) =",
                                        "Uma pergunta bem longa, que ocupa quase toda a linha da tela, e mais"};
  const std::string prompt = prompts[in.ConsumeIntegralInRange(0, 3)];
  // The settings above come from the end of the bytes; the keys are the rest.
  const std::string typed = in.ConsumeRemainingBytesAsString();
  std::vector<std::string> keys;
  std::vector<simcore::ScriptStep> steps;
  decode_keys(typed, keys, steps);
  shown_keys = simcore::format_script(steps);

  std::vector<bool> refused_before;
  const std::vector<Entry> expected = model(keys, mode, refused_before);
  simcore::HeadlessHost host;
  simcore::runtime_start(&host, steps, 1.0);
  simcore::screen_mode(screen_mode);
  simcore::locate(row, col);
  size_t got = 0;
  try {
    for (;; ++got) {
      Entry e;
      switch (mode) {
        case number: e.number = simcore::input_number(prompt, options); break;
        case line: e.line = simcore::input_line(prompt, options); break;
        case number_or_esc: {
          const std::optional<double> v = simcore::input_number_or_esc(prompt, options);
          e.escaped = !v;
          e.number = v.value_or(0);
          break;
        }
        case line_or_esc: {
          const std::optional<std::string> l = simcore::input_line_or_esc(prompt, options);
          e.escaped = !l;
          e.line = l.value_or("");
          break;
        }
      }
      if (got >= expected.size()) fail("an entry the rules do not make", "entry " + std::to_string(got + 1));
      const Entry& x = expected[got];
      if (e.escaped != x.escaped) fail("Esc taken otherwise", "entry " + std::to_string(got + 1));
      if (mode == line || mode == line_or_esc) {
        if (e.line != x.line) fail("another line", "[" + e.line + "], expected [" + x.line + "]");
      } else if (!x.escaped) {
        if (!(e.number == x.number) || std::signbit(e.number) != std::signbit(x.number))
          fail("another number", "[" + x.line + "] gives " + simcore::num(e.number) + ", expected " + simcore::num(x.number));
        if (std::isfinite(e.number)) check_read_back(e.number, x.digits);
      }
      if (refused_before[got] && x.line.size() + prompt.size() < 20 && simcore::screen().text_dump().find("Redo from start") == std::string::npos)
        fail("a refused line and no \"Redo from start\"", "entry " + std::to_string(got + 1));
    }
  } catch (const simcore::ProgramEnd&) {
    // the keys are used up
  }
  if (got != expected.size()) fail("fewer entries than the rules make", std::to_string(got) + " of " + std::to_string(expected.size()));
  simcore::runtime_stop();

  check_val(typed);
  return 0;
}
