// SPDX-License-Identifier: GPL-3.0-or-later
// The key-script grammar printed back: format_script() writes steps as a
// script that parses to the same steps (the fuzz target fuzz_script checks
// it on any text; these are the cases that shaped the printer).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "simcore/console.h"
#include "simcore/runtime.h"

namespace {

std::vector<simcore::ScriptStep> parsed(const std::string& script) {
  std::vector<simcore::ScriptStep> steps;
  std::string error;
  EXPECT_TRUE(simcore::parse_script(script, steps, error)) << script << ": " << error;
  return steps;
}

TEST(KeyScript, PrintsBackToTheSameSteps) {
  const struct {
    const char* script;
    const char* printed;
  } cases[] = {
      {"Down  Enter wait:3 F1 F10 Space", "Down Enter wait:3 F1 F10 ' '"},
      {"'30' Enter '3000' Enter", "'30' Enter '3000' Enter"},
      {"'a' 'b'", "'ab'"},  // one run of typed characters
      {"'it\\'s'", "'it\\'s'"},
      {"shot:x.png text:y.txt record", "shot:x.png text:y.txt record"},
      {"click:0,479 'a' click:0639,07", "click:0,479 'a' click:639,7"},
      {"'olá'", "'olá'"},
      // a backslash before an escaped quote, and before a typed Enter: a text
      // cannot end in a backslash, so the Enter stays inside it
      {"'\\\\''", "'\\\\''"},
      {"'\\\r'", "'\\\r'"},
      {"'a\r'", "'a' Enter"},
      // an incomplete UTF-8 sequence is cut where the parser cut it
      {"'\xc3' 'b'", "'\xc3' 'b'"},
      {"'\xe2\x82' '\xac'", "'\xe2\x82' '\xac'"},
  };
  for (const auto& c : cases) {
    const auto steps = parsed(c.script);
    const std::string printed = simcore::format_script(steps);
    EXPECT_EQ(printed, c.printed) << c.script;
    const auto again = parsed(printed);
    ASSERT_EQ(again.size(), steps.size()) << c.script;
    for (size_t i = 0; i < steps.size(); ++i) {
      EXPECT_EQ(again[i].kind, steps[i].kind) << c.script;
      EXPECT_EQ(again[i].arg, steps[i].arg) << c.script;
      EXPECT_EQ(again[i].count, steps[i].count) << c.script;
      EXPECT_EQ(again[i].x, steps[i].x) << c.script;
      EXPECT_EQ(again[i].y, steps[i].y) << c.script;
    }
  }
}

// How far a script has come, as a host that follows it sees it: a wait
// counts once its polls are over.
TEST(KeyScript, StepsPlayedSoFar) {
  const auto r = harness::run(
      [] {
        for (int i = 0; i < 4; ++i) {
          simcore::inkey();
          harness::report(double(simcore::script_steps_played()));
        }
      },
      "'a' wait:2 'b'");
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.reports, (std::vector<double>{1, 1, 1, 3}));
}

}  // namespace
