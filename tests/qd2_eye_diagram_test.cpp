// SPDX-License-Identifier: GPL-3.0-or-later
// Eye diagram: the channel model (pulse table, noiseless decisions) in
// process, and the screens, keys and limits through the headless program.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "harness.h"
#include "qd2/eye_diagram.h"
#include "qd2/qd2.h"

namespace {

// Every roll-off factor that the arrow keys can reach: steps of 0.1 added in
// single precision and clamped to [0, 1] do not all land on the same values.
std::set<float> reachable_roll_offs() {
  std::set<float> seen{0.0f};
  std::vector<float> todo{0.0f};
  while (!todo.empty()) {
    const float r = todo.back();
    todo.pop_back();
    float up = r + 0.1f, down = r - 0.1f;
    if (up > 1) up = 1;
    if (down < 0) down = 0;
    for (float next : {up, down}) {
      if (seen.insert(next).second) todo.push_back(next);
    }
  }
  return seen;
}

// Decision instant of bit b of the word (bit 7 leftmost) in the normal view.
int decision_column(int b) { return 625 - 78 * b; }

TEST(EyeDiagramChannel, PulseTableFiniteWithPeakAtCentreForEveryReachableChannel) {
  const float isi_factors[] = {1.0f, 1.0f - 0.1f, 0.8f};
  for (float roll_off : reachable_roll_offs()) {
    for (float isi : isi_factors) {
      eye::compute_pulse(roll_off, isi);
      EXPECT_EQ(eye::pulse_at(0), 0.0f);
      int peak_at = 1;
      for (int j = 1; j <= eye::table_size; ++j) {
        ASSERT_TRUE(std::isfinite(eye::pulse_at(j))) << "roll-off " << roll_off << " isi " << isi << " j " << j;
        if (eye::pulse_at(j) > eye::pulse_at(peak_at)) peak_at = j;
      }
      // Not normalised: the peak is the bandwidth factor, between entries 625 and 626.
      EXPECT_TRUE(peak_at == 625 || peak_at == 626) << roll_off << " " << isi << ": " << peak_at;
      EXPECT_NEAR(eye::pulse_at(peak_at), isi, 1e-4) << roll_off << " " << isi;
    }
  }
}

TEST(EyeDiagramChannel, NoiselessFullBandwidthDecisionsEqualTransmittedBits) {
  for (float roll_off : reachable_roll_offs()) {
    eye::compute_pulse(roll_off, 1.0f);
    for (int word = 0; word < 512; ++word) {
      for (int b = 0; b < 8; ++b) {
        const float s = eye::filtered_value(int16_t(word), float(decision_column(b)), 0.0f);
        const int bit = word >> b & 1;
        ASSERT_EQ(s > 0.5f, bit == 1) << "roll-off " << roll_off << " word " << word << " bit " << b;
        // The trace passes within a couple of pixels of level 0 or 1.
        ASSERT_LE(std::fabs(128.0f * (s - float(bit))), 2.0f) << roll_off << " " << word << " " << b;
      }
    }
  }
}

TEST(EyeDiagramChannel, NarrowBandwidthWithoutRollOffGivesWrongDecisions) {
  auto wrong_decisions = [](float roll_off) {
    eye::compute_pulse(roll_off, 0.8f);
    int wrong = 0;
    for (int word = 0; word < 512; ++word) {
      for (int b = 0; b < 8; ++b) {
        const float s = eye::filtered_value(int16_t(word), float(decision_column(b)), 0.0f);
        wrong += (s > 0.5f) != ((word >> b & 1) == 1);
      }
    }
    return wrong;
  };
  EXPECT_GT(wrong_decisions(0.0f), 0);
  EXPECT_EQ(wrong_decisions(0.5f), 0);  // a wider roll-off keeps the eye open
}

// ---- the program --------------------------------------------------------------

const std::string open_eye = "Down Down Down Down Enter ";

harness::Run run_eye(const std::string& keys) {
  harness::Options options;
  options.seed = 3;
  return harness::run_program(qd2_program(), open_eye + keys, options);
}

std::string times(const std::string& key, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key + " ";
  return s;
}

int count_colour(const harness::Run& r, int colour, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += r.pixel(x, y) == colour;
  return n;
}

TEST(EyeDiagramScreen, TwoPlusKeysShowHighInterferenceAtItsPlace) {
  const std::string text = harness::temp_path("eye_diagram.txt");
  const harness::Exec e = harness::exec(
      "qd2", {"--headless", "--seed", "3", "--keys", open_eye + "wait:3 '+' wait:2 '+' wait:2", "--text", text});
  ASSERT_EQ(e.status, 0) << e.err;
  const std::string dump = harness::read_file(text);
  std::vector<std::string> rows;
  size_t from = 0;
  for (size_t nl; (nl = dump.find('\n', from)) != std::string::npos; from = nl + 1) rows.push_back(dump.substr(from, nl - from));
  ASSERT_GE(rows.size(), 29u);
  EXPECT_EQ(rows[28].substr(11, 5), "alta ");
}

TEST(EyeDiagramScreen, FixedTextsOfBothViews) {
  struct Text {
    int row, col;
    std::string text;
  };
  // The key lines, with the channel's labels printed after the first sweep.
  std::string keys_row = " +/-:IIS =                       ↑↓ : ruido               <--> : roll-off =";
  keys_row[11] = '0';
  keys_row += " 0.0";
  const std::string pause_row = "  P : pausa             Enter : olho ampliado/normal              M : memoria";

  const harness::Run normal = run_eye("wait:1");
  const std::vector<Text> normal_texts = {{1, 1, "dado Tx:"}, {2, 1, "00000001"}, {5, 1, "dado"},
                                          {6, 1, "filtrado:"}, {9, 6, "'1'"},     {13, 1, "limiar:"},
                                          {17, 6, "'0'"},      {24, 1, "dado Rx:"}};
  for (const Text& t : normal_texts) EXPECT_EQ(normal.cells(t.row, t.col, int(t.text.size())), t.text) << t.row;
  EXPECT_EQ(normal.row(28), pause_row);
  EXPECT_EQ(normal.row(29), keys_row);

  const harness::Run enlarged = run_eye("Enter wait:1");
  const std::vector<Text> enlarged_texts = {
      {2, 1, "00000001"}, {7, 6, "'1'"}, {12, 1, "limiar:"}, {17, 6, "'0'"}, {25, 1, "dado Rx:"}};
  for (const Text& t : enlarged_texts) EXPECT_EQ(enlarged.cells(t.row, t.col, int(t.text.size())), t.text) << t.row;
  for (int row : {1, 5, 6, 9, 13, 24}) EXPECT_EQ(enlarged.row(row), "") << row;
  EXPECT_EQ(enlarged.row(28), pause_row);
  EXPECT_EQ(enlarged.row(29), keys_row);

  // Symbol boundary marks of the normal view, below the regenerated data;
  // the enlarged view has its own dashed line beside the decision instant.
  for (int x = 119; x <= 587; x += 78) {
    EXPECT_EQ(normal.pixel(x, 402), 12) << x;
    EXPECT_EQ(enlarged.pixel(x, 402), 0) << x;
  }
  EXPECT_GT(count_colour(enlarged, 3, 349, 20, 349, 320), 100);
  EXPECT_EQ(count_colour(enlarged, 15, 70, 0, 639, 40), 0);  // no transmitted signal
}

TEST(EyeDiagramScreen, ChannelKeysAndTheirLimits) {
  struct Case {
    std::string keys;
    const char* isi_label;
    const char* roll_off;
  };
  const std::vector<Case> cases = {
      {"", "0    ", "0.0"},
      {"'+'", "media", "0.0"},
      {"'+' '+'", "alta ", "0.0"},
      {"'+' '+' '+' '+'", "alta ", "0.0"},
      {"'+' '+' '-'", "0    ", "0.0"},
      {times("Right", 3), "0    ", "0.3"},
      {times("Right", 10), "0    ", "1.0"},
      {times("Right", 13), "0    ", "1.0"},
      {"Left", "0    ", "0.0"},
      {times("Right", 10) + times("Left", 5), "0    ", "0.5"},
      {times("Right", 10) + times("Left", 10), "0    ", "0.0"},
      {"'+' Right", "media", "0.1"},
      // Memory and pause do not restart; the key that ends a pause is dropped.
      {"'m' Right", "0    ", "0.1"},
      {"'P' Right '+'", "media", "0.0"},
      {"'p' wait:4 '+' Right", "0    ", "0.1"},
  };
  for (const Case& c : cases) {
    const harness::Run r = run_eye(c.keys + " wait:1");
    EXPECT_EQ(r.cells(29, 12, 5), c.isi_label) << c.keys;
    EXPECT_EQ(r.cells(29, 77, 3), c.roll_off) << c.keys;
  }
}

// Limits that leave no number on the screen: two key sequences that must
// end on the same channel and noise give the same picture (same seed, same
// number of noise draws before the last restart).
TEST(EyeDiagramScreen, LimitsGiveTheSamePictureAsTheLimitValue) {
  struct Pair {
    std::string a, b;
    bool same;
  };
  const std::vector<Pair> pairs = {
      {times("Up", 6), times("Up", 5) + "'-'", true},  // noise stops at 0.25
      {"Down Up", "'-' Up", true},                     // and at 0 going down
      {"Up", "'-'", false},                            // the noise does show
      {"'+' '+' '+'", "'+' '+' '-' '+' '+'", true},    // the factor stays at 0.8
      {"'+' '+'", "'+' '-' '+'", false},               // 0.8 is not 0.9
      {times("Right", 11), times("Right", 10) + "'-'", true},
      {"Left", "'-'", true},
  };
  for (const Pair& p : pairs) {
    const harness::Run a = run_eye(p.a + " wait:1");
    const harness::Run b = run_eye(p.b + " wait:1");
    ASSERT_TRUE(a.finished && b.finished);
    EXPECT_EQ(a.frame.pixels == b.frame.pixels, p.same) << p.a << " / " << p.b;
  }
}

TEST(EyeDiagramScreen, TraceAndDataAtTheDecisionInstants) {
  for (int word : {0, 1, 85, 170, 255, 300, 511}) {
    const harness::Run r = run_eye("wait:" + std::to_string(word));
    std::string bits;
    for (int b = 7; b >= 0; --b) bits += (word >> b & 1) ? '1' : '0';
    EXPECT_EQ(r.cells(2, 1, 8), bits);
    for (int b = 0; b < 8; ++b) {
      const int x = decision_column(b), bit = word >> b & 1;
      const int level = 264 - 128 * bit, other = 264 - 128 * (1 - bit);
      EXPECT_GT(count_colour(r, 14, x, level - 2, x, level + 2), 0) << word << " bit " << b;
      EXPECT_EQ(count_colour(r, 14, x, other - 20, x, other + 20), 0) << word << " bit " << b;
      EXPECT_EQ(r.pixel(x, 35 - 25 * bit), 15) << word << " bit " << b;  // transmitted NRZ
    }
  }
  // The regenerated line keeps every level since the restart: after words 0
  // and 1 it has been high only in the cell of bit 0.
  const harness::Run r = run_eye("wait:1");
  EXPECT_EQ(r.pixel(decision_column(0), 365), 15);
  for (int b = 1; b < 8; ++b) EXPECT_EQ(r.pixel(decision_column(b), 365), 0) << b;
  for (int b = 0; b < 8; ++b) EXPECT_EQ(r.pixel(decision_column(b), 390), 15) << b;
}

std::vector<bool> yellow_mask(const harness::Run& r) {
  std::vector<bool> mask;
  for (int y = 6; y <= 364; ++y)
    for (int x = 71; x <= 635; ++x) mask.push_back(r.pixel(x, y) == 14);
  return mask;
}

TEST(EyeDiagramScreen, WordCounterWrapsAfter511) {
  const harness::Run w0 = run_eye("");
  const harness::Run w256 = run_eye("wait:256");
  const harness::Run w512 = run_eye("wait:512");
  EXPECT_EQ(run_eye("wait:511").cells(2, 1, 8), "11111111");
  EXPECT_EQ(w256.cells(2, 1, 8), "00000000");
  EXPECT_EQ(w512.cells(2, 1, 8), "00000000");
  // Bit 8 of words 256 to 511 shows only as a tail at the left edge; after
  // 511 the counter is back at 0 and the trace is that of word 0.
  EXPECT_NE(yellow_mask(w256), yellow_mask(w0));
  EXPECT_EQ(yellow_mask(w512), yellow_mask(w0));
}

TEST(EyeDiagramScreen, PersistenceKeysAndViews) {
  struct Case {
    std::string keys;
    bool green;        // persisted traces on the screen
    const char* word;  // the data word of the last sweep
  };
  const std::vector<Case> cases = {
      {"wait:3", false, "00000011"},
      {"'M' wait:2", true, "00000011"},
      {"'M' wait:2 'm' wait:1", false, "00000101"},  // no restart: the count goes on
      {"'M' wait:2 Up wait:1", false, "00000001"},   // a restart switches it off
      {"Enter wait:2", true, "00000010"},            // on by itself in the enlarged view
      {"Enter wait:3 'M' wait:1", false, "00000101"},
      {"Enter wait:3 'M' 'M' wait:1", true, "00000110"},
      {"Enter wait:2 Enter wait:2", false, "00000010"},
  };
  for (const Case& c : cases) {
    const harness::Run r = run_eye(c.keys);
    EXPECT_EQ(count_colour(r, 2, 70, 0, 639, 379) > 0, c.green) << c.keys;
    EXPECT_EQ(r.cells(2, 1, 8), c.word) << c.keys;
  }
}

TEST(EyeDiagramScreen, EscLeavesUnlessItEndsAPause) {
  EXPECT_TRUE(harness::run([] { run_eye_diagram(); }, "wait:2 Esc").returned);
  EXPECT_FALSE(harness::run([] { run_eye_diagram(); }, "'P' Esc wait:1").returned);
  // Back in the menu, "Fim !" ends the program at once.
  const harness::Run r = run_eye("wait:1 Esc Enter");
  EXPECT_TRUE(r.exit_screen);
}

}  // namespace
