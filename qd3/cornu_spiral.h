// SPDX-License-Identifier: GPL-3.0-or-later
// Diffraction and the Cornu spiral: the phasor of each strip of the
// wavefront, the spiral's limit point and one drawing step, shared by
// run_cornu_spiral, its tests and its benchmark.
#pragma once

namespace cornu {

struct Point {
  float x = 0, y = 0;  // screen coordinates, y downwards
};

inline constexpr int arm_elements = 900;    // phasors drawn on each side of the centre
inline constexpr int limit_elements = 5000;  // phasors summed for the limit point
inline constexpr float amplitude_scale = 1.42f;

// The step of element k (k = 1, 2, ...): its length falls with the obliquity
// and the distance of the strip, its angle is the strip's path difference.
Point phasor(int k);

// Starting at `from`, the steps of elements 1 to n added (sign +1) or
// subtracted (sign -1).
Point walk(Point from, int n, int sign);

// The upper-left limit point E of the spiral: the centre (319.5, 240) minus
// the steps of elements 1 to 5000.
Point limit_point();

// Amplitude behind the edge in pixels: the distance from E to the point,
// scaled so that the free field (E to the other limit point) spans about
// 332 pixels.
float amplitude(Point p, Point e);

// One drawing step: adds the step of element k to the point, draws it in
// yellow and plots the amplitude in green at column 320 + side x k / 3 of
// the plot whose base row is y0 (side -1: the shadow, +1: the lit zone).
// Returns the amplitude.
float draw_step(int k, Point& p, Point e, float y0, int side);

// The axes of the amplitude plot and the limit point, on a cleared screen.
void draw_frame(Point e);

}  // namespace cornu
