// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the key-script grammar (--keys). Any text either parses or is
// refused with a message naming the token; a parsed script prints back, with
// format_script(), to a script that parses to the same steps and prints the
// same again. The counts of wait:N go through parse_count, checked here
// against the plain reading of a decimal number.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "simcore/runtime.h"

namespace {

[[noreturn]] void fail(const char* what, std::string_view script, const std::string& detail) {
  std::fprintf(stderr, "fuzz_script: %s\n  script: [%.*s]\n  %s\n", what, int(script.size()), script.data(),
               detail.c_str());
  std::abort();
}

bool same(const std::vector<simcore::ScriptStep>& a, const std::vector<simcore::ScriptStep>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].kind != b[i].kind || a[i].arg != b[i].arg || a[i].count != b[i].count || a[i].x != b[i].x ||
        a[i].y != b[i].y)
      return false;
  return true;
}

// parse_count against a reading of its own: digits only, 1 to 18 of them, at most max.
void check_count(std::string_view text, long long max) {
  long long got = -1;
  const bool ok = simcore::parse_count(text, max, got);
  bool digits = !text.empty() && text.size() <= 18;
  unsigned __int128 v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') digits = false;
    else v = v * 10 + unsigned(c - '0');
  }
  const bool expected = digits && v <= (unsigned __int128)max;
  if (ok != expected) fail("parse_count accepts what it should refuse, or the reverse", text, "max " + std::to_string(max));
  if (ok && (unsigned __int128)got != v) fail("parse_count reads a wrong value", text, "read " + std::to_string(got));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  std::vector<simcore::ScriptStep> steps;
  std::string error;
  if (!simcore::parse_script(script, steps, error)) {
    if (error.empty()) fail("a refused script names nothing", script, "");
  } else {
    for (const auto& s : steps) {
      if (s.kind == simcore::ScriptStep::key && s.arg.empty()) fail("an empty key", script, "");
      if (s.kind == simcore::ScriptStep::wait && (s.count < 0 || s.count > simcore::max_wait))
        fail("a wait out of range", script, std::to_string(s.count));
    }
    const std::string printed = simcore::format_script(steps);
    std::vector<simcore::ScriptStep> again;
    if (!simcore::parse_script(printed, again, error)) fail("the printed script does not parse", script, printed + "\n  " + error);
    if (!same(steps, again)) fail("the printed script parses to other steps", script, "printed: [" + printed + "]");
    if (simcore::format_script(again) != printed) fail("printing is not stable", script, printed);
  }
  // The first token as a count, with a limit taken from the last bytes.
  long long max = 0;
  for (size_t i = size >= 4 ? size - 4 : 0; i < size; ++i) max = max << 8 | data[i];
  check_count(script.substr(0, script.find(' ')), max % (simcore::max_wait + 2));
  return 0;
}
