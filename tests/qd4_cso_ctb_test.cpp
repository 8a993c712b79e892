// SPDX-License-Identifier: GPL-3.0-or-later
// CSO and CTB beats: the channel plan, the counts in the window of a
// channel, the spectrum bars, the keys with their wraps and the help screen.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "harness.h"
#include "qd4/cso_ctb.h"
#include "qd4/qd4.h"
#include "simcore/display.h"

namespace {

std::string times(int n, const std::string& key) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key + " ";
  return s;
}

// Runs the simulation alone: Enter leaves the help screen and starts the
// analysis at channel 2, highest active channel 74.
harness::Run analysis(const std::string& keys) {
  return harness::run([] { run_cso_ctb(); }, "Enter " + keys);
}

// Tops of the bars of one colour: for every column that has any pixel of
// that colour between the summary row and the axis, the highest such y.
std::map<int, int> bar_tops(const harness::Run& r, int colour) {
  std::map<int, int> tops;
  for (int x = 0; x < 640; ++x)
    for (int y = 32; y <= 300; ++y)
      if (r.pixel(x, y) == colour) {
        tops[x] = y;
        break;
      }
  return tops;
}


const std::string summary_row = "O canal  2 contem :  62 raias CSO   e  1681 raias CTB";

TEST(CsoCtb, StartScreen) {
  const auto r = analysis("");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.row(2), "             " + summary_row);
  EXPECT_EQ(r.row(22), "             -1        fv        +1        +2        +3        +4       (MHz)");
  EXPECT_EQ(r.row(25), "               fv =  55.2500 MHz = portadora de video do canal: 2");
  EXPECT_EQ(r.row(29), "                         Maior canal ativo : 74       PFP");
  // Colours of the texts: a glyph pixel of each.
  EXPECT_EQ(r.ink(2, 14), 7);    // "O canal"
  EXPECT_EQ(r.ink(2, 23), 15);   // the channel number
  EXPECT_EQ(r.ink(2, 35), 13);   // CSO count
  EXPECT_EQ(r.ink(2, 40), 13);   // "raias CSO"
  EXPECT_EQ(r.ink(2, 56), 14);   // CTB count
  EXPECT_EQ(r.ink(2, 62), 14);   // "raias CTB"
  EXPECT_EQ(r.ink(25, 16), 7);   // "fv ="
  EXPECT_EQ(r.ink(25, 22), 15);  // the frequency
  EXPECT_EQ(r.ink(29, 26), 7);   // "Maior canal ativo"
  EXPECT_EQ(r.ink(29, 47), 15);  // 74
  EXPECT_EQ(r.ink(29, 56), 10);  // PFP

  // CSO bars, 4 pixels a product: the differences of the offset carriers
  // stand 12.5 kHz apart at x = 89, 90, 91 (12, 38, 10), plus 1 product
  // each at 250 and 251.
  EXPECT_EQ(bar_tops(r, 13), (std::map<int, int>{{89, 252}, {90, 148}, {91, 260}, {250, 296}, {251, 296}}));
  for (int y = 148; y <= 300; ++y) EXPECT_EQ(r.pixel(90, y), 13) << y;
  // CTB columns, 0.2 pixel a product: 309 products at fv reach 300 - 61.8,
  // a single product is one point on y = 300.
  const auto ctb = bar_tops(r, 14);
  for (auto [x, top] : std::vector<std::pair<int, int>>{{149, 292}, {190, 238}, {191, 224}, {310, 300}, {509, 299}})
    EXPECT_EQ(ctb.at(x), top) << "x " << x;
  EXPECT_EQ(ctb.size(), 15u);
  for (int y = 238; y <= 300; ++y) EXPECT_EQ(r.pixel(190, y), 14) << y;
}

