// SPDX-License-Identifier: GPL-3.0-or-later
// Diffraction by a straight edge and the Cornu spiral.
//
// The wavefront is cut into narrow strips; each strip sends a small phasor
// to the observation point, shorter the more oblique and distant the strip,
// turned by the strip's path difference. Chained tip to tail, the phasors
// curl into the Cornu spiral, whose two arms wind into the limit points E
// (upper left) and its mirror image (lower right). The field behind an edge
// is the chord from E to the last phasor not hidden by the edge: moving the
// edge through the wavefront walks the chord's end along the spiral. On the
// left the edge hides the centre (shadow: the amplitude dies out smoothly),
// at the edge position it reaches half the free field, and on the right the
// chord's end circles the far limit point: the fringes of the lit zone, whose
// maxima and minima the drawing stops at.
//
// The plot of the amplitude shares the screen with the spiral: its base row
// y0 = 480 - yE, so the free-field level 2 x (240 - yE) / 1.42 above it lies
// on the row of E itself, and the edge position is column 320.
#include "cornu_spiral.h"

#include <cmath>
#include <string>

#include "qd3.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"
#include "simcore/numeric.h"

using namespace simcore;

namespace {

constexpr float element_length = 1;
constexpr float distance = 150;        // from the wavefront to the observation point
constexpr float strip_spacing = 0.13f;
constexpr float plot_compression = 3;  // elements per column of the amplitude plot
constexpr float pause_divisor = 14000;

// Where the two arms start: half a pixel either side of the centre.
constexpr cornu::Point lower_centre = {319.5f, 240};
constexpr cornu::Point upper_centre = {320.5f, 240};


// Waits for Enter (true) or Esc (false); other keys are ignored.
bool wait_enter_or_esc() {
  for (;;) {
    const std::string key = wait_key();
    if (key == keys::enter) return true;
    if (key == keys::esc) return false;
  }
}

}  // namespace

namespace cornu {

Point phasor(int k) {
  const float t = float(k) * strip_spacing / distance;  // tangent of the strip's obliquity
  const float c = 1 / std::sqrt(t * t + 1);             // its cosine
  // Obliquity factor (1 + cos)/2 and the fall of the field with the
  // distance, cos / distance, folded into one length (up to scale).
  const float length = (1 + c) * element_length * c * c;
  // The strip's extra path, distance / cos - distance, as a phase.
  const float phi = distance / c - distance;
  return {cos_single(phi) * length, sin_single(phi) * length};
}

Point walk(Point from, int n, int sign) {
  Point p = from;
  for (int k = 1; k <= n; ++k) {
    const Point s = phasor(k);
    if (sign > 0) {
      p.x = p.x + s.x;
      p.y = p.y + s.y;
    } else {
      p.x = p.x - s.x;
      p.y = p.y - s.y;
    }
  }
  return p;
}

Point limit_point() { return walk(lower_centre, limit_elements, -1); }

float amplitude(Point p, Point e) {
  const float dx = p.x - e.x, dy = p.y - e.y;
  return std::sqrt(dx * dx + dy * dy) / amplitude_scale;
}

float draw_step(int k, Point& p, Point e, float y0, int side) {
  const Point s = phasor(k);
  const Point next = {p.x + s.x, p.y + s.y};
  line(p.x, p.y, next.x, next.y, 14);
  p = next;
  const float d = amplitude(p, e);
  const float column = side < 0 ? 320 - float(k) / plot_compression : 320 + float(k) / plot_compression;
  pset(column, y0 - d, 10);
  return d;
}

void draw_frame(Point e) {
  clear_screen();
  const float y0 = 480 - e.y;
  line(320, e.y, 640, e.y, 7);  // the free-field amplitude
  line(0, y0, 320, y0, 7);      // the base of the plot
  line(320, e.y, 320, y0, 7);   // the edge position
  circle(e.x, e.y, 1, 15);
}

}  // namespace cornu

void run_cornu_spiral() {
  screen_mode(ScreenMode::graphics_640x480);
  // The amplitude at the previous step of the lit zone, compared to find
  // the turning points of the fringes; a restart of the drawing keeps it.
  float d_prev = 1;
  const cornu::Point e = cornu::limit_point();
  const float y0 = 480 - e.y;

  for (;;) {
    cornu::draw_frame(e);

    // The shadow side: the edge comes from far in the shadow towards the
    // centre, the chord's end runs from near E along the upper arm back to
    // the centre. Each phasor waits for the next frame, so the spiral grows
    // at 60 phasors a second, slow enough to watch it uncurl.
    cornu::Point p = cornu::walk(lower_centre, cornu::arm_elements, -1);
    for (int k = cornu::arm_elements; k >= 1; --k) {
      cornu::draw_step(k, p, e, y0, -1);
      wait_frame();
      if (inkey() == keys::esc) return;
    }

    // The lit side: the chord's end runs out along the lower arm. The
    // keyboard is read only at the pauses: where the amplitude hardly
    // changes from one step to the next, a maximum or minimum of the
    // fringes.
    p = upper_centre;
    for (int k = 1; k <= cornu::arm_elements; ++k) {
      float d = cornu::draw_step(k, p, e, y0, +1);
      wait_frame();
      if (std::fabs(d - d_prev) < float(k) / pause_divisor) {
        color(7);
        locate(29, 8);
        print(N_("Enter para continuar."));
        if (!wait_enter_or_esc()) return;
        // Compared with 1, the next step cannot pause again.
        d = 1;
        color(7);
        locate(29, 8);
        print("                     ");
      }
      d_prev = d;
    }

    locate(29, 8);
    print(N_("Enter para reiniciar."));
    locate(30, 8);
    print(N_("Esc para sair."));
    if (!wait_enter_or_esc()) return;
  }
}
