// SPDX-License-Identifier: GPL-3.0-or-later
// Geometric and wave aspects of a step-index fibre (core index nn = 1.5).
//
// Geometric aspect: a ray is totally reflected at the core boundary while
// its angle to the normal is at least the critical angle alfa min (sin =
// nc / nn), that is while its angle to the axis is at most beta max =
// 90 - alfa min. Wave aspect: the core of diameter d only guides the exact
// angles sin(beta) = m lambda / (2 d) of the modes m, so at most the modes
// below 2 d / lambda; the highest real mode is the highest of them that is
// also totally reflected, m < cos(alfa min) 2 d / lambda. Subtracting 0.1
// before taking the integer part keeps out a mode that sits exactly on the
// limit.
#include "fibre_report.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "qd5.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"

using namespace simcore;

namespace {

constexpr double nn = 1.5;
constexpr double margin = double(0.1f);  // single precision, widened

constexpr const char* title = N_("      PROPAGACAO EM FIBRAS OPTCAS : ASPECTOS GEOMETRICO E ONDULATORIO.");

double degrees(double radians) { return radians * 180 / (4 * std::atan(1.0)); }

// The condition of total reflection at the core boundary.
struct Reflection {
  double cos_c;     // cosine of the critical angle
  double alfa_min;  // critical angle to the normal, degrees
  double beta_max;  // its complement, the largest angle to the axis
};
Reflection total_reflection(double nc) {
  const double sin_c = nc / nn;
  const double cos_c = std::sqrt(1 - sin_c * sin_c);
  const double alfa_min = degrees(std::atan(sin_c / cos_c));
  return {cos_c, alfa_min, 90 - alfa_min};
}

// Angle of mode m to the axis, in degrees (m lambda < 2 d).
double mode_angle(double m, double lambda, double d) {
  const double sin_m = m * lambda / (2 * d);
  return degrees(std::atan(sin_m / std::sqrt(1 - sin_m * sin_m)));
}

void show_explanation() {
  clear_screen();
  locate(1, 1);
  color(10);
  print_line(title);
  for (int i = 0; i < 3; ++i) print_line("");
  color(7);
  print_line("");
  print_line("");
  color(11);
  print(N_("  O aspecto geometrico"));
  color(7);
  print_line(N_(" se refere as condicoes de reflexao total na fibra,"));
  print_line(N_(" que dependem fundamentalmente dos indices de refracao do nucleo e da casca."));
  print_line(N_(" Determina o angulo critico maximo (beta) de propagacao."));
  print_line(N_(" (em relacao ao eixo da fibra)"));
  print_line(N_(" (alfa minimo = complemento de beta maximo, ou ainda, em relacao a normal)"));
  print_line("");
  print_line("");
  color(13);
  print(N_("  O aspecto ondulatorio"));
  color(7);
  print_line(N_(" se refere aos modos de propagacao guiada que dependem"));
  print_line(N_(" fundamentalmente do diametro do nucleo e do comprimento de onda."));
  print_line(N_(" Determina a quantidade de angulos (beta) exatos ou modos."));
  print_line("");
  print_line("");
  color(14);
  print(N_("  O maior modo possivel"));
  color(7);
  print_line(N_(" sera aquele cujo angulo beta exato for menor que"));
  print_line(N_(" o angulo beta maximo para obter reflexao total."));
}

// A typed length in micrometres, or nothing when Esc gives the report up.
// A value the report cannot work with (0 or below, or one that makes 2 d /
// lambda overflow) is refused: a beep, the answer and its question are
// erased, and the question is asked again in the same place.
template <class Usable>
std::optional<double> ask_length(std::string_view prompt, Usable usable) {
  for (;;) {
    const int row = cursor_row(), col = cursor_col();
    const std::optional<double> value = input_number_or_esc(prompt, {.question = false, .stay = true});
    if (!value || usable(*value)) return value;
    beep();
    // A "Redo from start" (or a long answer) moves the question to the
    // start of a later row.
    const int start = cursor_row() == row ? col : 1;
    locate(cursor_row(), start);
    print_blanks(screen().cols - start + 1);  // to the end of the row
    locate(cursor_row(), start);
  }
}

}  // namespace

