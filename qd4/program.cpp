// SPDX-License-Identifier: GPL-3.0-or-later
// qd4 (QD-4): colour television and cable TV: the menu layout, the simulation table and the
// start-up work of the program.
#include "qd4.h"

#include "simcore/i18n.h"
#include "simcore/menu.h"
#include "simcore/program.h"

using namespace simcore;

namespace {

// Entries pair by position with the sims table in qd4_program: the fifth item, on
// chrominance/luminance delay and gain, belongs to run_delay_gain, the fifth function there.
// Insert, remove or reorder in both lists together, or a menu line will start the wrong
// simulation. The blank seventh item matches the nullptr.
const MenuLayout layout = {
    .title = N_(" SIMULADOR  DIDATICO  QD-4"),
    .frame_bottom = 378,
    .frame_colour = 6,
    .title_row = 3,
    .title_box = {160, 20, 480, 90},
    .author_row = 5,
    .subtitle = "",
    .items =
        {
            {N_("         Combinação aditiva de cores  R  G  B."), 8, 14},
            {N_("          Exemplos de matizes e saturações."), 10, 15},
            {N_("         Fase e cor do vetor de crominancia."), 12, 15},
            {N_("         Padrão de cores e escala de cinzas. "), 14, 15},
            {N_("       Retardo e ganho crominancia/luminancia."), 16, 15},
            {N_("                    CSO  e  CTB "), 18, 15},
            {" ", 20, 15},
        },
    .end_row = 22,
    .end_col = 15,
    .hint_col = 40,
    .box_left = 20,
    .box_right = 620,
    .box_offset = 70,
    .fixed_frames = true,
    .clear_after_enter = true,
    .exit_variant = ExitVariant::mode_clear_colour_line,
};

}  // namespace

// Hands out one shared, read-only table, built on the first call; later calls return the same
// object.
const Program& qd4_program() {
  // Stores only the address of layout, which stays valid because layout has static storage
  // duration.
  static const Program program = {
      .name = "qd4",
      .layout = &layout,
      .sims =
          {
              run_additive_colours,  // 1
              run_hue_saturation,  // 2
              run_chroma_vector,  // 3
              run_colour_bars,  // 4
              run_delay_gain,  // 5
              run_cso_ctb,  // 6
              nullptr,  // 7: the blank entry starts nothing
          },
      .startup = nullptr,
  };
  // The reference outlives the call because the table is static; the caller must not free it.
  return program;
}
