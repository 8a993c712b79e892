// SPDX-License-Identifier: GPL-3.0-or-later
// Parabolic antenna: the help screen, the figures, the dish's section, the
// keys and their limits, and the fresh start after the help screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "qd3/parabolic_antenna.h"
#include "qd3/qd3.h"

namespace {

std::string times(int n, const std::string& key) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key + " ";
  return s;
}

// Runs the simulation alone: the first Enter leaves the help screen.
harness::Run dish(const std::string& keys) {
  return harness::run([] { run_parabolic_antenna(); }, "Enter " + keys);
}

std::string parameters(const harness::Run& r) { return r.row(3); }
std::string figures(const harness::Run& r) { return r.row(8); }
std::string fd(const harness::Run& r) { return r.cells(3, 54, 5); }

TEST(ParabolicAntenna, HelpScreen) {
  const auto r = harness::run_program(qd3_program(), "Up Up Up Up Enter wait:1");
  ASSERT_TRUE(r.finished);
  ASSERT_EQ(r.frame.mode, simcore::ScreenMode::text_80x25);
  const std::vector<std::pair<int, std::string>> rows = {
      {6, "                      ANTENA COM REFLETOR PARABOLICO"},
      {10, "     setas para dir./esq. : escolha do parametro :"},
      {12, "                            Eficiencia, Frequencia, Diametro e F/D."},
      {14, "     setas para cima/baixo : alteram o parametro (ajuste fino : de 1 em 1)"},
      {16, "     Pup/Pdown : alteram o parametro (ajuste grosso : de 10 em 10)"},
      {19, "     para entrar un novo valor do parametro selecionado: Enter, valor, Enter."},
      {21, "     tecla ? : tela atual."},
      {23, "     Enter : executar.                                         Esc : Sair."},
  };
  for (const auto& [row, text] : rows) EXPECT_EQ(r.row(row), text) << "row " << row;
  for (int row : {1, 5, 7, 9, 11, 17, 18, 20, 22, 24, 25}) EXPECT_EQ(r.row(row), "") << "row " << row;

  EXPECT_EQ(harness::run([] { run_parabolic_antenna(); }, "'x' Up").frame.mode, simcore::ScreenMode::text_80x25);
  EXPECT_TRUE(harness::run([] { run_parabolic_antenna(); }, "Esc").returned);
  EXPECT_TRUE(dish("Esc").returned);
  EXPECT_TRUE(dish("'?' Esc").returned);
}

TEST(ParabolicAntenna, EntryFiguresAndSection) {
  const auto r = harness::run_program(qd3_program(), "Up Up Up Up Enter Enter wait:2");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.row(1), "    Eficiencia     Frequencia      Diametro D         F/D         novo valor");
  EXPECT_EQ(r.row(6), "      Ganho        Larg. feixe    Dist. focal F   profundidade    Ang. ilumin.");
  EXPECT_EQ(parameters(r), "       65 %          1.0 GHz          100 cm         0.400");
  EXPECT_EQ(figures(r), "     18.5 dBi      21.000 graus       40.0 cm         15.6 cm     128.0 graus");
  EXPECT_EQ(r.cells(14, 37, 8), "Diametro");
  EXPECT_EQ(r.cells(17, 39, 4), "Foco");
  EXPECT_EQ(r.cells(22, 4, 9), "Distancia");
  EXPECT_EQ(r.cells(23, 4, 7), "focal F");
  EXPECT_EQ(r.cells(25, 69, 12), "profundidade");  // y_N = 54.7
  EXPECT_EQ(r.cells(29, 32, 19), "Refletor Parabolico");

  // N = 175 (140 / 0.8 in single precision), rim 54.7 pixels above the vertex.
  EXPECT_EQ(r.pixel(495, 365), 3);  // the cone's edges end on the rim
  EXPECT_EQ(r.pixel(145, 365), 3);
  EXPECT_EQ(r.pixel(400, 365), 2);  // aperture
  EXPECT_EQ(r.pixel(470, 380), 2);  // parabola, 150 pixels out
  EXPECT_EQ(r.pixel(497, 365), 0);
  EXPECT_EQ(r.pixel(320, 420), 2);  // vertex
  EXPECT_EQ(r.pixel(320, 400), 2);  // filled
  EXPECT_EQ(r.pixel(420, 395), 2);
  EXPECT_EQ(r.pixel(420, 410), 0);  // below the parabola: not filled
  EXPECT_EQ(r.pixel(100, 419), 0);
  EXPECT_EQ(r.pixel(320, 330), 0);
  EXPECT_EQ(r.pixel(100, 420), 8);  // axis
  // Dimension lines: diameter, focal distance, depth.
  EXPECT_EQ(r.pixel(145, 300), 8);
  EXPECT_EQ(r.pixel(495, 300), 8);
  EXPECT_EQ(r.pixel(200, 230), 8);
  EXPECT_EQ(r.pixel(100, 280), 8);
  EXPECT_EQ(r.pixel(20, 350), 8);
  EXPECT_EQ(r.pixel(600, 365), 8);
  EXPECT_EQ(r.pixel(620, 400), 8);
  // The feed at the focus and the edges of its cone.
  EXPECT_EQ(r.pixel(322, 280), 14);
  EXPECT_EQ(r.pixel(232, 323), 3);
  // The frequency's box is selected.
  EXPECT_EQ(r.pixel(140, 40), 11);
  EXPECT_EQ(r.pixel(15, 40), 3);
  EXPECT_EQ(r.pixel(15, 120), 13);
}