void print_report_geometry(double nc) {
  const double delta = (1.5 - nc) / nc;
  const Reflection reflection = total_reflection(nc);
  print(N_("    delta = "));
  print_line(picture("#.#####", delta));
  color(11);
  print_line("");
  print_line(N_(" ---> Asp. GEOMETRICO: Para satisfazer a reflexao total:"));
  print_line("");
  print(N_("      alfa min = "));
  print(picture("##.##", reflection.alfa_min));
  print(N_(" graus"));
  print(N_("      beta max = "));
  print(picture("##.##", reflection.beta_max));
  print_line(N_(" graus"));
  print_line("");
  print_line("");
}

void print_report_modes(double nc, double lambda, double d) {
  const Reflection reflection = total_reflection(nc);

  color(13);
  print_line(N_(" ---> Asp. ONDULATORIO: Para satisfazer a propagacao modal guiada: (beta exato)"));
  print_line("");
  print_line(N_("          modo      beta          modo      beta"));

  // Two modes a row: 1 and 2, 3 and 4, ... 9 and 10, 15 and 20, then 30.
  // Past the first impossible mode every larger one is impossible too.
  struct Entry {
    double m;
    const char* label;
    bool right;  // right-hand column: the row ends after it
  };
  static constexpr Entry table[] = {
      {1, N_("         modo 1 :  "), false},  {2, N_("         modo 2 :  "), true},   {3, N_("         modo 3 :  "), false},
      {4, N_("         modo 4 :  "), true},   {5, N_("         modo 5 :  "), false},  {6, N_("         modo 6 :  "), true},
      {7, N_("         modo 7 :  "), false},  {8, N_("         modo 8 :  "), true},   {9, N_("         modo 9 :  "), false},
      {10, N_("         modo 10 : "), true},  {15, N_("         modo 15 : "), false}, {20, N_("         modo 20 : "), true},
      {30, N_("         modo 30 : "), false},
  };
  for (const Entry& e : table) {
    print(e.label);
    if (e.m * lambda >= 2 * d) {
      print_line(N_("impossivel"));
      break;
    }
    print(picture("##.##", mode_angle(e.m, lambda, d)));
    if (e.right) print_line();
  }

  const double max_possible = std::floor(2 * d / lambda - margin);
  const double max_real = std::floor(reflection.cos_c * 2 * d / lambda - margin);
  print(N_("         modo max possivel ="));
  print_line(num(max_possible));
  print_line("");

  color(14);
  if (max_real < 0 || lambda > 2 * d) {
    // Not even the axial ray fits: there is no angle to report.
    print(N_(" ---> CONCLUSAO: nenhum modo guiado se propaga"));
    return;
  }
  print(N_(" ---> CONCLUSAO: modo max real = "));
  print(num(max_real));
  print(N_("   beta = "));
  print(picture("##.##", mode_angle(max_real, lambda, d)));
  print(N_(" graus"));
  print(" < ");
  print(picture("##.##", reflection.beta_max));
  print(N_(" graus"));
}

void run_fibre_report() {
  show_explanation();
  wait_key();  // any key starts the first report
  for (;;) {
    clear_screen();
    color(10);
    locate(1, 1);
    print_line(title);
    color(15);
    print_line("");

    print(N_("   Indices de refracao :  nn = 1.5 "));
    const std::optional<double> nc = input_number_or_esc(N_("   e   nc = "), {.question = false, .stay = true});
    if (!nc || *nc < 1 || *nc >= 1.5) {  // out of range: back to the menu
      color(7);
      return;
    }
    print_report_geometry(*nc);

    color(15);
    const std::optional<double> lambda = ask_length(N_("   Com comprimento de onda = "), [](double v) {
      return v > 0 && std::isfinite(v);
    });
    if (!lambda) return;
    const std::optional<double> d = ask_length(N_("  e diametro = "), [&](double v) {
      return v > 0 && std::isfinite(2 * v / *lambda);
    });
    if (!d) return;
    print_line(N_(" micrometros"));
    print_line("");

    print_report_modes(*nc, *lambda, *d);

    // The report stays until a key: Esc leaves, any other starts the next one.
    if (wait_key() == keys::esc) return;
  }
}
