// SPDX-License-Identifier: GPL-3.0-or-later
// qd5 (QD-5): optical fibres: the menu layout, the simulation table and the
// start-up work of the program.
#include "qd5.h"

#include "simcore/i18n.h"
#include "simcore/menu.h"
#include "simcore/program.h"

using namespace simcore;

namespace {

// The items stand in the order of the sims table in qd5_program, so an entry added, removed or
// moved here needs the same change there: the second item, for example, belongs to
// run_guided_waves. Their rows run from 10 to 18 in steps of 2, and end_row carries on at 20.
const MenuLayout layout = {
    .title = N_(" SIMULADOR  DIDATICO  QD-5"),
    .frame_bottom = 378,
    .frame_colour = 6,
    .title_row = 3,
    .title_box = {170, 22, 460, 86},
    .author_row = 5,
    .subtitle = N_("  *  FIBRAS OPTICAS  *"),
    .items =
        {
            {N_("Lei da refração."), 10, 10},
            {N_("Ondas guiadas. Aspecto ondulatório."), 12, 10},
            {N_("Abertura numérica de uma fibra optica."), 14, 10},
            {N_("Modos de propagação na fibra optica."), 16, 10},
            {N_("Propagação em fibras: aspectos geométrico e ondulatório."), 18, 10},
        },
    .end_row = 20,
    .end_col = 10,
    .hint_col = 47,
    .box_left = 40,
    .box_right = 600,
    .box_offset = 103,
    .fixed_frames = false,
    .clear_after_enter = false,
    .exit_variant = ExitVariant::clear_mode_line,
};

}  // namespace

const Program& qd5_program() {
  // Built on the first call and kept until the program exits, so the returned reference stays
  // valid. It holds only the address of layout, which therefore needs static storage too.
  static const Program program = {
      .name = "qd5",
      .layout = &layout,
      .sims =
          {
              run_snell_law,  // 1
              run_guided_waves,  // 2
              run_numerical_aperture,  // 3
              run_fibre_modes,  // 4
              run_fibre_report,  // 5
          },
      .startup = nullptr,
  };
  return program;
}
