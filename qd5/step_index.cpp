// SPDX-License-Identifier: GPL-3.0-or-later
#include "step_index.h"

#include <cmath>

#include "simcore/display.h"
#include "simcore/numeric.h"

using namespace simcore;

namespace step_index {

double clamp_nc(double nc) {
  if (nc < nc_min) nc = nc_min;
  if (nc > nc_max) nc = nc_max;
  return nc;
}

Figures figures(double nc) {
  const double pi = 4 * std::atan(1.0);
  Figures f;
  // The index difference relative to the mean of both indices: nn = 1.5 and nc = 1.33 would give
  // 0.34 / 2.83, about 0.120.
  f.delta = 2 * (nn - nc) / (nn + nc);
  f.sin_c = nc / nn;
  f.na = single(std::sqrt(nn * nn - nc * nc));
  // arcsin NA written as an arctangent; the limits of nc keep NA below 1.
  f.acceptance = std::atan(double(f.na) / std::sqrt(1 - double(f.na) * double(f.na))) * 180 / pi;
  return f;
}

// With s the sine of the ray's angle to the axis, s / sqrt(1 - s * s) is its tangent: face_x = 250
// and s = 0.6 give 187.5. The size of s must stay below 1.
double air_offset(double face_x, double s) { return face_x * s / std::sqrt(1 - s * s); }

void draw_axis() {
  for (int x = 1; x <= 639; x += 7) {
    pset(x - 1, axis_y, 7);
    pset(x, axis_y, 7);
  }
}

// Each edge is two pixels thick, and the second core line lies outside the core: 169 and 311 for r
// = 70.
void draw_outline(double face_x, double r) {
  line(face_x, 80, face_x, 400, 11);
  line(face_x, 240 - r, 639, 240 - r, 11);
  line(face_x, 80, 639, 80, 11);
  line(face_x, 400, 639, 400, 11);
  line(face_x, 240 + r, 639, 240 + r, 11);
  line(face_x + 1, 80, face_x + 1, 400, 11);
  line(face_x, 239 - r, 639, 239 - r, 11);
  line(face_x, 79, 639, 79, 11);
  line(face_x, 401, 639, 401, 11);
  line(face_x, 241 + r, 639, 241 + r, 11);
}

}  // namespace step_index
