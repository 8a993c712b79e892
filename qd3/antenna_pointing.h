// SPDX-License-Identifier: GPL-3.0-or-later
// Antenna pointing for geostationary satellites: the pointing geometry and
// the passes of the screen, shared by the simulation, its tests and its
// benchmark.
//
// Longitudes and the magnetic declination are positive towards the west,
// latitudes towards the north, all in degrees.
#pragma once
#include <cstdint>

struct PointingSite {
  float antenna_longitude;
  float antenna_latitude;
  float declination;  // of the magnetic north
  float satellite_longitude;
};

// The values a visit starts from (the satellite table's index is not one of
// them: it keeps its value from visit to visit).
inline constexpr PointingSite pointing_entry = {44.5f, -19.5f, 19, 70};

struct PointingAngles {
  float cg;            // cosine of the arc between the antenna and the sub-satellite point
  bool visible;        // the satellite stands above the horizon
  float elevation;     // degrees; -1 below the horizon
  float azimuth;       // degrees clockwise from true north; -1 where undefined
  float polarisation;  // tilt of the polarisation plane, degrees (visible satellites only)
  float distance;      // slant distance, km (visible satellites only)
};

PointingAngles pointing_angles(const PointingSite& site);

// The screen after the help screen: titles, the compass letters and the five
// parameter boxes; the antenna longitude is selected.
void draw_pointing_screen();

// One pass: limits, the satellite's choice from the table, the parameters,
// the compass rose and the elevation quarter-circle with the new figures.
void pointing_pass(PointingSite& site);
