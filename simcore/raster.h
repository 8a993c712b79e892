// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the display: what its sources share, and nothing a simulation may
// use (display.h is the interface). display.cpp owns the frame and the
// public calls; the rasterisers live in files named for what they draw:
//   raster_line.cpp  lines with style patterns, far clipping
//   ellipse.cpp      circles and arcs with aspect
//   flood_fill.cpp   the two flood fills
//   text_rows.cpp    text cells, rows drawn late, scrolling, the caret
// Each opens with what it guarantees. All of them draw straight into
// `g_frame` and make its change count grow when they alter a pixel (the
// count is only ever compared for equality).
#pragma once
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "display.h"
#include "numeric.h"

namespace simcore::raster {

// The screen (display.cpp). The public calls bring it up to date
// (screen_unfinished(), then drawing() or painting()) before a rasteriser
// runs on it.
extern Frame g_frame;

// Coordinates are clipped in floating point to this square before they are
// rounded; lines that reach beyond it are rasterised only where they could
// be on screen, so integer arithmetic never overflows.
constexpr double kFar = 1048576.0;  // 2^20

inline int colour_index(int c) { return g_frame.colours() == 256 ? (c & 255) : (c & 15); }

// One pixel, clipped; counts a change only when it alters the pixel.
inline void put(int64_t x, int64_t y, int c) {
  if (x < 0 || y < 0 || x >= g_frame.width || y >= g_frame.height) return;
  uint8_t& p = g_frame.pixels[size_t(y) * g_frame.width + size_t(x)];
  if (p != c) {
    p = uint8_t(c);
    ++g_frame.changes;
  }
}

// A real coordinate as a pixel: clamped to the far square, rounded half to
// even; NaN becomes a point far off screen.
inline int64_t coord(double v) {
  if (std::isnan(v)) return INT32_MIN;
  return int64_t(round_even(std::clamp(v, -kFar, kFar)));
}

// Eight pixels of one colour index, one per byte.
inline uint64_t bytes8(int c) { return uint64_t(uint8_t(c)) * 0x0101010101010101u; }
inline uint64_t load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline void store8(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }

// The first pixel not of colour c in [p, end), or end; eight at a time.
inline const uint8_t* find_other(const uint8_t* p, const uint8_t* end, uint8_t c) {
  if constexpr (std::endian::native == std::endian::little) {
    const uint64_t cc = bytes8(c);
    for (; end - p >= 8; p += 8)
      if (const uint64_t v = load8(p) ^ cc) return p + (std::countr_zero(v) >> 3);
  }
  while (p < end && *p == c) ++p;
  return p;
}

// ---- raster_line.cpp ------------------------------------------------------
// Integer line from (x1,y1) to (x2,y2), first point first; the style bit of
// pixel i along the line is bit 15 - ((phase + i) mod 16). Returns the
// number of pixels the line has (so a box's next side can run on).
int64_t raster_line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int c, uint16_t style, int64_t phase);
// A line between real points, any distance away (infinite and NaN ends too).
void real_line(double x1, double y1, double x2, double y2, int c, uint16_t style);

// ---- ellipse.cpp ----------------------------------------------------------
// A circle (is_arc false) or an arc from start to end, centre (cx, cy).
void draw_ellipse(double cx, double cy, double r, int c, double aspect, bool is_arc, double start, double end);

// ---- flood_fill.cpp -------------------------------------------------------
// Fills from the seed (sx, sy), on screen, with colour index fc, bounded by
// colour index bc (by fc itself when they are equal).
void fill_region(int sx, int sy, uint8_t fc, uint8_t bc);

// ---- text_rows.cpp --------------------------------------------------------
// After a mode change or a clear: every row empty, lazy and drawn.
void reset_rows();
// Brings the pixels and the text grid up to date.
void finish();
// Before drawing pixels other than text cells on rows first..last (from 0).
void painting(int first, int last);

}  // namespace simcore::raster
