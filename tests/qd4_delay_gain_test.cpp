// SPDX-License-Identifier: GPL-3.0-or-later
// Chrominance/luminance delay and gain: the 12.5T pulse in its three
// panels, the delay and gain keys with their limits and printed forms.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "harness.h"
#include "qd4/qd4.h"
#include "simcore/display.h"

namespace {

std::string times(int n, const std::string& key) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key + " ";
  return s;
}

// Runs the simulation alone: the first key leaves the help screen.
harness::Run pulse(const std::string& keys) {
  return harness::run([] { run_delay_gain(); }, "Enter " + keys);
}

std::string delay_text(const harness::Run& r) { return r.cells(28, 47, 21); }
std::string gain_text(const harness::Run& r) { return r.cells(30, 43, 30); }

// Panels: the chrominance one at x = 81 to 298 from y = 135 down, the sum
// at x = 351 to 568 from y = 20 to 430; both have their base on y = 310.
bool white(const harness::Run& r, int x, int y) { return r.pixel(x, y) == 15; }

TEST(DelayGain, EntryScreen) {
  const auto r = pulse("");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(delay_text(r), "retardo c-l =   +0 ns");
  EXPECT_EQ(gain_text(r), " ganho c/l = 100 %  =  +0.0 dB");
  struct Text {
    int row, col;
    std::string text;
  };
  for (const Text& t : std::vector<Text>{
           {4, 6, "lum."}, {16, 5, "crom."}, {1, 46, "lum.+ crom."}, {5, 41, "100"}, {9, 8, "0"},
           {20, 8, "0"}, {1, 8, "50"}, {12, 8, "50"}, {20, 42, "0"}}) {
    EXPECT_EQ(r.cells(t.row, t.col, int(t.text.size())), t.text) << "row " << t.row << ", column " << t.col;
  }
  // Frame: bases and axes in green, the white base of the luminance pulse,
  // its full-amplitude line in blue, the centre markers at x = 190.
  for (auto [x, y, colour] : std::vector<std::tuple<int, int, int>>{
           {70, 130, 2}, {307, 130, 2}, {80, 5, 2}, {80, 140, 2}, {80, 160, 2}, {80, 470, 2}, {350, 5, 2},
           {350, 410, 2}, {70, 310, 2}, {310, 310, 2}, {340, 310, 2}, {600, 310, 2}, {81, 130, 15}, {297, 130, 15},
           {81, 10, 1}, {297, 10, 1}, {190, 5, 2}, {190, 135, 2}, {190, 470, 2},
           // the 50 % level of the chrominance, the dotted 10 % grid of the sum
           {100, 191, 1}, {360, 22, 1}, {360, 46, 1}, {360, 406, 1}, {360, 47, 0}, {360, 430, 0}}) {
    EXPECT_EQ(r.pixel(x, y), colour) << "(" << x << "," << y << ")";
  }
  // The luminance pulse: flat at 130 outside samples 30 to 187, its peak of
  // 120 pixels at y = 10 in the middle.
  EXPECT_TRUE(white(r, 189, 10));
  EXPECT_FALSE(white(r, 189, 9));
  for (int x = 81; x <= 110; ++x) EXPECT_TRUE(white(r, x, 130)) << x;
}

// With no delay and unit gain the chrominance never takes the sum below
// its base: the sum panel has no white pixel under y = 310. A delay or a
// gain above 1 makes the base dip.
TEST(DelayGain, FlatBaseOnlyWithoutDelayOrGainError) {
  auto dips = [](const harness::Run& r) {
    int n = 0;
    for (int x = 351; x <= 568; ++x)
      for (int y = 311; y <= 430; ++y) n += white(r, x, y);
    return n;
  };
  EXPECT_EQ(dips(pulse("")), 0);
  EXPECT_EQ(dips(pulse("Right Left")), 0);
  EXPECT_GT(dips(pulse("Right")), 0);
  EXPECT_GT(dips(pulse("Left")), 0);
  EXPECT_GT(dips(pulse("Up")), 0);
  EXPECT_EQ(dips(pulse("Down")), 0);  // less chrominance only lowers the peaks
}