TEST(CsoCtb, FrequencyAxis) {
  const auto r = analysis("");
  for (int x = 30; x <= 610; ++x) ASSERT_EQ(r.pixel(x, 301), 7) << x;
  EXPECT_EQ(r.pixel(29, 301), 0);
  EXPECT_EQ(r.pixel(611, 301), 0);
  struct Tick {
    int x, bottom;
  };
  for (const Tick& t : std::vector<Tick>{
           {54, 305}, {62, 305}, {566, 305},     // every 0.1 MHz
           {70, 310}, {150, 310}, {550, 310},    // every 0.5 MHz
           {110, 320}, {190, 320}, {510, 320}})  // every MHz, fv - 1 to fv + 4
  {
    EXPECT_EQ(r.pixel(t.x, t.bottom), 7) << t.x;
    EXPECT_EQ(r.pixel(t.x, t.bottom + 1), 0) << t.x;
  }
  EXPECT_EQ(r.pixel(46, 302), 0);
  EXPECT_EQ(r.pixel(574, 302), 0);
}

TEST(CsoCtb, ChannelAndHighestChannelKeys) {
  struct Case {
    std::string keys;
    int row;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{
           {"Right", 25, "               fv =  61.2500 MHz = portadora de video do canal: 3"},
           {"Up", 25, "               fv = 205.2500 MHz = portadora de video do canal: 12"},
           {"Right Right Right Down", 25, "               fv = 115.2750 MHz = portadora de video do canal: 99"},
           {"Left Left Left", 25, "               fv = 115.2750 MHz = portadora de video do canal: 99"},
           {times(12, "Right"), 25, "               fv = 121.2625 MHz = portadora de video do canal: 14"},
           {times(93, "Right"), 25, "               fv =  91.2500 MHz = portadora de video do canal: 95"},
           {times(95, "Right"), 25, "               fv = 103.2500 MHz = portadora de video do canal: 97"},
           {times(96, "Right"), 25, "               fv = 109.2750 MHz = portadora de video do canal: 98"},
           {times(97, "Right"), 25, "               fv = 115.2750 MHz = portadora de video do canal: 99"},
           {times(98, "Right"), 25, "               fv =  73.2500 MHz = intervalo entre canais 4 e 5"},
           // Up from 95 gives 105, which wraps to 0, not to 5
           {times(9, "Up") + "Right Right Right Up", 25, "               fv =  73.2500 MHz = intervalo entre canais 4 e 5"},
           {"Left Left Left Right", 25, "               fv =  73.2500 MHz = intervalo entre canais 4 e 5"},
           {"Left", 25, "               fv =  49.2500 MHz = portadora de video do canal: 1"},
           {"Left", 2, "             O canal  1 contem :  62 raias CSO   e  1742 raias CTB"},
           {"Left Left", 2, "       O intervalo de 4 para 5 contem :  61 raias CSO   e  1705 raias CTB"},
           {"Left Left Left", 2, "             O canal 99 contem :  55 raias CSO   e  1823 raias CTB"},
           // highest active channel: steps of 5, 94 wraps to 14 and back
           {"PgUp", 29, "                         Maior canal ativo : 79       PFP"},
           {"PgUp", 2, "             O canal  2 contem :  67 raias CSO   e  1976 raias CTB"},
           {times(4, "PgUp"), 2, "             O canal  2 contem :  82 raias CSO   e  3011 raias CTB"},
           {times(5, "PgUp"), 29, "                         Maior canal ativo : 14       PFP"},
           {times(12, "PgDn"), 29, "                         Maior canal ativo : 14       PFP"},
           {times(12, "PgDn"), 2, "             O canal  2 contem :   2 raias CSO   e    28 raias CTB"},
           {times(13, "PgDn"), 29, "                         Maior canal ativo : 94       PFP"},
       }) {
    const auto r = analysis(c.keys);
    EXPECT_EQ(r.row(c.row), c.text) << "keys " << c.keys;
  }
}

