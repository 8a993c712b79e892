// qd5 (QD-5): optical fibres: the menu layout, the simulation table and the
// start-up work of the program.
#include "qd5.h"

#include "simcore/menu.h"
#include "simcore/program.h"

using namespace simcore;

namespace {

const MenuLayout layout = {
    " SIMULADOR  DIDATICO  QD-5",
    378, 6,
    3, {170, 22, 460, 86},
    5,
    "  *  FIBRAS OPTICAS  *",
    {
        {"Lei da refração.", 10, 10},
        {"Ondas guiadas. Aspecto ondulatório.", 12, 10},
        {"Abertura numérica de uma fibra optica.", 14, 10},
        {"Modos de propagação na fibra optica.", 16, 10},
        {"Propagação em fibras: aspectos geométrico e ondulatório.", 18, 10},
    },
    20, 10,
    47,
    40, 600,
    103,
    false,
    false,
    ExitVariant::clear_mode_line,
};

}  // namespace

const Program& qd5_program() {
  static const Program program = {
      "qd5",
      &layout,
      {
      nullptr,  // 1: run_refraction
      nullptr,  // 2: run_guided_waves
      nullptr,  // 3: run_numerical_aperture
      run_fibre_modes,  // 4
      nullptr,  // 5: run_fibre_report
      },
      nullptr,
  };
  return program;
}
