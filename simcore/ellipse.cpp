// SPDX-License-Identifier: GPL-3.0-or-later
// Circles and arcs, with aspect.
//
// The pixels of an ellipse are those of the midpoint method over one
// quarter, reflected into the other three. Its decision values are
// multiples of 1/4; up to radius 4096 every one of them stays well below
// 2^53, so the method's floating-point sums are exact and four times them,
// kept here in 64-bit integers, decide exactly as they would. Beyond that
// radius the floating-point form itself runs, roundings and all: either way
// the decisions are the floating-point method's. The radii are the real
// radius (scaled by the aspect) rounded half to even; a radius of 0 across
// or down gives a line or a single pixel.
//
// An arc holds the pixels whose parametric angle atan2(-dy / ry, dx / rx),
// in [0, 2 pi), lies between its limits with a tolerance of 1e-9
// (ArcRule::exact states the rule). The angle along a quarter is monotonic,
// so the pixels that pass a limit are found by bisection and only those
// few are told one by one; the runs between are in or out as a whole.
// The result is the rule's own, pixel for pixel, which
// tests/raster_reference_test.cpp checks against atan2 at every pixel. A
// negative limit also draws the radius to that end.
//
// Bounds: a centre or radius beyond 2^20 is clamped or refused before any
// integer is formed; an ellipse wholly off screen costs nothing, one wholly
// on screen is written without a bounds test per pixel.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "numeric.h"
#include "raster.h"

