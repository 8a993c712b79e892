// qd1 (QD-1): signals and modulation: the menu layout, the simulation table and the
// start-up work of the program.
#include "qd1.h"

#include "simcore/menu.h"
#include "simcore/program.h"

using namespace simcore;

namespace {

const MenuLayout layout = {
    " SIMULADOR  DIDATICO  QD-1",
    448, 6,
    2, {160, 9, 480, 53},
    3,
    "",
    {
        {"Espectro e forma de onda : teorema de Fourier.", 6, 10},
        {"Espectro e forma de onda de um sinal quadrado.", 8, 10},
        {"Espectros de sinais no formato : NRZ, RZ, CMI e AMI.", 10, 10},
        {"Relação entre sinal e ruido com mesmo valor de pico.", 12, 10},
        {"Efeito do retardo de grupo na transmissão de simbolos.", 14, 10},
        {"Principio da modulação QAM. Relacação Tom de Teste/Sinal QAM.", 16, 10},
        {"Efeito da relação sinal/ruido na constelação QAM.", 18, 10},
        {"Tremor de fase em sinal senoidal (phase jitter).", 20, 10},
        {"Composição da onda quadrada com n harmonicos impares.", 22, 10},
        {"Gerador de Sequencia Pseudo Aleatoria.", 24, 10},
    },
    26, 10,
    47,
    40, 600,
    40,
    false,
    true,
    ExitVariant::mode_clear_line_blank,
};

}  // namespace

const Program& qd1_program() {
  static const Program program = {
      "qd1",
      &layout,
      {
      run_fourier_synth,  // 1
      nullptr,  // 2: run_pulse_train
      nullptr,  // 3: run_line_codes
      nullptr,  // 4: run_equal_peaks
      nullptr,  // 5: run_group_delay
      nullptr,  // 6: run_qam
      nullptr,  // 7: run_qam_noise
      nullptr,  // 8: run_phase_jitter
      nullptr,  // 9: run_odd_harmonics
      run_prbs_generator,  // 10
      },
      nullptr,
  };
  return program;
}
