// SPDX-License-Identifier: GPL-3.0-or-later
// Link C/N: the help screen, the budget from the fallback values, the limits,
// the typed entry, and the gain and attenuation handed on by the parabolic
// antenna and the knife edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "qd3/link_cn.h"
#include "qd3/qd3.h"

namespace {

std::string times(int n, const std::string& key) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key + " ";
  return s;
}

// Runs the simulation alone: the first Enter leaves the help screen.
harness::Run link(const std::string& keys) { return harness::run([] { run_link_cn(); }, "Enter " + keys); }

std::string gain(const harness::Run& r) { return r.cells(3, 43, 9); }
std::string attenuation(const harness::Run& r) { return r.cells(3, 57, 8); }
std::string carrier(const harness::Run& r) { return r.cells(8, 52, 10); }

// The program from its menu: the knife edge (entry 3), the parabolic antenna
// (entry 4), each with its keys and left with Esc, then the link C/N (entry 5).
const std::string knife_edge_1000_mhz_10_km =
    "Down Down Down Enter Enter Enter '1000' Enter Right Enter '10' Enter Esc ";
const std::string parabolic_entry_values = "Up Up Up Up Enter Enter Esc ";
const std::string link_cn = "Up Up Up Enter Enter ";

TEST(LinkCn, HelpScreen) {
  const auto r = harness::run_program(qd3_program(), "Up Up Up Enter wait:1");
  ASSERT_TRUE(r.finished);
  ASSERT_EQ(r.frame.mode, simcore::ScreenMode::text_80x25);
  const std::vector<std::pair<int, std::string>> rows = {
      {6, "            RELACAO PORTADORA/RUIDO (C/N) NO ENLACE SATELITE-TERRA"},
      {10, "     setas para dir./esq. : escolha do parametro :"},
      {12, "                            Tlnb, Tant, Banda pass., G ant, At. prop., EIRP"},
      {14, "     setas para cima/baixo : alteram o parametro (ajuste fino : de 1 em 1)"},
      {16, "     Pup/Pdown : alteram o parametro (ajuste grosso : de 10 em 10)"},
      {19, "     para entrar un novo valor do parametro selecionado: Enter, valor, Enter."},
      {21, "     tecla ? : tela atual."},
      {23, "     Enter : executar.                                         Esc : Sair."},
  };
  for (const auto& [row, text] : rows) EXPECT_EQ(r.row(row), text) << "row " << row;
  EXPECT_EQ(harness::run([] { run_link_cn(); }, "'x' Up").frame.mode, simcore::ScreenMode::text_80x25);
  EXPECT_TRUE(harness::run([] { run_link_cn(); }, "Esc").returned);
  EXPECT_TRUE(link("Esc").returned);
  EXPECT_TRUE(link("'?' Esc").returned);
}

TEST(LinkCn, BudgetFromTheFallbackValues) {
  const auto r = harness::run_program(qd3_program(), link_cn + "wait:2");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.row(1), "      T lnb       T ant.    Banda pass.    G antrx    At. propag.     EIRP");
  EXPECT_EQ(r.row(3), "        50 K        50 K       30 MHz      40.0 dBi     200.0 dB     39 dBW");
  EXPECT_EQ(r.row(6), "      F lnb           T sys.       Ruido sys.     Portadora rx       G/T");
  EXPECT_EQ(r.row(8), "     0.69 dB          107.8 K      -103.5 dBm       -91.1 dBm      +19.7 dB/K");
  EXPECT_EQ(r.row(11), std::string(68, ' ') + " C/N");
  EXPECT_EQ(r.cells(13, 68, 9), " +12.4 dB");
  const std::vector<std::pair<int, std::string>> key_rows = {
      {12, "          Variaveis de entrada :"},
      {14, "         T lnb = Temperatura equivalente do LNB."},
      {18, "         At. propag.= Atenuacao total de propagacao."},
      {19, "         EIRP = Potencia isotropica equivalente irradiada pelo satelite."},
      {21, "         Obs : Para alterar a figura de ruido do LNB, alterar T lnb."},
      {23, "          Resultados :"},
      {27, "         fator de merito: G/T,  relacao portadora / ruido : C/N."},
      {29, "         Obs : O calculo de T sys considera perda de 0,1 dB no guia do LNB."},
  };
  for (const auto& [row, text] : key_rows) EXPECT_EQ(r.row(row).substr(0, text.size()), text) << "row " << row;
  // Six parameter boxes, T lnb selected; five result boxes and the C/N box.
  EXPECT_EQ(r.pixel(15, 40), 11);
  EXPECT_EQ(r.pixel(110, 40), 11);
  EXPECT_EQ(r.pixel(118, 40), 3);
  EXPECT_EQ(r.pixel(625, 40), 3);
  EXPECT_EQ(r.pixel(15, 120), 13);
  EXPECT_EQ(r.pixel(625, 120), 13);
  EXPECT_EQ(r.pixel(515, 200), 13);
}