namespace simcore::raster {

namespace {

// The pixels of one quarter of the ellipse with the given integer radii
// (both above 0) by the midpoint method, handed to f(x, y) with x, y >= 0,
// from (0, ry) round to (rx, 0). The decision values are those of the
// method in floating point, d1 = b2 - a2 ry + a2 / 4 and so on; up to
// kExactRadius every one of them is a multiple of 1/4 well below 2^53, so
// the floating-point sums are exact and four times them are the integers
// used here. Beyond it the floating-point form is kept, roundings and all.
constexpr int64_t kExactRadius = 4096;

template <class F>
F quarter_points_exact(int64_t rx, int64_t ry, F f) {
  const int64_t a2 = rx * rx, b2 = ry * ry;
  int64_t x = 0, y = ry;
  int64_t bx = 0, ay = a2 * ry;  // b2 x and a2 y, kept as sums
  int64_t d1 = 4 * b2 - 4 * ay + a2;  // 4 d1
  while (bx < ay) {  // region 1: slope above -1
    f(x, y);
    ++x, bx += b2;
    if (d1 < 0) {
      d1 += 4 * (2 * bx + b2);  // 4 b2 (2x + 1)
    } else {
      --y, ay -= a2;
      d1 += 4 * (2 * bx + b2 - 2 * ay);  // 4 (b2 (2x + 1) - 2 a2 y)
    }
  }
  int64_t d2 = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;  // 4 d2
  while (y >= 0) {  // region 2
    f(x, y);
    --y, ay -= a2;
    if (d2 > 0) {
      d2 += 4 * (a2 - 2 * ay);  // 4 a2 (1 - 2y)
    } else {
      ++x, bx += b2;
      d2 += 4 * (2 * bx + a2 - 2 * ay);  // 4 (2 b2 x + a2 (1 - 2y))
    }
  }
  return f;
}

template <class F>
void quarter_points_real(int64_t rx, int64_t ry, F&& f) {
  const double a2 = double(rx) * rx, b2 = double(ry) * ry;
  int64_t x = 0, y = ry;
  double d1 = b2 - a2 * ry + 0.25 * a2;
  while (b2 * x < a2 * y) {
    f(x, y);
    ++x;
    if (d1 < 0) {
      d1 += b2 * (2 * x + 1);
    } else {
      --y;
      d1 += b2 * (2 * x + 1) - 2 * a2 * y;
    }
  }
  double d2 = b2 * (x + 0.5) * (x + 0.5) + a2 * (y - 1.0) * (y - 1.0) - a2 * b2;
  while (y >= 0) {
    f(x, y);
    --y;
    if (d2 > 0) {
      d2 += a2 * (1 - 2 * y);
    } else {
      ++x;
      d2 += b2 * 2 * x + a2 * (1 - 2 * y);
    }
  }
}

template <class F>
void quarter_points(int64_t rx, int64_t ry, F f) {
  if (rx <= kExactRadius && ry <= kExactRadius) quarter_points_exact(rx, ry, f);
  else quarter_points_real(rx, ry, f);
}

// Every pixel of the ellipse, handed to f(dx, dy) with dy growing downwards.
template <class F>
void ellipse_points(int64_t rx, int64_t ry, F f) {
  if (rx == 0 || ry == 0) {
    for (int64_t x = -rx; x <= rx; ++x) f(x, 0);
    for (int64_t y = -ry; y <= ry; ++y) if (y) f(0, y);
    return;
  }
  quarter_points(rx, ry, [&](int64_t x, int64_t y) {
    f(x, y);
    if (x) f(-x, y);
    if (y) f(x, -y);
    if (x && y) f(-x, -y);
  });
}

void radii(double r, double aspect, int64_t& rx, int64_t& ry) {
  double ax = r, ay = r;
  if (aspect < 1) ay = r * aspect; else if (aspect > 1) ax = r / aspect;
  rx = int64_t(round_even(std::fabs(ax)));
  ry = int64_t(round_even(std::fabs(ay)));
}

constexpr double kTwoPi = 6.283185307179586;

// Which pixels of an arc to draw. The rule: a pixel (dx, dy) belongs when
// its parametric angle t = atan2(-dy / ry, dx / rx), taken in [0, 2 pi),
// lies in [a0 - 1e-9, a1 + 1e-9] (or, when a0 > a1, outside the gap
// between). exact() states it so, with one atan2 a pixel.
//
// arc_quadrant() decides the same without atan2: within one quadrant the
// sign of the cross product of the pixel's direction with that of a limit b
// tells on which side of b the pixel lies (side_of, wx and wy below). When
// the product is too small to be sure of that sign, the pixel is near b,
// and exact() decides. Quadrants that no limit comes near are wholly in or
// out. The pixels are the same as with exact() alone; the test against a
// brute-force arc checks it over many radii, aspects and angles.
struct ArcRule {
  double a0, a1, b0, b1;  // the angles, and the limits with their tolerance
  double sx, sy;          // 1 / rx, 1 / ry as the rule computes them
  double rx, ry, tiny;
  bool wraps;
  // Per quadrant q (angles q pi/2 to (q+1) pi/2; q = 0 up and right, 1 up
  // and left, 2 down and left, 3 down and right): for each limit, +1 when
  // every pixel inside the quadrant lies beyond it, -1 when every one lies
  // before it, 0 when pixels must be told apart; then the cross-product
  // weights of x and y for the limits.
  int side_of[4][2];
  double wx[4][2], wy[4][2];

  bool exact(int64_t dx, int64_t dy) const {
    double t = std::atan2(-double(dy) * sy, double(dx) * sx);
    if (t < 0) t += kTwoPi;
    return a0 <= a1 ? (t >= a0 - 1e-9 && t <= a1 + 1e-9) : (t >= a0 - 1e-9 || t <= a1 + 1e-9);
  }

  bool decide(int s0, int s1) const { return wraps ? (s0 > 0 || s1 < 0) : (s0 > 0 && s1 < 0); }