TEST(DelayGain, KeysAndLimits) {
  struct Case {
    std::string keys;
    std::string delay, gain;
  };
  const std::string entry_delay = "retardo c-l =   +0 ns", entry_gain = " ganho c/l = 100 %  =  +0.0 dB";
  for (const Case& c : std::vector<Case>{
           {"Up", entry_delay, " ganho c/l = 105 %  =  +0.4 dB"},
           {"Down", entry_delay, " ganho c/l =  95 %  =  -0.4 dB"},
           {"Right", "retardo c-l =  +20 ns", entry_gain},
           {"Left", "retardo c-l =  -20 ns", entry_gain},
           // limits: 1.45 and 0.1, 25 steps either way; further presses stay there
           {times(9, "Up"), entry_delay, " ganho c/l = 145 %  =  +3.2 dB"},
           {times(12, "Up"), entry_delay, " ganho c/l = 145 %  =  +3.2 dB"},
           {times(12, "Up") + "Down", entry_delay, " ganho c/l = 140 %  =  +2.9 dB"},
           {times(18, "Down"), entry_delay, " ganho c/l =  10 %  = -20.0 dB"},
           {times(25, "Down"), entry_delay, " ganho c/l =  10 %  = -20.0 dB"},
           {times(25, "Down") + "Up", entry_delay, " ganho c/l =  15 %  = -16.5 dB"},
           {times(25, "Right"), "retardo c-l = +500 ns", entry_gain},
           {times(30, "Right"), "retardo c-l = +500 ns", entry_gain},
           {times(30, "Right") + "Left", "retardo c-l = +480 ns", entry_gain},
           {times(30, "Left"), "retardo c-l = -500 ns", entry_gain},
           // "0" restores both at once
           {times(5, "Up") + times(7, "Left") + "'0'", entry_delay, entry_gain},
       }) {
    const auto r = pulse(c.keys);
    EXPECT_EQ(delay_text(r), c.delay) << "keys " << c.keys;
    EXPECT_EQ(gain_text(r), c.gain) << "keys " << c.keys;
  }
  // "0" draws the same screen as the entry, over the distorted one.
  EXPECT_EQ(pulse(times(5, "Up") + times(7, "Left") + "'0'").frame.pixels, pulse("").frame.pixels);
}

// A delay of 25 steps moves the chrominance 25 columns to the right (the
// samples shifted in are 0); -25 moves it to the left.
TEST(DelayGain, DelayShiftsTheChrominance) {
  const auto entry = pulse("");
  struct Case {
    std::string keys;
    int shift;
  };
  for (const Case& c : std::vector<Case>{{times(25, "Right"), 25}, {times(25, "Left"), -25}}) {
    const auto r = pulse(c.keys);
    for (int x = 81; x <= 298; ++x) {
      const int from = x - c.shift;
      for (int y = 135; y < 480; ++y) {
        if (from >= 82 && from <= 297) {
          ASSERT_EQ(white(r, x, y), white(entry, from, y)) << "(" << x << "," << y << ") shift " << c.shift;
        } else if (y != 310) {
          ASSERT_FALSE(white(r, x, y)) << "(" << x << "," << y << ") shift " << c.shift;
        }
      }
    }
  }
}

TEST(DelayGain, HelpScreen) {
  const std::vector<std::pair<int, std::string>> help = {
      {10, "      O programa mostra a influencia do retardo crominancia-luminancia,"},
      {11, "      e do ganho crominancia/luminancia, no sinal 12,5T modulado,"},
      {12, "      na escala exata para sinais no padrao de varredura M,"},
      {13, "      ou seja, Fsc = 3,58 MHz  e  T = 125 ns."},
      {14, "      O pulso 12,5T tem HAD = 1562,5 ns. (HAD : duracao a meia amplitude)"},
      {15, ""},
      {16, ""},
      {17, "            setas para cima/baixo : alteram o ganho c/l."},
      {18, "             setas para dir./esq. : alteram o retardo c-l."},
      {19, "                          tecla 0 : zera os dois parametros"},
      {20, "                                ? : esta tela"},
      {21, ""},
      {22, "             enter = executar            esc = sair"},
      {23, ""},
  };
  for (const std::string script : {"", "Enter Up '?'"}) {
    const auto r = harness::run([] { run_delay_gain(); }, script);
    for (const auto& [row, text] : help) EXPECT_EQ(r.row(row), text) << "script '" << script << "', row " << row;
    EXPECT_EQ(r.row(9), "");
    EXPECT_EQ(r.cells(14, 75, 1), " ") << "the trailing blank is printed";
  }
  // Any key but Esc starts; the key does nothing else, and the start after
  // "?" resets delay and gain.
  EXPECT_EQ(harness::run([] { run_delay_gain(); }, "Up").frame.pixels, pulse("").frame.pixels);
  EXPECT_EQ(gain_text(pulse("Up Right '?' Up")), " ganho c/l = 100 %  =  +0.0 dB");
  EXPECT_EQ(delay_text(pulse("Up Right '?' Up")), "retardo c-l =   +0 ns");
}

TEST(DelayGain, OtherKeysAndEsc) {
  // Keys that are not listed change nothing.
  const auto before = pulse("Up Right");
  const auto after = pulse("Up Right PgUp PgDn Enter Space Home End 'x' '1' '+'");
  EXPECT_EQ(after.frame.pixels, before.frame.pixels);
  EXPECT_EQ(after.text(), before.text());
  // Esc leaves through a cleared text screen, from the drawing and from the
  // help screen.
  for (const std::string script : {"Enter Esc", "Esc", "Enter '?' Esc"}) {
    const auto r = harness::run([] { run_delay_gain(); }, script);
    EXPECT_TRUE(r.returned) << script;
    EXPECT_EQ(r.frame.mode, simcore::ScreenMode::text_80x25) << script;
    EXPECT_EQ(r.row(10), "") << script;
  }
  // From the menu: the fifth entry, and back with "Fim !" selected.
  const auto menu = harness::run_program(qd4_program(), "Up Up Up Enter Enter Up Esc wait:1 Enter wait:1");
  EXPECT_TRUE(menu.exit_screen);
}

}  // namespace
