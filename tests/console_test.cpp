// SPDX-License-Identifier: GPL-3.0-or-later
// Console services through the headless host: printing with wrap and the
// scrolling window, typed input with editing and "Redo from start", text to
// number, keys, the clock, random numbers and the beep.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <deque>
#include <string>

#include "harness.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

TEST(Print, TextThatDoesNotFitStartsOnTheNextRow) {
  const auto r = harness::run(
      [] {
        locate(3, 75);
        print("abcdefghij");  // 10 characters, 6 cells left: whole text moves down
        locate(6, 1);
        print(std::string(85, 'x'));  // from column 1: wraps after 80
        locate(9, 78);
        print("abc");  // exactly fits
        print("d");    // one more: next row
      },
      "");
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.row(3), "");
  EXPECT_EQ(r.row(4), "abcdefghij");
  EXPECT_EQ(r.row(6), std::string(80, 'x'));
  EXPECT_EQ(r.row(7), "xxxxx");
  EXPECT_EQ(r.cells(9, 78, 3), "abc");
  EXPECT_EQ(r.row(10), "d");
}

TEST(Print, OneCharacterIsOneCell) {
  const auto r = harness::run(
      [] {
        EXPECT_EQ(text_width("Relação"), 7);
        locate(2, 10);
        print("Relação ↑↓");
        EXPECT_EQ(cursor_col(), 20);
      },
      "");
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.cells(2, 10, 10), "Relação ↑↓");
}

TEST(Print, ScrollingWindowStopsAboveTheLastRow) {
  const auto r = harness::run(
      [] {
        locate(30, 1);
        print("last row");
        locate(1, 1);
        for (int i = 1; i <= 35; ++i) print_line("line" + std::to_string(i));
      },
      "");
  ASSERT_TRUE(r.returned);
  // 35 lines in a 29-row window: the first seven scrolled away.
  EXPECT_EQ(r.row(1), "line8");
  EXPECT_EQ(r.row(28), "line35");
  EXPECT_EQ(r.row(29), "");
  EXPECT_EQ(r.row(30), "last row");
}

TEST(Print, NumbersUseThePlainFormat) {
  const auto r = harness::run(
      [] {
        locate(1, 1);
        print("x=" + num(2.5f) + "|" + num(-3) + "|");
      },
      "");
  EXPECT_EQ(r.row(1), "x= 2.5 |-3 |");
}

TEST(TypedInput, PromptEchoEditingAndRedoFromStart) {
  double value = -1;
  const auto r = harness::run(
      [&] {
        locate(5, 1);
        value = input_number("Valor");
        locate(20, 1);
        print("got" + num(value));
      },
      "'1x' Enter '12' Backspace '5' Enter");
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.row(5), "Valor? 1x");
  EXPECT_EQ(r.row(6), "Redo from start");
  EXPECT_EQ(r.row(7), "Valor? 15");
  EXPECT_EQ(r.row(20), "got 15");
}

TEST(TypedInput, BackspaceGoesBackOverTheRowEnd) {
  const auto r = harness::run(
      [] {
        locate(3, 75);
        const std::string typed = input_line();
        locate(10, 1);
        print("[" + typed + "]");
      },
      "'abcdefgh' Backspace Backspace Backspace Backspace Backspace 'X' Enter");
  ASSERT_TRUE(r.returned);
  // "? " at 75 and 76, "abcd" up to column 80, "efgh" on the next row: the
  // fifth Backspace erases the "d" in column 80, where the "X" then stands.
  EXPECT_EQ(r.row(3), std::string(74, ' ') + "? abcX");
  EXPECT_EQ(r.row(4), "");
  EXPECT_EQ(r.row(10), "[abcX]");
}

TEST(TypedInput, ExponentsInEitherCaseAndWithD) {
  const struct {
    const char* typed;
    double v;
  } cases[] = {{"2.5e-2", 0.025}, {"1E3", 1000}, {"-4d1", -40}, {"3D+2", 300}, {" 7e0 ", 7}};
  for (const auto& c : cases) {
    const auto r = harness::run(
        [&] {
          const double v = input_number();
          EXPECT_EQ(v, c.v) << c.typed;
          print(v == c.v ? "ok" : "wrong");
        },
        std::string("'") + c.typed + "' Enter");
    EXPECT_TRUE(r.returned) << c.typed;
    EXPECT_EQ(r.text().find("Redo"), std::string::npos) << c.typed;
  }
}