  ArcRule(double a0_, double a1_, int64_t irx, int64_t iry)
      : a0(a0_), a1(a1_), b0(a0_ - 1e-9), b1(a1_ + 1e-9),
        sx(irx ? 1.0 / double(irx) : 1.0), sy(iry ? 1.0 / double(iry) : 1.0),
        rx(double(irx)), ry(double(iry)), wraps(!(a0_ <= a1_)) {
    // Products below `tiny` could have the wrong sign or stand for an angle
    // within about 1e-10 of the limit: far more than the error of the
    // computed t (about 1e-15), far less than the angle between two pixels.
    tiny = rx * ry * 1e-10 + 1e-6;
    const double quarter = kTwoPi / 4, margin = 1e-6;
    const double limit[2] = {b0, b1};
    const double cos_b[2] = {std::cos(b0), std::cos(b1)}, sin_b[2] = {std::sin(b0), std::sin(b1)};
    const int qx[4] = {1, -1, -1, 1}, qy[4] = {-1, -1, 1, 1};  // signs of dx, dy
    for (int q = 0; q < 4; ++q) {
      const double lo = q * quarter, hi = (q + 1) * quarter;
      for (int k = 0; k < 2; ++k) {
        const double b = limit[k];
        side_of[q][k] = b < lo - margin ? 1 : b > hi + margin ? -1 : 0;
        // Cross product of (cos b, sin b) with (dx / rx, -dy / ry), times rx ry.
        wx[q][k] = -sin_b[k] * ry * qx[q];
        wy[q][k] = -cos_b[k] * rx * qy[q];
      }
    }
  }
};

// Writes the four reflections of a first-quarter pixel around the centre,
// which with its radii lies wholly on screen; `same` until a pixel changes
// (after that there is no need to look). The plotters are passed and
// returned by value so that their state stays in registers.
struct Reflect4 {
  uint8_t* centre;
  int64_t w;
  uint8_t c;
  bool same = true;
  void operator()(int64_t x, int64_t y) {
    uint8_t* up = centre - y * w;
    uint8_t* down = centre + y * w;
    if (same && (up[x] != c || up[-x] != c || down[-x] != c || down[x] != c)) same = false;
    up[x] = c, up[-x] = c, down[-x] = c, down[x] = c;
  }
};

struct QuarterPixel {
  int16_t x, y;  // radii up to kExactRadius
};

// Sets in[q * to + i] to bit q when the reflection into quadrant q of the
// first quarter's pixel i (from <= i < to, none on an axis) belongs to the
// arc.
//
// Along the quarter the exact angle of the pixels falls in quadrants 0 and
// 2 and rises in 1 and 3, strictly, so a limit is passed at most once: when
// a pixel is surely past it, every later pixel is past it by more, and when
// one is surely before it, so is every earlier one. A bisection finds such a
// pixel on each side of the passage; only the few pixels between are told
// one by one (by the cross product, or by the rule itself where that is too
// near to tell).
void arc_quadrant(const ArcRule& rule, int q, const QuarterPixel* pts, size_t from, size_t to, uint8_t* in) {
  in += size_t(q) * to;
  const int64_t qx = q == 0 || q == 3 ? 1 : -1, qy = q < 2 ? -1 : 1;  // signs of dx, dy
  const int before = (q & 1) ? -1 : 1;  // side of a limit at the start of the quarter
  const uint8_t bit = uint8_t(1 << q);
  auto side = [&](int k, size_t i) {
    const double cross = rule.wx[q][k] * double(pts[i].x) + rule.wy[q][k] * double(pts[i].y);
    return cross > rule.tiny ? 1 : cross < -rule.tiny ? -1 : 0;
  };
  // For each limit: pixels up to last_before are before it, pixels from
  // first_past on past it, those between are to be told one by one.
  ptrdiff_t last_before[2], first_past[2];
  for (int k = 0; k < 2; ++k) {
    const int fixed = rule.side_of[q][k];
    if (fixed) {
      last_before[k] = fixed == before ? ptrdiff_t(to) : ptrdiff_t(from) - 1;
      first_past[k] = fixed == before ? ptrdiff_t(to) : ptrdiff_t(from);
      continue;
    }
    ptrdiff_t lo = ptrdiff_t(from) - 1, hi = ptrdiff_t(to);  // side(lo) before, side(hi) past, surely
    if (side(k, to - 1) == -before) {
      hi = ptrdiff_t(to) - 1;
      while (hi - lo > 1) {
        const ptrdiff_t mid = lo + (hi - lo) / 2;
        (side(k, size_t(mid)) == -before ? hi : lo) = mid;
      }
    }
    first_past[k] = hi;
    lo = ptrdiff_t(from) - 1;
    if (side(k, from) == before) {
      lo = ptrdiff_t(from);
      while (hi - lo > 1) {
        const ptrdiff_t mid = lo + (hi - lo) / 2;
        (side(k, size_t(mid)) == before ? lo : hi) = mid;
      }
    }
    last_before[k] = lo;
  }
  auto side_of = [&](int k, ptrdiff_t i) {
    return i <= last_before[k] ? before : i >= first_past[k] ? -before : 0;
  };
  // Runs between the points where a limit's side changes: whole runs in or
  // out, pixel by pixel where a side is open.
  ptrdiff_t cuts[6] = {ptrdiff_t(from), last_before[0] + 1, first_past[0], last_before[1] + 1, first_past[1],
                       ptrdiff_t(to)};
  for (ptrdiff_t& v : cuts) v = std::clamp(v, ptrdiff_t(from), ptrdiff_t(to));
  std::sort(cuts, cuts + 6);
  for (int r = 0; r < 5; ++r) {
    const ptrdiff_t a = cuts[r], b = cuts[r + 1];
    if (a >= b) continue;
    const int s0 = side_of(0, a), s1 = side_of(1, a);
    if (s0 && s1) {
      if (rule.decide(s0, s1)) std::memset(in + a, bit, size_t(b - a));
      continue;
    }
    for (ptrdiff_t i = a; i < b; ++i) {
      int t0 = side_of(0, i), t1 = side_of(1, i);
      if (!t0) t0 = side(0, size_t(i));
      if (!t1) t1 = side(1, size_t(i));
      if (t0 && t1 ? rule.decide(t0, t1) : rule.exact(qx * pts[i].x, qy * pts[i].y)) in[i] = bit;
    }
  }
}

// Writes the reflections that in[] marks (four rows of `to` bytes, one per
// quadrant), as Reflect4 does for a circle.
// Returns whether a pixel changed.
bool plot_arc(const QuarterPixel* pts, const uint8_t* in, size_t from, size_t to, uint8_t* centre, int64_t w,
              uint8_t c) {
  bool same = true;
  auto write = [&](uint8_t* p) {
    if (same && *p != c) same = false;
    *p = c;
  };
  for (size_t i = from; i < to; ++i) {
    const unsigned m = in[i] | in[i + to] | in[i + 2 * to] | in[i + 3 * to];
    if (!m) continue;
    uint8_t* up = centre - pts[i].y * w;
    uint8_t* down = centre + pts[i].y * w;
    const int64_t x = pts[i].x;
    if (m & 1) write(up + x);
    if (m & 2) write(up - x);
    if (m & 4) write(down - x);
    if (m & 8) write(down + x);
  }
  return !same;
}

}  // namespace

void draw_ellipse(double cx, double cy, double r, int c, double aspect, bool is_arc, double start,
                  double end) {
  if (std::isnan(cx) || std::isnan(cy) || std::isnan(r) || std::isnan(aspect) || r < 0) return;
  if (!(std::fabs(r) <= kFar) || !(aspect > 0)) return;
  int64_t rx, ry;
  radii(r, aspect, rx, ry);
  const int64_t x0 = coord(cx), y0 = coord(cy);
  if (rx > kFar || ry > kFar) return;
  Frame& f = g_frame;
  // Nothing to do when the whole ellipse lies off screen.
  if (x0 + rx < 0 || x0 - rx >= f.width || y0 + ry < 0 || y0 - ry >= f.height) return;
  const int ci = colour_index(c);
  double a0 = 0, a1 = 0;
  const bool line_start = start < 0, line_end = end < 0;
  if (is_arc) {
    a0 = std::fmod(std::fabs(start), kTwoPi), a1 = std::fmod(std::fabs(end), kTwoPi);
    if (std::fabs(start) >= kTwoPi && a0 == 0) a0 = 0;
    if (std::fabs(end) >= kTwoPi && a1 == 0) a1 = kTwoPi;
  }
  const bool small = rx > 0 && ry > 0 && rx <= kExactRadius && ry <= kExactRadius;
  if (!small) {
    // Lines, single pixels and huge ellipses: pixel by pixel.
    if (!is_arc) {
      ellipse_points(rx, ry, [&](int64_t dx, int64_t dy) { put(x0 + dx, y0 + dy, ci); });
    } else {
      const ArcRule rule(a0, a1, rx, ry);
      ellipse_points(rx, ry, [&](int64_t dx, int64_t dy) {
        if (rule.exact(dx, dy)) put(x0 + dx, y0 + dy, ci);
      });
    }
  } else {
    // The four reflections of each pixel of the first quarter, written
    // without a bounds test when the ellipse (x perhaps one beyond rx) is
    // wholly on screen.
    const bool inside = x0 - rx - 1 >= 0 && x0 + rx + 1 < f.width && y0 - ry >= 0 && y0 + ry < f.height;
    if (!is_arc) {
      // A pixel on an axis is written twice: no harm.
      uint8_t* centre = inside ? f.pixels.data() + size_t(y0) * f.width + size_t(x0) : nullptr;
      if (inside) {
        if (!quarter_points_exact(rx, ry, Reflect4{centre, f.width, uint8_t(ci)}).same) ++f.changes;
      } else {
        quarter_points_exact(rx, ry, [=](int64_t x, int64_t y) {
          put(x0 + x, y0 - y, ci), put(x0 - x, y0 - y, ci), put(x0 - x, y0 + y, ci), put(x0 + x, y0 + y, ci);
        });
      }
    } else {
      // The first quarter, from (0, ry) to (rx, 0): only its first and last
      // pixels are on an axis.
      static std::vector<QuarterPixel> pts;
      pts.resize(size_t(rx + ry + 2));  // each step raises x or lowers y
      struct Keep {
        QuarterPixel* at;
        void operator()(int64_t x, int64_t y) { *at++ = {int16_t(x), int16_t(y)}; }
      };
      pts.resize(size_t(quarter_points_exact(rx, ry, Keep{pts.data()}).at - pts.data()));
      const ArcRule rule(a0, a1, rx, ry);
      uint8_t* centre = inside ? f.pixels.data() + size_t(y0) * f.width + size_t(x0) : nullptr;
      bool changed = false;
      for (const auto& p : {pts.front(), pts.back()}) {
        const int64_t x = p.x, y = p.y;
        const int64_t four[4][2] = {{x, y}, {-x, y}, {x, -y}, {-x, -y}};
        for (int k = 0; k < 3; ++k) {
          if ((k == 1 && !x) || (k == 2 && !y) || !rule.exact(four[k][0], four[k][1])) continue;
          if (inside) {
            uint8_t& px = centre[four[k][1] * f.width + four[k][0]];
            changed |= px != uint8_t(ci);
            px = uint8_t(ci);
          } else {
            put(x0 + four[k][0], y0 + four[k][1], ci);
          }
        }
      }
      const size_t from = 1, to = pts.size() - 1;
      static std::vector<uint8_t> in;
      in.assign(4 * to, 0);
      for (int q = 0; q < 4; ++q) arc_quadrant(rule, q, pts.data(), from, to, in.data());
      if (inside) {
        changed |= plot_arc(pts.data(), in.data(), from, to, centre, f.width, uint8_t(ci));
      } else {
        const int64_t signs[4][2] = {{1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
        for (size_t i = from; i < to; ++i)
          for (int q = 0; q < 4; ++q)
            if (in[size_t(q) * to + i]) put(x0 + signs[q][0] * pts[i].x, y0 + signs[q][1] * pts[i].y, ci);
      }
      if (changed) ++f.changes;
    }
  }
  if (is_arc) {
    auto spoke = [&](double a) {
      real_line(double(x0), double(y0), double(x0) + double(rx) * std::cos(a),
                double(y0) - double(ry) * std::sin(a), c, solid);
    };
    if (line_start) spoke(a0);
    if (line_end) spoke(a1);
  }
}

}  // namespace simcore::raster