// The 12.5 kHz offsets of channels 14 to 16 and 25 to 53 spread the beats
// near the lower edge of channel 14 over three columns; without them all 51
// fall on one frequency.
TEST(CsoCtb, OffsetsSpreadTheBeats) {
  const auto with = analysis(times(12, "Right"));
  EXPECT_EQ(with.row(2), "             O canal 14 contem :  54 raias CSO   e  1766 raias CTB");
  EXPECT_EQ(bar_tops(with, 13), (std::map<int, int>{{88, 220}, {89, 236}, {90, 240}, {249, 292}, {289, 296}}));

  for (const std::string key : {"'N'", "'n'"}) {
    const auto without = analysis(times(12, "Right") + key);
    EXPECT_EQ(without.row(25), "               fv = 121.2500 MHz = portadora de video do canal: 14");
    EXPECT_EQ(without.row(2), "             O canal 14 contem :  54 raias CSO   e  1766 raias CTB");
    EXPECT_EQ(without.row(29), "                         Maior canal ativo : 74       PFP Sem offset !");
    EXPECT_EQ(bar_tops(without, 13), (std::map<int, int>{{90, 96}, {250, 292}, {290, 296}}));
  }
  // The warning is light red; "O" (or "o") brings the offsets back.
  EXPECT_EQ(analysis("'N'").ink(29, 56), 12);
  for (const std::string key : {"'O'", "'o'"}) {
    const auto back = analysis(times(12, "Right") + "'N' " + key);
    EXPECT_EQ(back.row(25), "               fv = 121.2625 MHz = portadora de video do canal: 14");
    EXPECT_EQ(back.row(29), "                         Maior canal ativo : 74       PFP");
    EXPECT_EQ(back.frame.pixels, with.frame.pixels);
  }
}

// Bars taller than the space above the axis run off the screen; the counts
// still hold every product. Channel 1 without offsets, every channel up to
// 94 active: 80 CSO beats (320 pixels) on x = 90, 1704 CTB beats (341
// pixels) on x = 190.
TEST(CsoCtb, TallBarsAreClipped) {
  const auto r = analysis("Left 'N' " + times(4, "PgUp"));
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.row(2), "             O canal  1 contem :  82 raias CSO   e  3092 raias CTB");
  for (int y = 0; y <= 300; ++y) EXPECT_EQ(r.pixel(90, y), 13) << y;
  // The summary's opaque text cells cover the yellow column on row 2.
  for (int y : {0, 15, 32, 150, 300}) EXPECT_EQ(r.pixel(190, y), 14) << y;
  for (int y = 16; y < 32; ++y) EXPECT_NE(r.pixel(190, y), 14) << y;
}

// Both window edges are strict. A small plan of its own: the window of the
// inspected position 0 is 9880 < f < 10360 (in 12.5 kHz steps), and the
// carriers 2, 3, 4 put one beat exactly on an edge or one step inside.
TEST(CsoCtb, WindowEdgesAreStrict) {
  struct Case {
    int32_t c2, c3, c4;
    std::string counts;
    int x;  // column of the beat, 0 for none
  };
  for (const Case& c : std::vector<Case>{
           {1000, 2000, 11880, "  0 raias CSO   e     0 raias CTB", 0},  // c4 - c3 on the lower edge
           {1000, 2000, 11881, "  1 raias CSO   e     0 raias CTB", 71},
           {1000, 2000, 12360, "  0 raias CSO   e     0 raias CTB", 0},  // on the upper edge
           {1000, 2000, 12359, "  1 raias CSO   e     0 raias CTB", 549},
           {1000, 2000, 10880, "  0 raias CSO   e     0 raias CTB", 0},  // c4 - c2 and c2 - c3 + c4 on the lower edge
           {1000, 2000, 10881, "  1 raias CSO   e     1 raias CTB", 71},
       }) {
    const auto r = harness::run(
        [c] {
          simcore::screen_mode(simcore::ScreenMode::graphics_640x480);
          CsoCtb p{};
          build_channel_plan(p, false);
          p.carrier[0] = 10000;
          p.carrier[2] = c.c2;
          p.carrier[3] = c.c3;
          p.carrier[4] = c.c4;
          p.selected_channel = 0;
          p.highest_channel = 14;
          for (int n = 5; n <= 14; ++n) p.carrier[size_t(n)] = 1000000 + 37000 * n;  // beats far from the window
          draw_cso_ctb(p);
        },
        "");
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.cells(2, 41, 33), c.counts) << c.c4;
    const auto tops = bar_tops(r, 13);
    if (c.x == 0) {
      EXPECT_TRUE(tops.empty()) << c.c4;
    } else {
      EXPECT_EQ(tops, (std::map<int, int>{{c.x, 296}})) << c.c4;
    }
  }
}