TEST(TypedInput, EmptyIsZeroAndOptionsSuppressTheQuestionAndTheLineEnd) {
  const auto r = harness::run(
      [] {
        locate(2, 1);
        const double a = input_number("A");
        const double b = input_number("B=", {.question = false, .stay = true});
        print("|" + num(a) + num(b));
        locate(10, 1);
        const std::string t = input_line("", {.question = false});
        locate(11, 1);
        print("[" + t + "]");
      },
      "Enter ' 2.5E1 ' Enter 'olá, mundo' Enter");
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.row(2), "A?");
  EXPECT_EQ(r.row(3), "B= 2.5E1 | 0  25");
  EXPECT_EQ(r.row(11), "[olá, mundo]");
}

TEST(TypedInput, EscGivesTheQuestionUpWhereAllowed) {
  const auto r = harness::run(
      [] {
        locate(1, 1);
        EXPECT_FALSE(input_number_or_esc("m").has_value());
        EXPECT_EQ(input_number_or_esc("m"), 3.0);  // after a refusal
        EXPECT_FALSE(input_line_or_esc("t").has_value());
        EXPECT_EQ(input_number("n"), 4.0);  // plain input ignores Esc
      },
      "'1' Esc 'x' Enter '3' Enter Esc '4' Esc Enter");
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.row(1), "m? 1m? x");  // Esc leaves the cursor where it was
  EXPECT_EQ(r.row(2), "Redo from start");
  EXPECT_EQ(r.row(3), "m? 3");
}

TEST(TypedInput, CaretIsVisibleWhileTyping) {
  // The script ends while the line is being typed: the caret shows under
  // the next cell.
  const auto r = harness::run(
      [] {
        locate(4, 1);
        input_line("N");
      },
      "'7'");
  const int x = 8 * 4, y = 16 * 4 - 1;  // bottom of row 4, column 5
  EXPECT_EQ(r.cells(4, 1, 4), "N? 7");
  bool caret = false;
  for (int dy = 0; dy < 3; ++dy) caret |= r.pixel(x + 3, y - dy) != 0;
  EXPECT_TRUE(caret);
}

TEST(TextToNumber, LeadingNumericPart) {
  const struct {
    const char* text;
    double v;
  } cases[] = {{"42", 42},   {"  -1.5e2xyz", -150}, {"abc", 0}, {"", 0},     {".5", 0.5},
               {"1D3", 1000}, {"+7 8", 7},           {"3e", 3},  {"-", 0},    {"12abc", 12},
               // beyond the range of a double: the largest one, never infinity
               {"1e999", DBL_MAX}, {"-2D400x", -DBL_MAX}, {"1e-999", 0}};
  const auto r = harness::run(
      [&] {
        for (const auto& c : cases) EXPECT_EQ(val(c.text), c.v) << c.text;  // exactly: DBL_MAX is one step from infinity
      },
      "");
  EXPECT_TRUE(r.returned);
}

TEST(Keys, ExtendedKeysAreTwoCharacters) {
  // The scan codes written out: a zero character, then 72 Up, 80 Down, 75
  // Left, 77 Right, 73 Page Up, 81 Page Down, 71 Home, 79 End, 82 Ins, 83
  // Del, and 59 to 68 for F1 to F10.
  const auto r = harness::run(
      [] {
        using namespace std::string_literals;
        const std::string expected[] = {"\0H"s, "\0P"s, "\0K"s, "\0M"s, "\0I"s, "\0Q"s, "\0G"s, "\0O"s,
                                        "\0R"s, "\0S"s, "\r",   "\x1b", " ",    "\t",   "\b",   "a",
                                        "ç",    "\0;"s, "\0<"s, "\0@"s, "\0D"s};
        for (const std::string& e : expected) EXPECT_EQ(wait_key(), e);
        EXPECT_EQ(last_code(keys::up), 72);
        EXPECT_EQ(last_code(keys::enter), 13);
        EXPECT_EQ(inkey(), "");  // wait:1
        EXPECT_EQ(inkey(), "z");
      },
      "Up Down Left Right PgUp PgDn Home End Ins Del Enter Esc Space Tab Backspace 'aç' F1 F2 F6 F10 wait:1 'z'");
  EXPECT_TRUE(r.returned);
  for (const char* name : {"F0", "F11", "F12", "f1"})
    EXPECT_EQ(harness::run([] {}, name).exit_code, 2) << name;  // not keys of a script
}

