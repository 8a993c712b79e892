// SPDX-License-Identifier: GPL-3.0-or-later
// A step-index fibre in longitudinal section, as the numerical-aperture and
// the fibre-modes screens draw it: the figures that follow from the two
// refractive indices, the dashed axis and the outline of the fibre.
//
// The core index nn is fixed at 1.5; the cladding index nc moves between
// 1.12 and 1.499. The figures: the relative index difference delta, the
// critical angle (its sine nc / nn, from the normal), the numerical aperture
// NA = sqrt(nn^2 - nc^2) and the acceptance angle arcsin NA, the widest
// angle to the axis at which a ray from the air is still guided.
//
// Screen geometry: fibre axis at y = 240, cladding 160 pixels either side of
// it, every fibre line running from the entrance face to x = 639.
#pragma once

namespace step_index {

inline constexpr double nn = 1.5;  // core index, fixed

// Limits and steps of nc: single-precision constants widened to double.
inline constexpr double nc_min = double(1.12f);
inline constexpr double nc_max = double(1.499f);
inline constexpr double nc_step = double(0.01f);
inline constexpr double nc_fine_step = double(0.001f);

inline constexpr double axis_y = 240;
inline constexpr double end_x = 639;

// nc brought back within its limits.
double clamp_nc(double nc);

struct Figures {
  double delta;       // 2 (nn - nc) / (nn + nc)
  double sin_c;       // sine of the critical angle, from the normal: nc / nn
  float na;           // numerical aperture, held in single precision
  double acceptance;  // acceptance angle, degrees
};
Figures figures(double nc);

// How far above (and below) the axis, at x = 0, a ray from the centre of the
// entrance face at face_x ends when the sine of its angle to the axis is s.
double air_offset(double face_x, double s);

// Dashed axis in colour 7: 2-pixel dashes every 7 pixels.
void draw_axis();
// Outline in colour 11, ten lines drawn last over the rays: double lines for
// the entrance face at face_x, the cladding edges and the core edges at
// core_half pixels from the axis.
void draw_outline(double face_x, double core_half);

}  // namespace step_index