TEST(ParabolicAntenna, FocusInTheAperturePlane) {
  const auto r = dish("Right Right Enter '250' Enter");
  EXPECT_EQ(fd(r), "0.250");
  EXPECT_EQ(figures(r), "     18.5 dBi      21.000 graus       25.0 cm         25.0 cm     180.0 graus");
  EXPECT_EQ(r.cells(22, 69, 12), "profundidade");  // y_N = 140
  // N = 280: the rim at the focus's height, the illumination lines along
  // the aperture.
  EXPECT_EQ(r.pixel(600, 280), 3);
  EXPECT_EQ(r.pixel(40, 280), 3);
  EXPECT_EQ(r.pixel(500, 280), 3);
  EXPECT_EQ(r.pixel(330, 285), 2);
  EXPECT_EQ(r.pixel(580, 285), 2);
  // The previous section is gone: its depth line and its label.
  EXPECT_EQ(r.pixel(600, 365), 0);
  for (int y = 384; y < 400; ++y)
    for (int x = 544; x < 640; ++x) ASSERT_NE(r.pixel(x, y), 7) << x << "," << y;
}

TEST(ParabolicAntenna, KeysAndLimits) {
  struct Case {
    std::string keys;
    int col, width;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{
           {"Up", 19, 6, "   2.0"},
           {"Down", 19, 6, "   0.3"},  // 0 is below 0.3
           {"Down Up", 19, 6, "   1.3"},
           {"PgUp", 19, 6, "  11.0"},
           {"'I' 'H'", 19, 6, "  12.0"},
           {"Enter '1000' Enter", 19, 6, " 900.0"},
           {"Left Up", 7, 3, " 66"},
           {"Left " + times(4, "PgUp"), 7, 3, "100"},
           {"Left Enter '0' Enter", 7, 3, "  1"},
           {"Right " + times(9, "PgDn"), 37, 5, "   20"},
           {"Right Enter '60000' Enter", 37, 5, "50000"},
           {"Right Right " + times(30, "PgUp"), 54, 5, "0.600"},
           {"Right Right Down", 54, 5, "0.399"},
           {"Right Right Enter '0.4' Enter", 54, 5, "0.250"},  // the parameter is F/D x 1000
           {"Left Left Up", 54, 5, "0.401"},                    // Left from the efficiency wraps to F/D
           {"Right Right Right Up", 7, 3, " 66"},               // Right from F/D wraps to the efficiency
           {"Enter Enter", 19, 6, "   1.0"},                    // an empty entry keeps the value
       }) {
    const auto r = dish(c.keys);
    EXPECT_EQ(r.cells(3, c.col, c.width), c.text) << c.keys;
  }
  // The extremes of the figures still fit their pictures.
  EXPECT_EQ(figures(dish("Left Enter '1' Enter Right Enter '0.3' Enter Right Enter '20' Enter")),
            "    -24.0 dBi     350.000 graus        8.0 cm          3.1 cm     128.0 graus");
  EXPECT_EQ(figures(dish("Enter '900' Enter Right Enter '50000' Enter Right Enter '600' Enter")),
            "    131.6 dBi       0.000 graus    30000.0 cm       5208.3 cm      90.5 graus");
}

TEST(ParabolicAntenna, HelpScreenStartsAfresh) {
  const auto r = dish("PgUp Right PgUp '?' Enter");
  EXPECT_EQ(parameters(r), "       65 %          1.0 GHz          100 cm         0.400");
  EXPECT_EQ(r.pixel(140, 40), 11);
  EXPECT_EQ(r.pixel(265, 40), 3);
}

TEST(ParabolicAntenna, HalfApertureInSinglePrecision) {
  struct Case {
    float fd_x1000;
    int n;
  };
  for (const Case& c : std::vector<Case>{{400, 175}, {250, 280}, {600, 116}, {350, 200}, {500, 140}}) {
    Dish d = dish_entry;
    d.fd_x1000 = c.fd_x1000;
    EXPECT_EQ(dish_figures(d).half_aperture, c.n) << c.fd_x1000;
  }
}

}  // namespace
