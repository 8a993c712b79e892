// SPDX-License-Identifier: GPL-3.0-or-later
// Snell-Descartes refraction law: the values of one visit, the rays of the
// last drawing and the redraw of the screen, shared by the simulation, its
// tests and its benchmark.
#pragma once

struct SnellLaw {
  float nc;    // index of the upper medium
  float alfa;  // angle of incidence to the normal, degrees
};

// The values a visit starts from.
inline constexpr SnellLaw snell_law_entry = {1.4f, 45.0f};

// The two rays of a drawing: sine and cosine of the incident and of the
// second ray's angle to the normal, and +1 when the second ray is refracted
// into the upper medium, -1 when it is reflected back.
struct SnellRays {
  float sin_a, cos_a, sin_b, cos_b, sign;
};

// The rays of the last drawing, which the next one erases. Program-wide:
// all 0 when the program starts, kept when the simulation is left.
extern SnellRays snell_previous;

// Clamps alfa and nc, erases the previous rays and arcs, draws the new ones
// and prints the law with its figures. The screen is not cleared.
void draw_snell_law(SnellLaw& snell);