// The budget's formulas, to more places than the screen prints: the feed
// guide's 1.023 and 6.67 K, the 29.9 dB and Boltzmann's constant each move
// a figure by more than the tolerance when a digit changes.
TEST(LinkCn, FiguresOfTheBudgetFormulas) {
  struct Case {
    LinkBudget budget;
    double noise_figure, t_system, noise, carrier, merit, cn;
  };
  for (const Case& c : std::vector<Case>{
           // Noiseless LNB and antenna: the guide's own 6.67 K is left.
           {{0, 0, 1, 1, 1, 1}, 0, 6.67, -130.35995, 30.9, -7.24126, 161.25995},
           {{290, 100, 30, 40, 200, 39}, 3.01030, 403.34, -97.77328, -91.1, 13.94329, 6.67328},
           {{25, 50, 30, 40, 200, 39}, 0.35913, 82.245, -104.67890, -91.1, 20.84890, 13.57890},
       }) {
    const LinkFigures f = link_figures(c.budget);
    const std::string at = "T lnb " + std::to_string(c.budget.t_lnb) + ", T ant " + std::to_string(c.budget.t_antenna);
    EXPECT_NEAR(f.noise_figure, c.noise_figure, 1e-3) << at;
    EXPECT_NEAR(f.t_system, c.t_system, 1e-3) << at;
    EXPECT_NEAR(f.noise, c.noise, 1e-3) << at;
    EXPECT_NEAR(f.carrier, c.carrier, 1e-3) << at;
    EXPECT_NEAR(f.merit, c.merit, 1e-3) << at;
    EXPECT_NEAR(f.cn, c.cn, 1e-3) << at;
  }
}

TEST(LinkCn, Limits) {
  struct Case {
    std::string keys;
    int col, width;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{
           // The noise temperatures stop at 0, the other parameters at 1.
           {times(5, "PgDn"), 8, 3, "  0"},
           {times(6, "PgDn") + "Up", 8, 3, "  1"},
           {times(6, "PgDn") + "Up Down", 8, 3, "  0"},
           {"Enter '0.5' Enter", 8, 3, "  0"},
           {"Enter '1000' Enter", 8, 3, "900"},
           {"Right " + times(6, "PgDn"), 20, 3, "  0"},
           {"Right Enter '950' Enter", 20, 3, "900"},
           {"Right Right " + times(3, "PgDn"), 31, 3, "  1"},
           {"Right Right " + times(8, "PgUp"), 31, 3, "100"},
           {"Right Right Right Enter '0' Enter", 43, 5, "  1.0"},
           {"Right Right Right Enter '300' Enter", 43, 5, "200.0"},
           {"Left Left Enter '600' Enter", 57, 5, "500.0"},
           {"Left Left Enter '0.5' Enter", 57, 5, "  1.0"},
           {"Left Enter '0' Enter", 69, 3, "  1"},  // Left from T lnb wraps to the EIRP
           {"Left Enter '150' Enter", 69, 3, "100"},
           {"Left PgUp 'H'", 69, 3, " 50"},
           {times(6, "Right") + "Up", 8, 3, " 51"},  // Right from the EIRP wraps to T lnb
           {"Enter Enter", 8, 3, " 50"},            // an empty entry keeps the value
       }) {
    const auto r = link(c.keys);
    EXPECT_EQ(r.cells(3, c.col, c.width), c.text) << c.keys;
  }
  EXPECT_EQ(link(times(5, "PgDn")).cells(8, 5, 5), " 0.00");  // F lnb
  // Both temperatures at 0 leave the feed guide's own noise.
  EXPECT_EQ(link(times(5, "PgDn") + "Right " + times(5, "PgDn")).cells(8, 22, 6), "   6.7");
}

