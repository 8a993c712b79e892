// SPDX-License-Identifier: GPL-3.0-or-later
// Lines, solid or with a 16-bit style pattern.
//
// The pixels: a line of n = max(|dx|, |dy|) steps has n + 1 pixels, pixel i
// being i steps along the major axis from the first point and i |minor| /
// |major| steps along the minor one, rounded half up (the textbook line;
// tests/raster_reference_test.cpp states it by brute force). The quotient is
// carried from step to step with its remainder, so there is no division per
// pixel, and the result is the same as dividing afresh.
//
// Any distance: a real end beyond the square |x|, |y| <= 2^20 is first
// clipped to it in floating point (an infinite end counts as one 10^15
// pixels away, a NaN end draws nothing). Inside that square every product
// the stepping forms stays below 2^44, so the 64-bit arithmetic cannot
// overflow. Only the steps whose major coordinate is on screen are visited,
// so a line costs what its visible part costs, however long it is.
//
// The pattern: bit 15 first from the end with the smaller x (a vertical
// line: its first point). A line clipped far away keeps its phase, the
// steps cut off being counted, so the dashes do not move with the clipping.
// A line with both ends on screen is drawn without a test per pixel.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "numeric.h"
#include "raster.h"

namespace simcore::raster {

namespace {

// Steps lo to hi of a line: pixel i lies i steps along the major axis from
// m0 and floor((2 i minor + major) / (2 major)) along the minor one from n0
// (i minor / major rounded half up); that quotient is carried from step to
// step with its remainder. Clipped: the minor coordinate may leave the
// screen, so each pixel is tested.
template <bool Styled, bool Clipped>
void raster_steps(int64_t m0, int64_t n0, int s, int sm, int64_t amaj, int64_t amin, bool xmajor, int64_t lo,
                  int64_t hi, int c, uint16_t style, int64_t phase) {
  Frame& f = g_frame;
  const int64_t w = f.width;
  const int64_t den = 2 * amaj, inc = 2 * amin;
  int64_t off = 0, rem = 0;
  if (amaj != 0) {
    const int64_t num = 2 * lo * amin + amaj;
    off = num / den;
    rem = num % den;
  }
  int64_t minor = n0 + sm * off;
  const uint64_t minor_lim = uint64_t(xmajor ? f.height : f.width);
  const int64_t major_step = xmajor ? s : s * w, minor_step = xmajor ? sm * w : sm;
  int64_t at = xmajor ? minor * w + (m0 + s * lo) : (m0 + s * lo) * w + minor;
  uint8_t* px = f.pixels.data();
  const uint8_t c8 = uint8_t(c);
  bool same = true;  // no pixel changed yet; after the first, no need to look
  for (int64_t i = lo; i <= hi; ++i) {
    if ((!Styled || (style & (0x8000u >> ((phase + i) & 15)))) && (!Clipped || uint64_t(minor) < minor_lim)) {
      if (same && px[at] != c8) same = false;
      px[at] = c8;
    }
    at += major_step;
    rem += inc;
    if (rem >= den) {
      rem -= den;
      at += minor_step;
      if (Clipped) minor += sm;
    }
  }
  if (!same) ++f.changes;
}

}  // namespace

// Integer line from (x1,y1) to (x2,y2), first point first; the style bit of
// pixel i along the line is bit 15 - ((phase + i) mod 16). Returns the
// number of pixels the line has (so a box's next side can run on).
int64_t raster_line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int c, uint16_t style,
                    int64_t phase) {
  const int64_t dx = x2 - x1, dy = y2 - y1;
  const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  const int64_t steps = std::max(adx, ady);
  const bool xmajor = adx >= ady;
  // Only the steps whose major coordinate is on screen can show a pixel.
  const int64_t m0 = xmajor ? x1 : y1;
  const int s = xmajor ? sx : sy;
  const int64_t lim = (xmajor ? g_frame.width : g_frame.height) - 1;
  int64_t lo = 0, hi = steps;
  if (s > 0) {
    lo = std::max<int64_t>(lo, -m0);
    hi = std::min<int64_t>(hi, lim - m0);
  } else {
    lo = std::max<int64_t>(lo, m0 - lim);
    hi = std::min<int64_t>(hi, m0);
  }
  if (lo > hi) return steps + 1;
  const int64_t amaj = xmajor ? adx : ady, amin = xmajor ? ady : adx;
  const int64_t n0 = xmajor ? y1 : x1;
  const int sm = xmajor ? sy : sx;
  // The minor coordinate runs from one end's to the other's: when both are
  // on screen, so is every pixel of the steps kept.
  const int64_t n_lim = (xmajor ? g_frame.height : g_frame.width) - 1, n1 = xmajor ? y2 : x2;
  const bool clipped = n0 < 0 || n0 > n_lim || n1 < 0 || n1 > n_lim;
  using Steps = void (*)(int64_t, int64_t, int, int, int64_t, int64_t, bool, int64_t, int64_t, int, uint16_t, int64_t);
  static constexpr Steps kinds[4] = {raster_steps<false, false>, raster_steps<false, true>, raster_steps<true, false>,
                                     raster_steps<true, true>};
  kinds[(style != solid) * 2 + clipped](m0, n0, s, sm, amaj, amin, xmajor, lo, hi, c, style, phase);
  return steps + 1;
}

namespace {

// Liang-Barsky clip of a real segment to the square |x|, |y| <= kFar.
// Returns false when nothing is left; t0 is where the kept part starts.
bool clip_far(double& x1, double& y1, double& x2, double& y2, double& t0) {
  const double dx = x2 - x1, dy = y2 - y1;
  double ta = 0, tb = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 + kFar, kFar - x1, y1 + kFar, kFar - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) ta = std::max(ta, t); else tb = std::min(tb, t);
  }
  if (ta > tb) return false;
  const double ax = x1 + ta * dx, ay = y1 + ta * dy, bx = x1 + tb * dx, by = y1 + tb * dy;
  x1 = ax; y1 = ay; x2 = bx; y2 = by;
  t0 = ta;
  return true;
}

}  // namespace

void real_line(double x1, double y1, double x2, double y2, int c, uint16_t style) {
  if (std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2)) return;
  // An infinite end is taken as a far one, 10^15 pixels off, so that the
  // clipping below computes with finite numbers (infinity minus infinity
  // would be NaN) and still resolves the screen's square.
  for (double* v : {&x1, &y1, &x2, &y2})
    if (std::isinf(*v)) *v = std::copysign(1e15, *v);
  // The pattern starts at the end with the smaller x; a vertical line at its first point.
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  double phase = 0;
  const bool near = std::fabs(x1) <= kFar && std::fabs(x2) <= kFar && std::fabs(y1) <= kFar &&
                    std::fabs(y2) <= kFar;
  if (!near) {
    const double steps = std::max(std::fabs(x2 - x1), std::fabs(y2 - y1));
    double t0 = 0;
    if (!clip_far(x1, y1, x2, y2, t0)) return;
    phase = std::fmod(std::nearbyint(t0 * steps), 16.0);
    if (!(phase >= 0)) phase = 0;
  }
  raster_line(int64_t(round_even(x1)), int64_t(round_even(y1)), int64_t(round_even(x2)),
              int64_t(round_even(y2)), colour_index(c), style, int64_t(phase));
}

}  // namespace simcore::raster