TEST(CsoCtb, HelpScreen) {
  const std::vector<std::pair<int, std::string>> help = {
      {2, "                               CSO  e  CTB"},
      {6, "   O programa calcula e plota as raias correspondentes aos produtos"},
      {7, "  de intermodulacao de segunda ordem CSO do tipo fa+-fb ,"},
      {8, "  e de terceira ordem CTB do tipo fa+-fb+-fc,"},
      {9, "  dentro de um canal qualquer escolhido com as setas cima/baixo/esq/dir.,"},
      {10, "  inclusive no intervalo entre os canais 4 e 5, e abaixo do canal 2,"},
      {11, "  na faixa de 48 a 54 MHz (indicado como canal 1)."},
      {12, ""},
      {13, "   Como as raias 2f sao 6 dB menores que fa+-fb,"},
      {14, "  e 3f tem -15,6 dB e 2fa+-fb tem -6 dB em relacao a fa+-fb+-fc,"},
      {15, "  e ainda estao em quantidade muito menor, sao desprezadas."},
      {17, "   A altura da raia corresponde a quantidade de raias na mesma frequencia."},
      {18, "   As escalas verticais para CSO e CTB sao diferentes."},
      {19, "   Resolucao de frequencia : 12,5 kHz."},
      {21, "   O numero do maior canal ativo pode ser mudado com Pup e Pdw."},
      {23, "   Usa o Plano de Frequencias Padrao de CATV, do canal 2 ao canal 99."},
      {25, "   A tecla N permite eliminar o offset do PFP. A tecla O volta ao PFP."},
      {26, ""},
      {27, ""},
      {28, "     Enter = executar           Esc = sair          ? = tela atual"},
      {29, ""},
  };
  // On entry; after "?" from the analysis; "?" on the help screen shows it
  // again; other keys there change nothing.
  for (const std::string script : {"", "Enter Up '?'", "'?'", "Up Space 'x' PgUp 'N'"}) {
    const auto r = harness::run([] { run_cso_ctb(); }, script);
    for (const auto& [row, text] : help) EXPECT_EQ(r.row(row), text) << "script '" << script << "', row " << row;
    EXPECT_EQ(r.cells(2, 32, 14), "CSO  e  CTB   ");
    EXPECT_FALSE(r.returned);
  }
  // The keys pressed on the help screen are ignored: Enter starts at channel 2.
  EXPECT_EQ(harness::run([] { run_cso_ctb(); }, "Up Right PgUp 'N' Enter").row(2), "             " + summary_row);
  // Enter on the help screen starts again from channel 2 and highest 74,
  // but the plan keeps its offsets switched off.
  const auto again = analysis("Right PgUp 'N' '?' Enter");
  EXPECT_EQ(again.row(2), "             " + summary_row);
  EXPECT_EQ(again.row(29), "                         Maior canal ativo : 74       PFP Sem offset !");
}

TEST(CsoCtb, OtherKeysEscAndTheNextVisit) {
  // Enter and the keys that are not listed change nothing.
  const auto before = analysis("Right");
  const auto after = analysis("Right Enter Space Home End Ins Del Tab 'x' '0' '+'");
  EXPECT_EQ(after.frame.pixels, before.frame.pixels);
  EXPECT_EQ(after.text(), before.text());
  // Esc on the analysis returns at once; Esc on the help screen leaves
  // through the text mode.
  const auto esc = analysis("Esc");
  EXPECT_TRUE(esc.returned);
  EXPECT_EQ(esc.frame.mode, simcore::ScreenMode::graphics_640x480);
  const auto esc_help = harness::run([] { run_cso_ctb(); }, "Esc");
  EXPECT_TRUE(esc_help.returned);
  EXPECT_EQ(esc_help.frame.mode, simcore::ScreenMode::text_80x25);
  EXPECT_EQ(esc_help.text(), std::string(25, '\n'));
  // From the menu: the sixth entry; back with "Fim !" selected; the next
  // visit starts again with the offsets.
  const auto menu = harness::run_program(qd4_program(), "Up Up Enter Enter 'N' Esc wait:1 Enter wait:1");
  EXPECT_TRUE(menu.exit_screen);
  const auto visit = harness::run_program(qd4_program(), "Up Up Enter Enter 'N' Esc Up Up Enter Enter wait:1");
  EXPECT_EQ(visit.row(29), "                         Maior canal ativo : 74       PFP");
}

}  // namespace
