// SPDX-License-Identifier: GPL-3.0-or-later
// qd3 (QD-3): satellite links and radio propagation: the menu layout, the simulation table and the
// start-up work of the program.
#include "qd3.h"

#include "simcore/i18n.h"
#include "simcore/menu.h"
#include "simcore/program.h"

using namespace simcore;

// Holds the values the link simulations share and describes the program as data: a menu layout and
// a table of run functions, joined in one Program by qd3_program. Menu items and functions run in
// the same order, seven of each, so an entry added or moved in one list needs the same change in
// the other.
int16_t param_index = 0;
int16_t outlined_index = 0;
float satellite_distance = 0;
float free_space_loss = 0;
float antenna_gain = 0;

namespace {

// Items sit on every second row, 8 to 20, and end_row takes the next step, 22; an eighth item
// would need that row. Designated initialisers must keep the member order of MenuLayout.
const MenuLayout layout = {
    .title = N_(" SIMULADOR  DIDATICO  QD-3"),
    .frame_bottom = 380,
    .frame_colour = 7,
    .title_row = 3,
    .title_box = {160, 20, 480, 88},
    .author_row = 5,
    .subtitle = "",
    .items =
        {
            {N_("           No plano da orbita do satelite."), 8, 15},
            {N_("Como orientar a antena para satelite geoestacionario."), 10, 15},
            {N_("Propagação no espaço livre e obstaculo em gume de faca."), 12, 14},
            {N_("           Antena com refletor parabolico."), 14, 15},
            {N_("  Relacao portadora/ruido no enlace satelite-terra."), 16, 15},
            {N_("            Difração e espiral de Cornu."), 18, 15},
            {N_("                Ondas estacionarias."), 20, 15},
        },
    .end_row = 22,
    .end_col = 15,
    .hint_col = 40,
    .box_left = 20,
    .box_right = 620,
    .box_offset = 71,
    .fixed_frames = true,
    .clear_after_enter = false,
    .exit_variant = ExitVariant::clear_mode_line,
};

}  // namespace

const Program& qd3_program() {
  // Built once, on the first call; being static, it outlives the returned reference, as layout
  // does the pointer to it.
  static const Program program = {
      .name = "qd3",
      .layout = &layout,
      .sims =
          {
              run_orbit,  // 1
              run_antenna_pointing,   // 2
              run_knife_edge,         // 3
              run_parabolic_antenna,  // 4
              run_link_cn,            // 5
              run_cornu_spiral,       // 6
              run_standing_waves,     // 7
          },
      .startup = nullptr,
  };
  return program;
}
