// qd1 (QD-1): signals and modulation: the menu layout, the simulation table and the
// start-up work of the program.
#include "qd1.h"

#include "simcore/menu.h"
#include "simcore/program.h"

using namespace simcore;

namespace {

const MenuLayout layout = {
    .title = " SIMULADOR  DIDATICO  QD-1",
    .frame_bottom = 448,
    .frame_colour = 6,
    .title_row = 2,
    .title_box = {160, 9, 480, 53},
    .author_row = 3,
    .subtitle = "",
    .items =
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
    .end_row = 26,
    .end_col = 10,
    .hint_col = 47,
    .box_left = 40,
    .box_right = 600,
    .box_offset = 40,
    .fixed_frames = false,
    .clear_after_enter = true,
    .exit_variant = ExitVariant::mode_clear_line_blank,
};

}  // namespace

const Program& qd1_program() {
  static const Program program = {
      .name = "qd1",
      .layout = &layout,
      .sims =
          {
              run_fourier_synth,  // 1
              run_pulse_train,  // 2
              run_line_code_spectra,  // 3
              run_signal_noise_peak,  // 4
              run_group_delay,  // 5
              nullptr,  // 6: run_qam_principle
              nullptr,  // 7: run_qam_noise
              nullptr,  // 8: run_phase_jitter
              nullptr,  // 9: run_odd_harmonics
              run_prbs_generator,  // 10
          },
      .startup = nullptr,
  };
  return program;
}
