// qd4 (QD-4): colour television and cable TV: the menu layout, the simulation table and the
// start-up work of the program.
#include "qd4.h"

#include "simcore/menu.h"
#include "simcore/program.h"

using namespace simcore;

namespace {

const MenuLayout layout = {
    " SIMULADOR  DIDATICO  QD-4",
    378, 6,
    3, {160, 20, 480, 90},
    5,
    "",
    {
        {"         Combinação aditiva de cores  R  G  B.", 8, 14},
        {"          Exemplos de matizes e saturações.", 10, 15},
        {"         Fase e cor do vetor de crominancia.", 12, 15},
        {"         Padrão de cores e escala de cinzas. ", 14, 15},
        {"       Retardo e ganho crominancia/luminancia.", 16, 15},
        {"                    CSO  e  CTB ", 18, 15},
        {" ", 20, 15},
    },
    22, 15,
    40,
    20, 620,
    70,
    true,
    true,
    ExitVariant::mode_clear_colour_line,
};

}  // namespace

const Program& qd4_program() {
  static const Program program = {
      "qd4",
      &layout,
      {
      nullptr,  // 1: run_additive_colour
      nullptr,  // 2: run_hue_saturation
      run_chroma_vector,  // 3
      nullptr,  // 4: run_colour_bars
      nullptr,  // 5: run_chroma_luma_delay
      nullptr,  // 6: run_cso_ctb
      nullptr,  // 7: the blank entry starts nothing
      },
      nullptr,
  };
  return program;
}
