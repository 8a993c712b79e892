// SPDX-License-Identifier: GPL-3.0-or-later
// qd2 (QD-2): sampling and baseband transmission: the menu layout, the simulation table and the
// start-up work of the program.
#include "qd2.h"

#include "simcore/i18n.h"
#include "simcore/menu.h"
#include "simcore/program.h"

using namespace simcore;

namespace {

// The entries stand on rows 8 to 20, two apart, at column 6, and end_row 22 keeps that spacing.
// Their order has to match the sims table in qd2_program(): an entry added or moved here needs the
// same change there, or its text would describe another simulation.
const MenuLayout layout = {
    .title = N_(" SIMULADOR  DIDATICO  QD-2"),
    .frame_bottom = 378,
    .frame_colour = 6,
    .title_row = 3,
    .title_box = {160, 20, 480, 88},
    .author_row = 5,
    .subtitle = "",
    .items =
        {
            {N_("Lei de Shannon : capacidade maxima de um canal com ruido."), 8, 6},
            {N_("Resposta a um pulso retangular de um filtro passa baixo ideal."), 10, 6},
            {N_("Respostas de filtro passa baixo com roll-off coseno levantado."), 12, 6},
            {N_("Diagrama do olho. Efeitos do roll-off, do ruido e da IIS."), 14, 6},
            {N_("Reconstituicao do sinal a partir de amostras PAM pelo filtro de Nyquist."), 16, 6},
            {N_("Amostragem e sinal reconstituido sem filtro anti-aliasing."), 18, 6},
            {N_("Quantizacao linear de um sinal e erro de quantizacao."), 20, 6},
        },
    .end_row = 22,
    .end_col = 6,
    .hint_col = 47,
    .box_left = 20,
    .box_right = 620,
    .box_offset = 72,
    .fixed_frames = false,
    .clear_after_enter = false,
    .exit_variant = ExitVariant::clear_mode_line,
};

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid and later calls give the same object.
const Program& qd2_program() {
  // Stores the address of layout, not a copy; that holds because layout has static storage too.
  static const Program program = {
      .name = "qd2",
      .layout = &layout,
      .sims =
          {
              run_shannon,  // 1
              run_ideal_lowpass,  // 2
              run_raised_cosine,  // 3
              run_eye_diagram,  // 4
              run_pam_reconstruction,  // 5
              run_aliasing,  // 6
              run_quantization,  // 7
          },
      .startup = nullptr,
  };
  return program;
}
