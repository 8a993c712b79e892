// SPDX-License-Identifier: GPL-3.0-or-later
// Fibre report: the explanation screen, the typed values and their checks,
// the condition of total reflection, the table of mode angles and the
// conclusion, and the way out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "qd5/qd5.h"

namespace {

// Runs the simulation alone: the first key leaves the explanation screen,
// then nc, lambda and d are typed.
harness::Run report(const std::string& nc, const std::string& lambda, const std::string& d,
                    const std::string& more = "") {
  return harness::run([] { run_fibre_report(); },
                      "Enter '" + nc + "' Enter '" + lambda + "' Enter '" + d + "' Enter " + more);
}

const std::string title = "      PROPAGACAO EM FIBRAS OPTCAS : ASPECTOS GEOMETRICO E ONDULATORIO.";


void expect_rows(const harness::Run& r, const std::vector<std::pair<int, std::string>>& rows, const std::string& what) {
  for (const auto& [row, text] : rows) EXPECT_EQ(r.row(row), text) << what << ", row " << row;
}

TEST(FibreReport, ExplanationScreen) {
  const auto r = harness::run_program(qd5_program(), "Up Enter wait:1");
  ASSERT_TRUE(r.finished);
  expect_rows(r,
              {
                  {1, title},
                  {2, ""},
                  {6, ""},
                  {7, "  O aspecto geometrico se refere as condicoes de reflexao total na fibra,"},
                  {8, " que dependem fundamentalmente dos indices de refracao do nucleo e da casca."},
                  {9, " Determina o angulo critico maximo (beta) de propagacao."},
                  {10, " (em relacao ao eixo da fibra)"},
                  {11, " (alfa minimo = complemento de beta maximo, ou ainda, em relacao a normal)"},
                  {14, "  O aspecto ondulatorio se refere aos modos de propagacao guiada que dependem"},
                  {15, " fundamentalmente do diametro do nucleo e do comprimento de onda."},
                  {16, " Determina a quantidade de angulos (beta) exatos ou modos."},
                  {19, "  O maior modo possivel sera aquele cujo angulo beta exato for menor que"},
                  {20, " o angulo beta maximo para obter reflexao total."},
                  {21, ""},
              },
              "explanation");
  // The headings of the three aspects in their own colours, the rest grey.
  struct Cell {
    int row, col, colour;
  };
  for (const Cell& c : std::vector<Cell>{
           {1, 7, 10}, {7, 3, 11}, {7, 25, 7}, {8, 2, 7}, {14, 3, 13}, {14, 26, 7}, {19, 3, 14}, {19, 25, 7}, {20, 2, 7}}) {
    EXPECT_EQ(r.ink(c.row, c.col), c.colour) << "row " << c.row << ", column " << c.col;
  }
  // The key that leaves it only starts the report.
  const auto asked = harness::run([] { run_fibre_report(); }, "'1'");
  EXPECT_EQ(asked.row(3), "   Indices de refracao :  nn = 1.5    e   nc =");
}

TEST(FibreReport, FirstWorkedExample) {
  // nc = 1.4, lambda = 1, d = 10: 2 d / lambda is exactly 20.
  const auto r = report("1.4", "1", "10");
  expect_rows(r,
              {
                  {1, title},
                  {2, ""},
                  {3, "   Indices de refracao :  nn = 1.5    e   nc = 1.4    delta = 0.07143"},
                  {4, ""},
                  {5, " ---> Asp. GEOMETRICO: Para satisfazer a reflexao total:"},
                  {6, ""},
                  {7, "      alfa min = 68.96 graus      beta max = 21.04 graus"},
                  {8, ""},
                  {9, ""},
                  {10, "   Com comprimento de onda = 1  e diametro = 10 micrometros"},
                  {11, ""},
                  {12, " ---> Asp. ONDULATORIO: Para satisfazer a propagacao modal guiada: (beta exato)"},
                  {13, ""},
                  {14, "          modo      beta          modo      beta"},
                  {15, "         modo 1 :   2.87         modo 2 :   5.74"},
                  {16, "         modo 3 :   8.63         modo 4 :  11.54"},
                  {17, "         modo 5 :  14.48         modo 6 :  17.46"},
                  {18, "         modo 7 :  20.49         modo 8 :  23.58"},
                  {19, "         modo 9 :  26.74         modo 10 : 30.00"},
                  {20, "         modo 15 : 48.59         modo 20 : impossivel"},
                  {21, "         modo max possivel = 19"},
                  {22, ""},
                  {23, " ---> CONCLUSAO: modo max real =  7    beta = 20.49 graus < 21.04 graus"},
                  {24, ""},
              },
              "nc 1.4, lambda 1, d 10");
  struct Cell {
    int row, col, colour;
  };
  for (const Cell& c : std::vector<Cell>{
           {1, 7, 10}, {3, 4, 15}, {3, 48, 15}, {3, 63, 15}, {5, 2, 11}, {7, 7, 11}, {10, 4, 15},
           {12, 2, 13}, {15, 10, 13}, {21, 10, 13}, {23, 2, 14}, {23, 70, 14}}) {
    EXPECT_EQ(r.ink(c.row, c.col), c.colour) << "row " << c.row << ", column " << c.col;
  }
  EXPECT_FALSE(r.returned) << "the report waits for a key";
}

TEST(FibreReport, SecondWorkedExampleAndOtherValues) {
  const auto r = report("1.45", "1.3", "25");
  expect_rows(r,
              {
                  {3, "   Indices de refracao :  nn = 1.5    e   nc = 1.45    delta = 0.03448"},
                  {7, "      alfa min = 75.16 graus      beta max = 14.84 graus"},
                  {10, "   Com comprimento de onda = 1.3  e diametro = 25 micrometros"},
                  {19, "         modo 9 :  13.53         modo 10 : 15.07"},
                  {20, "         modo 15 : 22.95         modo 20 : 31.33"},
                  {21, "         modo 30 : 51.26         modo max possivel = 38"},
                  {22, ""},
                  {23, " ---> CONCLUSAO: modo max real =  9    beta = 13.53 graus < 14.84 graus"},
              },
              "nc 1.45, lambda 1.3, d 25");

  struct Case {
    std::string nc, lambda, d;
    std::vector<std::pair<int, std::string>> rows;
  };
  for (const Case& c : std::vector<Case>{
           // nc = 1 is accepted
           {"1", "1", "10",
            {{3, "   Indices de refracao :  nn = 1.5    e   nc = 1    delta = 0.50000"},
             {7, "      alfa min = 41.81 graus      beta max = 48.19 graus"},
             {23, " ---> CONCLUSAO: modo max real =  14    beta = 44.43 graus < 48.19 graus"}}},
           // the first impossible mode ends the table, on the left column too
           {"1.4", "1", "2.5",
            {{16, "         modo 3 :  36.87         modo 4 :  53.13"},
             {17, "         modo 5 :  impossivel"},
             {18, "         modo max possivel = 4"},
             {20, " ---> CONCLUSAO: modo max real =  1    beta = 11.54 graus < 21.04 graus"}}},
           // 2 d / lambda a hair above 20: mode 20 is possible, and counted
           {"1.4", "1", "10.01",
            {{20, "         modo 15 : 48.53         modo 20 : 87.44"},
             {21, "         modo 30 : impossivel"},
             {22, "         modo max possivel = 19"}}},
           // mode 0 alone: the axial ray is still guided
           {"1.4", "1.9", "1",
            {{15, "         modo 1 :  71.81         modo 2 :  impossivel"},
             {16, "         modo max possivel = 0"},
             {18, " ---> CONCLUSAO: modo max real =  0    beta =  0.00 graus < 21.04 graus"}}},
       }) {
    expect_rows(report(c.nc, c.lambda, c.d), c.rows, "nc " + c.nc + ", lambda " + c.lambda + ", d " + c.d);
  }
}

TEST(FibreReport, NoGuidedMode) {
  // Where no mode is guided the conclusion says so instead of giving the
  // angle of mode -1.
  struct Case {
    std::string nc, lambda, d;
    int row;
    std::string possible;
  };
  for (const Case& c : std::vector<Case>{
           {"1.4", "30", "10", 16, "         modo max possivel = 0"},      // lambda above 2 d
           {"1.4", "30", "1", 16, "         modo max possivel =-1"},       // 2 d / lambda below 0.1
           {"1.4999", "1", "1", 16, "         modo max possivel = 1"},     // no mode totally reflected
       }) {
    const auto r = report(c.nc, c.lambda, c.d);
    const std::string what = "nc " + c.nc + ", lambda " + c.lambda + ", d " + c.d;
    EXPECT_EQ(r.row(c.row), c.possible) << what;
    EXPECT_EQ(r.row(c.row + 2), " ---> CONCLUSAO: nenhum modo guiado se propaga") << what;
    EXPECT_EQ(r.ink(c.row + 2, 2), 14) << what;
  }
  EXPECT_EQ(report("1.4", "30", "10").row(15), "         modo 1 :  impossivel");
}

TEST(FibreReport, LambdaAndDiameterMustBeUsable) {
  // 0, a negative value or one too large to compute with: a beep, the
  // answer erased and asked again in the same place.
  const auto r = harness::run([] { run_fibre_report(); },
                              "Enter '1.4' Enter '0' Enter '-1' Enter Enter '1e999' Enter '1' Enter "
                              "'0' Enter '-3' Enter '1e308' Enter '10' Enter");
  EXPECT_EQ(r.beeps, 7);
  EXPECT_EQ(r.row(10), "   Com comprimento de onda = 1  e diametro = 10 micrometros");
  EXPECT_EQ(r.row(11), "");
  EXPECT_EQ(r.row(23), " ---> CONCLUSAO: modo max real =  7    beta = 20.49 graus < 21.04 graus");
  // A text that is not a number gets the console's own re-prompt.
  const auto redo = report("1.4", "x", "1' Enter '10");
  EXPECT_EQ(redo.row(10), "   Com comprimento de onda = x");
  EXPECT_EQ(redo.row(11), "Redo from start");
  EXPECT_EQ(redo.row(12), "   Com comprimento de onda = 1  e diametro = 10 micrometros");
  EXPECT_EQ(redo.beeps, 0);
  // A refusal after a re-prompt erases the answer where it now stands.
  const auto both = report("1.4", "x", "0' Enter '1' Enter '10");
  EXPECT_EQ(both.row(12), "   Com comprimento de onda = 1  e diametro = 10 micrometros");
}

TEST(FibreReport, WaysOut) {
  // nc out of [1, 1.5) ends the simulation before any result.
  for (const std::string nc : {"1.5", "1.6", "0.99", "-1", ""}) {
    const auto r = harness::run([] { run_fibre_report(); }, "Enter '" + nc + "' Enter");
    EXPECT_TRUE(r.returned) << "nc '" << nc << "'";
  }
  EXPECT_FALSE(harness::run([] { run_fibre_report(); }, "Enter '1.4999' Enter").returned);
  // Esc at any of the three questions gives the report up.
  for (const std::string keys : {"Enter '1.' Esc", "Enter '1.4' Enter '1' Esc", "Enter '1.4' Enter '1' Enter Esc"})
    EXPECT_TRUE(harness::run([] { run_fibre_report(); }, keys).returned) << keys;
  // After a report: an empty poll is no key; Esc leaves; any other key
  // starts the next report.
  EXPECT_FALSE(report("1.4", "1", "10", "wait:5").returned);
  EXPECT_TRUE(report("1.4", "1", "10", "Esc").returned);
  for (const std::string key : {"Enter", "'x'", "Up", "Space"}) {
    const auto next = report("1.4", "1", "10", key);
    EXPECT_FALSE(next.returned) << key;
    EXPECT_EQ(next.row(3), "   Indices de refracao :  nn = 1.5    e   nc =") << key;
    EXPECT_EQ(next.row(5), "") << key;
  }
  // From the menu: nc = 1.5 returns to it with "Fim !" selected.
  const auto r = harness::run_program(qd5_program(), "Up Enter Enter '1.5' Enter wait:1 Enter wait:1");
  EXPECT_TRUE(r.exit_screen);
}

}  // namespace