TEST(LinkCn, TypedEntryInTheSelectedBox) {
  const auto typing = link("Right Right Enter '55'");
  EXPECT_EQ(typing.pixel(221, 40), 15);
  EXPECT_EQ(typing.pixel(118, 40), 3);
  EXPECT_EQ(typing.cells(3, 30, 9), "55       ");  // the old "30 MHz" wiped first
  const auto done = link("Right Right Enter '55' Enter");
  EXPECT_EQ(done.cells(3, 30, 9), "  55 MHz ");
  EXPECT_EQ(done.pixel(221, 40), 11);
  EXPECT_EQ(done.cells(8, 36, 10), "-100.9 dBm");
}

TEST(LinkCn, HelpScreenStartsAfresh) {
  const auto r = link("PgUp Right PgUp Right '?' Enter");
  EXPECT_EQ(r.cells(3, 8, 13), " 50 K        ");
  EXPECT_EQ(r.cells(3, 20, 3), " 50");
  EXPECT_EQ(r.pixel(15, 40), 11);
  EXPECT_EQ(r.pixel(221, 40), 3);
}

TEST(LinkCn, GainAndAttenuationHandedOn) {
  const auto r = harness::run_program(qd3_program(), knife_edge_1000_mhz_10_km + parabolic_entry_values + link_cn);
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(gain(r), " 18.5 dBi");
  EXPECT_EQ(attenuation(r), "112.5 dB");
  EXPECT_EQ(carrier(r), " -25.1 dBm");  // 39 - 112.5 + 18.5 + 29.9
  // Changed here, they come back with "?" and Enter.
  const auto again = harness::run_program(
      qd3_program(), knife_edge_1000_mhz_10_km + parabolic_entry_values + link_cn + "Left Left PgUp Left PgDn '?' Enter");
  EXPECT_EQ(gain(again), " 18.5 dBi");
  EXPECT_EQ(attenuation(again), "112.5 dB");
  // Only the knife edge has run: its attenuation, the fallback gain.
  const auto one = harness::run_program(qd3_program(), knife_edge_1000_mhz_10_km + link_cn);
  EXPECT_EQ(gain(one), " 40.0 dBi");
  EXPECT_EQ(attenuation(one), "112.5 dB");
}

TEST(LinkCn, UnusableFiguresAreReplacedByTheFallbacks) {
  // A dish with a negative gain (-24.0 dBi) and a link with a negative
  // attenuation (D = 1 m: -27.5 dB) hand on nothing usable.
  const auto r = harness::run(
      [] {
        run_parabolic_antenna();
        run_knife_edge();
        run_link_cn();
      },
      "Enter Left Enter '1' Enter Right Enter '0.3' Enter Right Enter '20' Enter Esc "
      "Enter Left Enter '0.001' Enter Esc Enter");  // the dish left its third parameter selected
  EXPECT_EQ(gain(r), " 40.0 dBi");
  EXPECT_EQ(attenuation(r), "200.0 dB");
  // A gain just above 0 is used, then raised to the limit of 1.
  const auto small = harness::run(
      [] {
        run_parabolic_antenna();
        run_link_cn();
      },
      "Enter Left Enter '100' Enter Right Enter '0.3' Enter Right Enter '32' Enter Esc Enter");
  EXPECT_EQ(gain(small), "  1.0 dBi");
}

}  // namespace
