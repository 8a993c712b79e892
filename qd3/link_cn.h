// SPDX-License-Identifier: GPL-3.0-or-later
// Carrier-to-noise ratio of the satellite-earth link: the downlink budget and
// the pass of the screen, shared by the simulation, its tests and its
// benchmark.
#pragma once

struct LinkBudget {
  float t_lnb;        // LNB equivalent noise temperature, K
  float t_antenna;    // antenna noise temperature, K
  float bandwidth;    // receiver bandwidth, MHz
  float gain;         // receiving antenna gain, dBi
  float attenuation;  // total propagation attenuation, dB
  float eirp;         // the satellite's EIRP, dBW
};

// The budget a start begins with: the last gain of the parabolic antenna and
// the last free-space attenuation of the knife edge where they are above 0,
// else 40 dBi and 200 dB.
LinkBudget link_budget_entry();

struct LinkFigures {
  float noise_figure;  // of the LNB, dB
  float t_system;      // K
  float noise;         // system noise level, dBm
  float carrier;       // received carrier level, dBm
  float merit;         // G/T, dB/K
  float cn;            // C/N, dB
};

LinkFigures link_figures(const LinkBudget& link);

// The fixed part of the screen: titles, boxes and the key to the figures;
// T lnb is selected.
void draw_link_screen();

// One pass: limits, the parameters and the figures.
void link_pass(LinkBudget& link);
