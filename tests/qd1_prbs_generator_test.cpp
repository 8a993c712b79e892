// SPDX-License-Identifier: GPL-3.0-or-later
// The pseudo-random sequence generator: questions and refusals, the run of
// the shift register line by line, its keys, the verdict and the restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "qd1/qd1.h"

namespace {

// Drives the sequence generator with scripted keys and compares the text it prints, row by row,
// with the expected screen. A script mixes quoted typing, named keys and wait:n, which supplies n
// empty polls; the run polls once after each step line, so the wait decides how far it gets. When
// a script ends while the exercise still wants keys, finished is true and returned stays false.
// Row numbers follow one layout: title in row 1, questions from row 3 and, with no refusal, step k
// in row 7 + k until the window scrolls.
harness::Run run_prbs(const std::string& script) {
  return harness::run([] { run_prbs_generator(); }, script);
}

// Rows of the text grid, 1-based (entry 0 unused).
std::vector<std::string> rows_of(const harness::Run& r) {
  std::vector<std::string> rows(1);
  for (int i = 1; i <= r.frame.rows; ++i) rows.push_back(r.row(i));
  return rows;
}

// Step numbers of the lines marked as a return to the starting state.
std::vector<int> inicio_steps(const harness::Run& r) {
  std::vector<int> steps;
  // The step number fills columns 0 to 4, so the separator must start at index 5. A number that
  // overflows its field, or a marker pushed onto a continuation row, is therefore not counted.
  for (const std::string& row : rows_of(r))
    if (row.find(" -  ") == 5 && row.ends_with(" * inicio")) steps.push_back(std::stoi(row.substr(0, 5)));
  return steps;
}

const std::string title = "  Gerador de Sequencia Pseudo Aleatoria  GSPA  ( Sequencia recursiva linear )";
const std::string hint = "                                               (esc=sai  enter=outra)";

TEST(PrbsGenerator, ThreeStagesFirstTapRunsThroughSevenStates) {
  const auto r = run_prbs("'3' Enter '1' Enter wait:20");
  ASSERT_TRUE(r.finished);
  // The new bit enters at the left and is the exclusive or of stages y and m: from 1 1 1, 1 xor 1
  // gives 0 1 1. The left stage has the highest weight, so that row reads 3.
  const std::vector<std::string> expected = {
      title,
      "",
      " Numero total de estagios (m) =? 3",
      " Numero da segunda tomada (y) =? 1",
      " Sequencia maxima possivel : 7",
      "",
      "    0 -   1  1  1  =  7  * inicio",
      "    1 -   0  1  1  =  3",
      "    2 -   1  0  1  =  5",
      "    3 -   0  1  0  =  2",
      "    4 -   0  0  1  =  1",
      "    5 -   1  0  0  =  4",
      "    6 -   1  1  0  =  6",
      "    7 -   1  1  1  =  7  * inicio",
      " O polinomio 1+x 1 +x 3  gera a sequencia maxima possivel de 7 estados.",
      hint,
  };
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(r.row(int(i) + 1), expected[i]) << "row " << i + 1;
  EXPECT_EQ(r.row(17), "");
  EXPECT_FALSE(r.returned);  // still waiting for Esc or Enter
}

TEST(PrbsGenerator, ReturnsToTheStartAndVerdict) {
  struct Case {
    std::string stages, tap;
    std::vector<int> inicio;
    std::vector<std::string> verdict;  // rows from the verdict on
  };
  // With m = 4 and y = 2 the register is back at its start after 6 steps, yet the run goes on to
  // step 15. That is why 12 is listed too, and why this verdict takes one row more.
  const std::vector<Case> cases = {
      {"2", "1", {0, 3}, {" O polinomio 1+x 1 +x 2  gera a sequencia maxima possivel de 3 estados.", hint}},
      {"4", "3", {0, 15}, {" O polinomio 1+x 3 +x 4  gera a sequencia maxima possivel de 15 estados.", hint}},
      {"4", "2", {0, 6, 12},
       {" O polinomio 1+x 2 +x 4  gera uma sequencia de apenas 6 estados", " de um maximo de  15", hint}},
      {"4", "1", {0, 15}, {" O polinomio 1+x 1 +x 4  gera a sequencia maxima possivel de 15 estados.", hint}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("m = " + c.stages + ", y = " + c.tap);
    const auto r = run_prbs("'" + c.stages + "' Enter '" + c.tap + "' Enter wait:40");
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(inicio_steps(r), c.inicio);
    const int states = 1 << std::stoi(c.stages);  // max_states + 1 lines
    // Steps 0 to 2^m - 1 fill 2^m rows from row 7 on; for m = 4 the verdict is in row 7 + 16 = 23.
    const int first = 7 + states;
    for (size_t i = 0; i < c.verdict.size(); ++i) EXPECT_EQ(r.row(first + int(i)), c.verdict[i]);
    EXPECT_EQ(std::stoi(r.row(first - 1).substr(0, 5)), states - 1);  // the last step is 2^m - 1
  }
}

TEST(PrbsGenerator, RefusedAnswersAskAgain) {
  struct Case {
    std::string keys;               // typed before the exercise is left
    std::vector<std::string> rows;  // rows from row 3 on
  };
  const std::string ask_m = " Numero total de estagios (m) =?";
  const std::string ask_y = " Numero da segunda tomada (y) =?";
  // The stages must lie between 2 and 23 and the tap between 1 and m - 1, so 4 is already too
  // large a tap for m = 4. Text that is not one number gets "Redo from start" on a row of its own,
  // which moves the repeated question down by one.
  const std::vector<Case> cases = {
      {"'1' Enter", {ask_m + " 1  erro !", ask_m}},
      {"'-2' Enter", {ask_m + " -2  erro !", ask_m}},
      {"'24' Enter", {ask_m + " 24  < 24 !", ask_m}},
      {"'99999999999' Enter", {ask_m + " 99999999999  < 24 !", ask_m}},
      {"'x4' Enter", {ask_m + " x4", "Redo from start", ask_m}},
      {"'4' Enter '4' Enter", {ask_m + " 4", ask_y + " 4  erro !", ask_y}},
      {"'4' Enter '0' Enter", {ask_m + " 4", ask_y + " 0  erro !", ask_y}},
      {"'4' Enter '-1' Enter", {ask_m + " 4", ask_y + " -1  erro !", ask_y}},
      {"'4' Enter '7' Enter", {ask_m + " 4", ask_y + " 7  erro !", ask_y}},
      {"'4' Enter '2 2' Enter", {ask_m + " 4", ask_y + " 2 2", "Redo from start", ask_y}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // The Esc answers the repeated question, so returning also shows that the refusal did not end
    // the exercise.
    const auto r = run_prbs(c.keys + " wait:3 Esc");
    ASSERT_TRUE(r.finished);
    EXPECT_TRUE(r.returned);
    EXPECT_EQ(r.row(1), title);
    for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(r.row(3 + int(i)), c.rows[i]) << "row " << 3 + i;
    EXPECT_EQ(r.row(3 + int(c.rows.size())), "");
  }
}

TEST(PrbsGenerator, AnswersAreEditedAndAcceptedAfterARefusal) {
  // The field goes 25, 2, empty, 7, empty, 3. The refused tap then takes up a row, so the maximum
  // moves from row 5 to 6 and step 0 from row 7 to 8.
  const auto r = run_prbs("'25' Backspace Backspace '7' Backspace '3' Enter '0' Enter '1' Enter wait:20");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.row(3), " Numero total de estagios (m) =? 3");
  EXPECT_EQ(r.row(4), " Numero da segunda tomada (y) =? 0  erro !");
  EXPECT_EQ(r.row(5), " Numero da segunda tomada (y) =? 1");
  EXPECT_EQ(r.row(6), " Sequencia maxima possivel : 7");
  EXPECT_EQ(r.row(8), "    0 -   1  1  1  =  7  * inicio");
}

TEST(PrbsGenerator, ZeroStagesOrEscLeaveWithoutAMessage) {
  // An empty answer and a 0 between spaces both count as zero stages, which ends the exercise.
  // Zero is an error only at the second question.
  for (const std::string keys :
       {"'0' Enter", "Enter", "' 0 ' Enter", "Esc", "'12' Esc", "'4' Enter Esc", "'4' Enter '3' Esc"}) {
    SCOPED_TRACE(keys);
    const auto r = run_prbs(keys);
    ASSERT_TRUE(r.finished);
    EXPECT_TRUE(r.returned);
    EXPECT_EQ(r.text().find("erro"), std::string::npos);
    EXPECT_EQ(r.text().find("Sequencia maxima"), std::string::npos);
  }
}

TEST(PrbsGenerator, EscDuringTheRunLeaves) {
  // Steps 0 to 4 see the empty polls, the poll after step 5 sees Esc.
  const auto r = run_prbs("'10' Enter '3' Enter wait:5 Esc");
  ASSERT_TRUE(r.finished);
  EXPECT_TRUE(r.returned);
  // Step 5 is in row 7 + 5 = 12, and the empty row after it shows that no further step was
  // printed.
  EXPECT_EQ(r.row(12).substr(0, 9), "    5 -  ");
  EXPECT_EQ(r.row(13), "");
}

TEST(PrbsGenerator, EnterPausesUntilAnyKeyEscIncluded) {
  // Enter after step 2 pauses through the empty polls; Esc only releases the
  // pause, and step 3 is printed at the next poll, where the script ends.
  const auto r = run_prbs("'10' Enter '3' Enter wait:2 Enter wait:30 Esc");
  ASSERT_TRUE(r.finished);
  EXPECT_FALSE(r.returned);
  EXPECT_EQ(r.row(10).substr(0, 9), "    3 -  ");
  EXPECT_EQ(r.row(11), "");
}

TEST(PrbsGenerator, FinalWaitIgnoresOtherKeysAndEnterStartsAfresh) {
  // A second exercise after a short sequence: its period must not be the
  // first one's 6.
  const auto r = run_prbs("'4' Enter '2' Enter wait:20 'x' Space Up Enter '3' Enter '1' Enter wait:20");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.row(1), title);
  EXPECT_EQ(r.row(3), " Numero total de estagios (m) =? 3");
  EXPECT_EQ(r.row(7), "    0 -   1  1  1  =  7  * inicio");
  EXPECT_EQ(r.row(15), " O polinomio 1+x 1 +x 3  gera a sequencia maxima possivel de 7 estados.");

  const auto left = run_prbs("'3' Enter '1' Enter wait:20 'q' Esc");
  EXPECT_TRUE(left.returned);
}

TEST(PrbsGenerator, TextWindowScrollsAboveTheLastRow) {
  // 6 rows of questions, 32 step lines, verdict and hint: 40 rows through 29.
  const auto r = run_prbs("'5' Enter '3' Enter wait:50");
  ASSERT_TRUE(r.finished);
  // Eleven rows have scrolled off (40 - 29), so the top one is old row 12, which held step 12 - 7
  // = 5.
  EXPECT_EQ(r.row(1).substr(0, 9), "    5 -  ");  // rows 12 to 40 are left
  EXPECT_EQ(r.row(27), "   31 -   1  1  1  1  1  =  31  * inicio");
  EXPECT_EQ(r.row(28), " O polinomio 1+x 3 +x 5  gera a sequencia maxima possivel de 31 estados.");
  EXPECT_EQ(r.row(29), hint);
  EXPECT_EQ(r.row(30), "");
}

TEST(PrbsGenerator, LinesOfTwentyThreeStagesContinueOnTheNextRow) {
  // The prefix takes 9 columns and the bits 23 x 3 = 69, 78 together, so the value no longer fits
  // and goes whole to the next row. One empty poll lets step 1 print before Esc is seen.
  const auto r = run_prbs("'23' Enter '18' Enter wait:1 Esc");
  ASSERT_TRUE(r.finished);
  std::string ones, second = "    1 -   0";
  for (int j = 0; j < 23; ++j) ones += " 1 ";
  for (int j = 1; j < 23; ++j) second += "  1";
  EXPECT_EQ(r.row(5), " Sequencia maxima possivel : 8388607");
  // The last bit's trailing blank is cut because the row is compared without it.
  EXPECT_EQ(r.row(7), "    0 -  " + ones.substr(0, ones.size() - 1));
  EXPECT_EQ(r.row(8), " =  8388607  * inicio");
  EXPECT_EQ(r.row(9), second);
  // A 0 followed by 22 ones is 2^22 - 1 = 4194303.
  EXPECT_EQ(r.row(10), " =  4194303");
}

TEST(PrbsGenerator, StepNumbersBeyondTheFieldUseTheOverflowForm) {
  // Seventeen stages give 2^17 - 1 = 131071 steps, enough to pass 99999; sixteen would stop at
  // 65535. Steps 0 to 99999 use up the empty polls, and step 100000 is printed before its poll
  // finds Esc.
  const auto r = run_prbs("'17' Enter '3' Enter wait:100000 Esc");
  ASSERT_TRUE(r.finished);
  EXPECT_TRUE(r.returned);
  const std::vector<std::string> rows = rows_of(r);
  // Row 29 is the lowest that scrolls, so the search for the newest line starts there and goes up
  // past empty rows.
  int last = 29;
  while (last > 1 && rows[last].empty()) --last;
  EXPECT_EQ(rows[last - 1].substr(0, 9), "99999 -  ");
  EXPECT_EQ(rows[last].substr(0, 11), "%100000 -  ");
}

TEST(PrbsGenerator, TenthMenuEntryAndBackToTheMenu) {
  const auto r = harness::run_program(qd1_program(), "Up Enter '4' Enter '2' Enter wait:40");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.row(23), " O polinomio 1+x 2 +x 4  gera uma sequencia de apenas 6 estados");

  // Zero stages leads back to the menu, where the last Enter can only reach the exit screen if the
  // selection has moved to the closing entry.
  const auto back = harness::run_program(qd1_program(), "Up Enter '0' Enter wait:2 Enter");
  ASSERT_TRUE(back.finished);
  EXPECT_TRUE(back.exit_screen);  // the menu came back with "Fim !" selected
}

}  // namespace
