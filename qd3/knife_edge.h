// SPDX-License-Identifier: GPL-3.0-or-later
// Free-space propagation and knife-edge obstacle: the link's figures and the
// pass of the screen, shared by the simulation, its tests and its benchmark.
#pragma once

struct KnifeEdge {
  float frequency;  // F, MHz
  float distance;   // D, km
  float d1;         // obstacle's distance from the transmitter, km
  float height;     // h, m, of the obstacle's edge above the direct path (negative: below it)
};

// The link a visit starts from: the slant distance of the last visible
// satellite, or 1 km before there is one.
KnifeEdge knife_edge_entry();

struct KnifeEdgeFigures {
  float wavelength;  // m
  float r_max;       // radius of the first Fresnel ellipsoid at mid-path, m
  float loss;        // Ao, free-space attenuation, dB
  float d2;          // obstacle's distance from the receiver, km
  float r;           // radius of the first Fresnel ellipsoid at the obstacle, m
  float nu;          // Fresnel-Kirchhoff parameter (the previous one when r = 0)
  float obstacle;    // Am, attenuation of the obstacle, dB
};

KnifeEdgeFigures knife_edge_figures(const KnifeEdge& link, float previous_nu);

// Attenuation of a knife edge, dB, for the Fresnel-Kirchhoff parameter nu,
// within +/- 0.3 dB of the diffraction integral.
float obstacle_attenuation(float nu);

// One pass of the screen: limits, figures, the first Fresnel zone and the
// obstacle; hands the free-space attenuation on in free_space_loss.
void knife_edge_pass(KnifeEdge& link);
