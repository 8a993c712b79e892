// SPDX-License-Identifier: GPL-3.0-or-later
// Geometric and wave aspects of a step-index fibre: the printed parts of one
// report, shared by the simulation, its tests and its benchmark.
#pragma once

// Continues the row of the typed nc with delta, then prints the condition of
// total reflection: the smallest angle alfa to the normal and the largest
// angle beta to the axis (1 <= nc < 1.5).
void print_report_geometry(double nc);

// The table of the propagation angles of the listed mode numbers, the
// highest mode the geometry allows and the highest mode that is also
// totally reflected (lambda and d positive).
void print_report_modes(double nc, double lambda, double d);