TEST(Keys, AHeadlessRunEndsWhenItsScriptIsUsedUp) {
  const auto r = harness::run([] { for (;;) inkey(); }, "'abc'");
  EXPECT_TRUE(r.finished);
  EXPECT_FALSE(r.returned);
  EXPECT_EQ(r.status, 0);
}

TEST(ClockAndRandom, ClockAdvancesAndPausesTakeTheirTime) {
  const auto r = harness::run(
      [] {
        const double t0 = timer();
        EXPECT_GE(t0, 0);
        EXPECT_LT(t0, 86400);
        pause_seconds(2.5);
        EXPECT_NEAR(timer() - t0, 2.5, 0.01);
        delay_loop(loop_rate);  // one second of counting
        EXPECT_NEAR(timer() - t0, 3.5, 0.01);
      },
      "");
  EXPECT_TRUE(r.returned);
}

TEST(ClockAndRandom, SeededGeneratorIsReproducibleAndInRange) {
  const auto r = harness::run(
      [] {
        randomize(7);
        float a[100];
        for (float& v : a) v = rnd();
        randomize(7);
        for (float v : a) EXPECT_EQ(rnd(), v);
        randomize(8);
        EXPECT_NE(rnd(), a[0]);
        double sum = 0;
        for (int i = 0; i < 100000; ++i) {
          const float v = rnd();
          ASSERT_GE(v, 0.0f);
          ASSERT_LT(v, 1.0f);
          sum += v;
        }
        EXPECT_NEAR(sum / 100000, 0.5, 0.01);
      },
      "");
  EXPECT_TRUE(r.returned);
}

TEST(ClockAndRandom, GeneratorValuesArePinned) {
  // The 24-bit generator x' = (x * 0xFD43FD + 0xC39EC3) mod 2^24, value x / 2^24:
  // unseeded it starts from 0x50000 (first value 0.7055475), and a seed
  // folds into its state.
  const auto r = harness::run(
      [] {
        const float unseeded[] = {0xB49EC3 / 16777216.0f, 0x888E7A / 16777216.0f, 0x945B55 / 16777216.0f};
        for (float v : unseeded) EXPECT_EQ(rnd(), v);
        randomize(7);
        const float seven[] = {0x674E6F / 16777216.0f, 0x162F76 / 16777216.0f, 0xBA6861 / 16777216.0f,
                               0x2B29A0 / 16777216.0f};
        for (float v : seven) EXPECT_EQ(rnd(), v);
      },
      "");
  EXPECT_TRUE(r.returned);
}

TEST(ClockAndRandom, SeedOptionReplacesTheClock) {
  auto first = [] {
    randomize_timer();
    locate(1, 1);
    print(num(rnd()));
  };
  harness::Options seeded;
  seeded.seed = 42;
  const auto a = harness::run(first, "", seeded);
  const auto b = harness::run(first, "", seeded);
  EXPECT_EQ(a.row(1), b.row(1));
  seeded.seed = 43;
  EXPECT_NE(harness::run(first, "", seeded).row(1), a.row(1));
}

TEST(ClockAndRandom, EachReseedWithTheSeedOptionDiffers) {
  auto two = [] {
    randomize_timer();
    const float a = rnd();
    randomize_timer();
    const float b = rnd();
    locate(1, 1);
    print(num(a) + num(b));
    EXPECT_NE(a, b);
  };
  harness::Options seeded;
  seeded.seed = 9;
  EXPECT_EQ(harness::run(two, "", seeded).row(1), harness::run(two, "", seeded).row(1));
}

