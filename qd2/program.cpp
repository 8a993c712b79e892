// qd2 (QD-2): sampling and baseband transmission: the menu layout, the simulation table and the
// start-up work of the program.
#include "qd2.h"

#include "simcore/menu.h"
#include "simcore/program.h"

using namespace simcore;

namespace {

const MenuLayout layout = {
    " SIMULADOR  DIDATICO  QD-2",
    378, 6,
    3, {160, 20, 480, 88},
    5,
    "",
    {
        {"Lei de Shannon : capacidade maxima de um canal com ruido.", 8, 6},
        {"Resposta a um pulso retangular de um filtro passa baixo ideal.", 10, 6},
        {"Respostas de filtro passa baixo com roll-off coseno levantado.", 12, 6},
        {"Diagrama do olho. Efeitos do roll-off, do ruido e da IIS.", 14, 6},
        {"Reconstituicao do sinal a partir de amostras PAM pelo filtro de Nyquist.", 16, 6},
        {"Amostragem e sinal reconstituido sem filtro anti-aliasing.", 18, 6},
        {"Quantizacao linear de um sinal e erro de quantizacao.", 20, 6},
    },
    22, 6,
    47,
    20, 620,
    72,
    false,
    false,
    ExitVariant::clear_mode_line,
};

}  // namespace

const Program& qd2_program() {
  static const Program program = {
      "qd2",
      &layout,
      {
      nullptr,  // 1: run_shannon
      nullptr,  // 2: run_ideal_lowpass
      nullptr,  // 3: run_raised_cosine
      run_eye_diagram,  // 4
      nullptr,  // 5: run_pam_reconstruction
      nullptr,  // 6: run_aliasing
      nullptr,  // 7: run_quantization
      },
      nullptr,
  };
  return program;
}
