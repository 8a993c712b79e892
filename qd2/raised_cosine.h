// SPDX-License-Identifier: GPL-3.0-or-later
// Raised-cosine low-pass filter: the impulse response and the drawing of
// the screen for one roll-off factor, shared by the simulation, its tests
// and its benchmark.
#pragma once

namespace raised_cosine {

// h(u) = sin(u)/u x cos(r u) / (1 - (2 r u / pi)^2), in single precision,
// with the value of pi of this model (3.14159). Where r u = pi / 2 the
// second factor is 0 / 0; it takes its limit pi / 4 there and close by.
float impulse_response(float roll_off, float u);

// Clears the screen and draws it all: time axis and ticks, the impulse
// response, the amplitude-response panel and the texts.
void draw(float roll_off);

}  // namespace raised_cosine