TEST(Pacing, ThePictureIsShownAtMostOncePerFrame) {
  // 600 steps of 1 ms, each changing the picture: 0.6 s of animation
  // shows about 36 frames, not 600.
  simcore::HeadlessHost host;
  simcore::runtime_start(&host, {}, 1.0);
  for (int i = 0; i < 600; ++i) {
    pset(i % 640, 10, 1 + i % 15);
    pause_seconds(0.001);
  }
  pause_seconds(0.1);  // a changed picture is shown during a pause
  EXPECT_FALSE(screen().dirty());
  EXPECT_GE(host.presents(), 30);
  EXPECT_LE(host.presents(), 45);
  const long before = host.presents();
  for (int i = 0; i < 100; ++i) wait_frame();  // nothing changes: nothing to show
  EXPECT_LE(host.presents(), before + 1);
  simcore::runtime_stop();
}

TEST(Pacing, FramesKeepTheirBeatWhenTheHostsWaitsEndLate) {
  // A host whose every wait ends 0.7 ms late, as a window's do: 600
  // animation steps of one frame each still take 10 s, not 600 frames of
  // 1/60 s plus the overruns.
  struct LateHost : HeadlessHost {
    double t = 0;
    void pump(std::deque<std::string>&, double max_wait) override { t += max_wait > 0 ? max_wait + 0.0007 : 1e-6; }
    double seconds() override { return t; }
  } host;
  runtime_start(&host, {}, 1.0);
  for (int i = 0; i < 600; ++i) {
    pset(i % 640, 10, 1 + i % 15);
    wait_frame();
  }
  EXPECT_NEAR(host.t, 10.0, 2.0 / 60);
  EXPECT_EQ(host.presents(), 600);
  // A program that falls behind (here once, by a quarter of a second) is
  // not made up for with a burst of short frames.
  host.t += 0.25;
  const double behind = host.t;
  for (int i = 0; i < 60; ++i) {
    pset(i, 20, 1 + i % 15);
    wait_frame();
  }
  EXPECT_NEAR(host.t - behind, 1.0, 2.0 / 60);
  runtime_stop();
}

// A host that, like a window, waits only in whole milliseconds: a wait of
// a few microseconds lasts a millisecond.
class MillisecondHost : public simcore::HeadlessHost {
 public:
  void pump(std::deque<std::string>& keys, double max_wait) override {
    HeadlessHost::pump(keys, max_wait > 0 ? std::ceil(max_wait * 1000) / 1000 : 0);
  }
};

TEST(Pacing, CountingLoopsKeepTheirTotalLengthOnAHostThatWaitsWholeMilliseconds) {
  // Each loop is far shorter than the host's shortest wait, yet a run of
  // them, with a drawing and a poll between, lasts as long as their sum.
  struct Case {
    double iterations;
    int loops;
  };
  for (const Case& c : {Case{50, 4000}, Case{100, 2000}, Case{1250, 400}, Case{40000, 25}}) {
    MillisecondHost host;
    simcore::runtime_start(&host, {{ScriptStep::wait, "", 1000000000}}, 1.0);
    const double t0 = host.seconds();
    for (int i = 0; i < c.loops; ++i) {
      pset(i % 640, 10, 1 + i % 15);
      inkey();
      delay_loop(c.iterations);
    }
    const double expected = c.loops * c.iterations / loop_rate;
    EXPECT_NEAR(host.seconds() - t0, expected, 0.02 * expected + 0.002) << c.iterations << " iterations";
    simcore::runtime_stop();
  }
}

TEST(Pacing, ACountingLoopAfterABreakTakesItsWholeLength) {
  MillisecondHost host;
  simcore::runtime_start(&host, {}, 1.0);
  delay_loop(0.5 * loop_rate);
  pause_seconds(1.0);
  const double t0 = host.seconds();
  delay_loop(0.5 * loop_rate);
  EXPECT_NEAR(host.seconds() - t0, 0.5, 0.002);
  simcore::runtime_stop();
}

TEST(Beep, CountsAndNeverFails) {
  const auto r = harness::run([] { beep(), beep(); }, "");
  EXPECT_TRUE(r.returned);
  EXPECT_EQ(r.beeps, 2);
}

TEST(TextMode, ColoursAndGrid) {
  const auto r = harness::run(
      [] {
        screen_mode(ScreenMode::text_80x25);
        color(14, 1);
        locate(25, 80);
        print("Z");
      },
      "");
  EXPECT_EQ(r.frame.rows, 25);
  EXPECT_EQ(r.cells(25, 80, 1), "Z");
  EXPECT_EQ(r.pixel(639, 399), 1);  // background shows in the text mode
}

}  // namespace
