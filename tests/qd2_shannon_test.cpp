// SPDX-License-Identifier: GPL-3.0-or-later
// Shannon capacity calculator: the screen, the typed ratio and bandwidth
// with their refusals, the capacity, the values offered again, the keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "qd2/qd2.h"

namespace {

harness::Run shannon(const std::string& keys) { return harness::run([] { run_shannon(); }, keys); }


const std::string hint = "                   (enter=novo  esc=sai)";

TEST(Shannon, EntryScreenAndFirstQuestion) {
  const auto r = harness::run_program(qd2_program(), "Down Enter wait:1");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.frame.mode, simcore::ScreenMode::graphics_320x200);
  EXPECT_EQ(r.row(2), "         Lei de SHANNON  (1948)");
  EXPECT_EQ(r.row(5), "        C = B log2 ( 1 + S / N )");
  EXPECT_EQ(r.row(9), "  Um canal com relacao sinal/ruido :");
  EXPECT_EQ(r.row(11), "         S/N = 0 dB       ?");
  EXPECT_EQ(r.row(14), "");  // the bandwidth is asked only after the ratio
  // Title box brown around row 2, formula box cyan around row 5.
  EXPECT_EQ(r.pixel(60, 3), 6);
  EXPECT_EQ(r.pixel(260, 19), 6);
  EXPECT_EQ(r.pixel(40, 30), 3);
  EXPECT_EQ(r.pixel(280, 45), 3);
  EXPECT_EQ(r.ink(2, 11), 14);   // "Lei"
  EXPECT_EQ(r.ink(5, 9), 11);    // "C"
  EXPECT_EQ(r.ink(9, 3), 10);    // "Um"
  EXPECT_EQ(r.ink(11, 10), 10);  // "S/N ="
  EXPECT_EQ(r.ink(11, 16), 15);  // the value
  EXPECT_EQ(r.ink(11, 27), 7);   // the question mark
}

TEST(Shannon, Calculations) {
  struct Case {
    std::string keys;
    std::string snr, bandwidth, capacity;
  };
  for (const Case& c : std::vector<Case>{
           {"Enter Enter", "S/N = 0 dB", "B = 1 Hz", "C = 1 bps"},
           {"'30' Enter '3000' Enter", "S/N = 30 dB", "B = 3000 Hz", "C = 29901.68 bps"},
           {"'100' Enter Enter", "S/N = 100 dB", "B = 1 Hz", "C = 33.21928 bps"},
           // 1 + 10^-10 is 1 in single precision
           {"'-100' Enter '5' Enter", "S/N =-100 dB", "B = 5 Hz", "C = 0 bps"},
           // the limits themselves are taken
           {"'-100' Enter '1e30' Enter", "S/N =-100 dB", "B = 1E+30 Hz", "C = 0 bps"},
           // the number at the start of the text, 0 without one
           {"'abc' Enter 'x' Enter", "S/N = 0 dB", "B = 0 Hz", "C = 0 bps"},
           {"' 12abc' Enter '2.5e3Hz' Enter", "S/N = 12 dB", "B = 2500 Hz", "C = 10186.46 bps"},
           // no range check on the bandwidth
           {"'12' Enter '-2' Enter", "S/N = 12 dB", "B =-2 Hz", "C =-8.149171 bps"},
           // Esc does not end an answer
           {"'3' Esc '0' Enter '8' Esc Enter", "S/N = 30 dB", "B = 8 Hz", "C = 79.73781 bps"},
       }) {
    SCOPED_TRACE(c.keys);
    const auto r = shannon(c.keys + " wait:1");
    ASSERT_TRUE(r.finished);
    EXPECT_FALSE(r.returned);
    EXPECT_EQ(r.row(11), "         " + c.snr);
    EXPECT_EQ(r.row(14), "  e uma banda passante :");
    EXPECT_EQ(r.row(16), "           " + c.bandwidth);
    EXPECT_EQ(r.row(19), "  tem uma capacidade maxima :");
    EXPECT_EQ(r.row(21), "           " + c.capacity);
    EXPECT_EQ(r.row(25), hint);
    EXPECT_EQ(r.beeps, 0);
  }
}

