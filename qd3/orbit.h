// SPDX-License-Identifier: GPL-3.0-or-later
// Satellite orbit in its plane: the figures of the Kepler ellipse, the
// position of the satellite at each time step, and the drawings of the
// simulation, shared by run_orbit, its tests and its benchmark.
#pragma once
#include <string>

// Figures of an orbit of eccentricity e and perigee height hp, all in single
// precision (the period's cube and quotient excepted).
struct OrbitFigures {
  float rp = 0;            // perigee radius, km
  float a = 0;             // semi-major axis, km
  float c = 0;             // centre-to-focus distance, km
  float b = 0;             // semi-minor axis, km
  float ra = 0;            // apogee radius, km
  float ha = 0;            // apogee height, km
  float p = 0;             // semi-latus rectum, km
  float k = 0;             // sqrt((1 - e) / (1 + e)), links eccentric and true anomaly
  float s = 0;             // km per pixel: the ellipse fits 620 x 450 pixels
  float period = 0;        // T, s
  float hours = 0, minutes = 0, seconds = 0;  // T split for printing
  float step_hours = 0;    // time of one of the n steps, h
  float xf = 0;            // column of the focus, where the Earth sits
  float earth_radius = 0;  // Earth radius in pixels
};

// Where the animation stands: the satellite's last position and the speed
// extremes since the last recompute.
struct OrbitTrack {
  float x_prev = 0, y_prev = 0;    // km, x towards the perigee
  float px_prev = 0, py_prev = 0;  // pixels relative to the focus
  float v_max = 0, v_min = 41000;  // km/h
};

OrbitFigures orbit_figures(float ecc, float h_perigee, float intervals);

// True anomaly at a mean anomaly, from Kepler's equation M = E - e sin E
// solved by six Newton steps.
float true_anomaly(float mean_anomaly, float ecc, float k);

// The help screen with its labelled ellipse and the list of keys.
void draw_orbit_help();

// The orbit screen after a recompute: the Earth at its focus and the figures.
// Returns the animation's starting point, the satellite at the perigee.
OrbitTrack draw_orbit_screen(const OrbitFigures& f, float ecc, float h_perigee, float intervals,
                             const std::string& orbit_name);

// Time step j of n: moves the satellite, leaves the old position in the red
// trail and prints the step speed (and the perigee and apogee speeds).
void orbit_step(int j, float ecc, float intervals, const OrbitFigures& f, OrbitTrack& track);