TEST(Shannon, EmptyAnswersKeepTheLastValues) {
  const auto r = shannon("'30' Enter '3000' Enter Enter wait:1");
  EXPECT_EQ(r.row(11), "         S/N = 30 dB      ?");
  EXPECT_EQ(r.row(21), "           C = 29901.68 bps");  // the last result stays up
  EXPECT_EQ(r.row(25), "");                             // the hint is erased
  const auto again = shannon("'30' Enter '3000' Enter Enter Enter wait:1");
  EXPECT_EQ(again.row(16), "           B = 3000 Hz    ?");
  const auto same = shannon("'30' Enter '3000' Enter Enter Enter Enter wait:1");
  EXPECT_EQ(same.row(11), "         S/N = 30 dB");
  EXPECT_EQ(same.row(16), "           B = 3000 Hz");
  EXPECT_EQ(same.row(21), "           C = 29901.68 bps");
  // One value changed, the other kept.
  const auto half = shannon("'30' Enter '3000' Enter Enter '0' Enter Enter wait:1");
  EXPECT_EQ(half.row(21), "           C = 3000 bps");
  // A new visit starts from 0 dB and 1 Hz again.
  const auto visit = harness::run_program(qd2_program(), "Down Enter '30' Enter '3000' Enter Esc Down Enter wait:1");
  EXPECT_EQ(visit.row(11), "         S/N = 0 dB       ?");
}

TEST(Shannon, RatioBeyondHundredDecibelsIsAskedAgain) {
  for (const std::string typed : {"'100.5'", "'-100.5'", "'1e3'"}) {
    SCOPED_TRACE(typed);
    const auto r = shannon("'30' Enter '3000' Enter Enter " + typed + " Enter wait:1");
    EXPECT_EQ(r.row(11), "         S/N = 0 dB       ?");  // the typed text is gone
    EXPECT_EQ(r.row(14), "  e uma banda passante :");     // from the first calculation
    EXPECT_EQ(r.beeps, 0);                                 // refused without a word
    // The field shows 0, yet an empty answer keeps the last accepted ratio.
    const auto kept = shannon("'30' Enter '3000' Enter Enter " + typed + " Enter Enter Enter wait:1");
    EXPECT_EQ(kept.row(11), "         S/N = 30 dB");
    EXPECT_EQ(kept.row(21), "           C = 29901.68 bps");
  }
  const auto twice = shannon("'101' Enter '-7e2' Enter '20' Enter Enter wait:1");
  EXPECT_EQ(twice.row(11), "         S/N = 20 dB");
  EXPECT_EQ(twice.row(21), "           C = 6.658211 bps");
}

// The screens define no message for a capacity beyond single precision: the
// bandwidth that leads there is refused with a beep and the field starts
// again from 1 Hz, which an empty answer takes.
TEST(Shannon, BandwidthGivingNoFiniteCapacityIsRefused) {
  struct Case {
    std::string keys;
    int beeps;
  };
  for (const Case& c : std::vector<Case>{
           {"'3' Enter '1e39' Enter", 1},
           {"'3' Enter '-1e39' Enter", 1},
           {"'100' Enter '3e38' Enter", 1},
           {"'-100' Enter '1e40' Enter", 1},  // infinity times a zero logarithm
           // 3E+38 Hz is fine at 0 dB, but kept at 100 dB it is not
           {"Enter '3e38' Enter Enter '100' Enter Enter", 1},
           {"'100' Enter '3e38' Enter '1e39' Enter", 2},
       }) {
    SCOPED_TRACE(c.keys);
    const auto r = shannon(c.keys + " wait:1");
    EXPECT_EQ(r.beeps, c.beeps);
    EXPECT_EQ(r.row(16), "           B = 1 Hz       ?");
    const auto after = shannon(c.keys + " Enter wait:1");
    EXPECT_EQ(after.row(16), "           B = 1 Hz");
    EXPECT_EQ(after.row(25), hint);
  }
  const auto edge = shannon("'100' Enter '1e37' Enter wait:1");
  EXPECT_EQ(edge.row(21), "           C = 3.321928E+38 bps");
  EXPECT_EQ(edge.beeps, 0);
}

TEST(Shannon, KeysAfterAResult) {
  // Other keys wait on; Esc leaves.
  const auto waiting = shannon("Enter Enter Up 'x' Space Tab Backspace wait:1");
  EXPECT_FALSE(waiting.returned);
  EXPECT_EQ(waiting.row(25), hint);
  EXPECT_EQ(waiting.row(11), "         S/N = 0 dB");
  EXPECT_TRUE(shannon("Enter Enter 'x' Esc").returned);
  // Esc while a value is being typed leaves nothing.
  EXPECT_FALSE(shannon("Esc Esc Enter Esc Esc wait:1").returned);
  // From the menu and back: "Fim !" is selected again, Enter ends the program.
  const auto menu = harness::run_program(qd2_program(), "Down Enter Enter Enter Esc wait:1 Enter wait:1");
  EXPECT_TRUE(menu.exit_screen);
}

}  // namespace
