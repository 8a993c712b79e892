// SPDX-License-Identifier: GPL-3.0-or-later
// The display's frame, its screen modes and palettes, and the public drawing
// calls. A call rounds and clips its coordinates, brings the frame up to
// date for what it draws, and hands the pixels to the rasteriser of its
// kind (raster.h lists them: lines, ellipses, flood fill, text rows).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "display.h"
#include "numeric.h"
#include "raster.h"
#include "utf8.h"

namespace simcore {

namespace raster {
Frame g_frame;
}  // namespace raster

using namespace raster;

namespace {

Point g_last;
int g_text_colour = 7;  // kept in step with the console's colour for pset()

constexpr uint32_t lv(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

constexpr std::array<uint32_t, 16> kStandard16 = {
    lv(0, 0, 0),    lv(0, 0, 42),   lv(0, 42, 0),   lv(0, 42, 42),  lv(42, 0, 0),   lv(42, 0, 42),
    lv(42, 21, 0),  lv(42, 42, 42), lv(21, 21, 21), lv(21, 21, 63), lv(21, 63, 21), lv(21, 63, 63),
    lv(63, 21, 21), lv(63, 21, 63), lv(63, 63, 21), lv(63, 63, 63)};

// The default palette of the 256-colour mode: the 16 standard colours, 16
// greys, then 24 hues at three saturations for three intensities, then black.
std::array<uint32_t, 256> default_palette_256() {
  std::array<uint32_t, 256> p{};
  for (int i = 0; i < 16; ++i) p[i] = kStandard16[i];
  const int greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i) p[16 + i] = lv(greys[i], greys[i], greys[i]);
  const int levels[9][5] = {{0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
                            {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
                            {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
  int k = 32;
  for (auto& l : levels) {
    // Around the colour wheel from blue through magenta, red, yellow, green, cyan.
    const int lo = l[0], hi = l[4];
    for (int s = 0; s < 4; ++s) p[k++] = lv(l[s], lo, hi);      // blue -> magenta
    for (int s = 0; s < 4; ++s) p[k++] = lv(hi, lo, l[4 - s]);  // magenta -> red
    for (int s = 0; s < 4; ++s) p[k++] = lv(hi, l[s], lo);      // red -> yellow
    for (int s = 0; s < 4; ++s) p[k++] = lv(l[4 - s], hi, lo);  // yellow -> green
    for (int s = 0; s < 4; ++s) p[k++] = lv(lo, hi, l[s]);      // green -> cyan
    for (int s = 0; s < 4; ++s) p[k++] = lv(lo, l[4 - s], hi);  // cyan -> blue
  }
  return p;  // 248..255 stay black
}

// The frame, ready for a drawing call that may touch any pixel.
Frame& drawing() {
  Frame& f = screen_unfinished();
  painting(0, f.rows - 1);
  return f;
}

}  // namespace

std::array<uint8_t, 3> Frame::rgb(int index) const {
  const uint32_t v = palette[size_t(index) & 255];
  auto eight = [](uint32_t six) { return uint8_t((2 * six * 255 + 63) / 126); };
  return {eight(v & 63), eight(v >> 8 & 63), eight(v >> 16 & 63)};
}

std::string Frame::text_dump() const {
  std::string out;
  for (int r = 0; r < rows; ++r) {
    std::string row;
    size_t keep = 0;
    for (int c = 0; c < cols; ++c) {
      uint32_t u = text[size_t(r) * cols + c];
      if (u == 0) u = ' ';
      utf8_append(row, u);
      if (u != ' ') keep = row.size();
    }
    row.resize(keep);
    out += row;
    out += '\n';
  }
  return out;
}

Frame& screen_unfinished() {
  if (g_frame.pixels.empty()) screen_mode(ScreenMode::graphics_640x480);
  return g_frame;
}

Frame& screen() {
  Frame& f = screen_unfinished();
  finish();
  return f;
}

void screen_mode(ScreenMode mode) {
  Frame& f = g_frame;
  f.mode = mode;
  switch (mode) {
    case ScreenMode::graphics_640x480: f.width = 640, f.height = 480, f.cols = 80, f.rows = 30, f.cell_height = 16; break;
    case ScreenMode::graphics_320x200:
    case ScreenMode::graphics_320x200_256: f.width = 320, f.height = 200, f.cols = 40, f.rows = 25, f.cell_height = 8; break;
    case ScreenMode::text_80x25: f.width = 640, f.height = 400, f.cols = 80, f.rows = 25, f.cell_height = 16; break;
  }
  if (mode == ScreenMode::graphics_320x200_256) {
    f.palette = default_palette_256();
  } else {
    f.palette.fill(0);
    for (int i = 0; i < 16; ++i) f.palette[i] = kStandard16[i];
  }
  f.pixels.assign(size_t(f.width) * f.height, 0);
  f.text.assign(size_t(f.rows) * f.cols, 0);
  ++f.changes;
  reset_rows();
  g_last = {double(f.width / 2), double(f.height / 2)};
  console_home();
}

void clear_screen() {
  Frame& f = screen_unfinished();
  std::fill(f.pixels.begin(), f.pixels.end(), 0);
  std::fill(f.text.begin(), f.text.end(), 0);
  reset_rows();
  ++f.changes;
  g_last = {double(f.width / 2), double(f.height / 2)};
  console_home();
}

void set_pset_colour(int c) { g_text_colour = c; }

void pset(double x, double y, int colour) {
  drawing();
  g_last = {x, y};
  put(coord(x), coord(y), colour_index(colour));
}

void pset(double x, double y) { pset(x, y, g_text_colour); }

int point(double x, double y) {
  const Frame& f = screen();
  const int64_t px = coord(x), py = coord(y);
  if (px < 0 || py < 0 || px >= f.width || py >= f.height) return -1;
  return f.at(int(px), int(py));
}

void line(double x1, double y1, double x2, double y2, int colour, uint16_t style) {
  drawing();
  g_last = {x2, y2};
  real_line(x1, y1, x2, y2, colour, style);
}

void line_to(double x, double y, int colour, uint16_t style) {
  const Point p = last_point();
  line(p.x, p.y, x, y, colour, style);
}

void box(double x1, double y1, double x2, double y2, int colour, uint16_t style) {
  drawing();
  g_last = {x2, y2};
  int64_t l = coord(x1), t = coord(y1), r = coord(x2), b = coord(y2);
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  const int c = colour_index(colour);
  // Around the box: top left to right, right side down, bottom right to
  // left, left side up, each pixel once and the pattern running on.
  int64_t phase = raster_line(l, t, r, t, c, style, 0);
  if (b == t) return;
  phase += raster_line(r, t + 1, r, b, c, style, phase);
  if (l == r) return;
  phase += raster_line(r - 1, b, l, b, c, style, phase);
  if (b - t >= 2) raster_line(l, b - 1, l, t + 1, c, style, phase);
}

void fill_box(double x1, double y1, double x2, double y2, int colour) {
  Frame& f = drawing();
  g_last = {x2, y2};
  int64_t l = coord(x1), t = coord(y1), r = coord(x2), b = coord(y2);
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  l = std::max<int64_t>(l, 0), t = std::max<int64_t>(t, 0);
  r = std::min<int64_t>(r, f.width - 1), b = std::min<int64_t>(b, f.height - 1);
  if (l > r || t > b) return;
  const uint8_t c = uint8_t(colour_index(colour));
  bool same = true;  // no pixel changed yet; after the first, no need to look
  for (int64_t y = t; y <= b; ++y) {
    uint8_t* p = f.pixels.data() + size_t(y) * f.width;
    if (same && find_other(p + l, p + r + 1, c) != p + r + 1) same = false;
    std::memset(p + l, c, size_t(r - l + 1));
  }
  if (!same) ++f.changes;
}

double default_aspect() {
  return screen_unfinished().width == 320 ? 213.0 / 256.0 : 1.0;
}

void circle(double cx, double cy, double r, int colour) { circle(cx, cy, r, colour, default_aspect()); }
void circle(double cx, double cy, double r, int colour, double aspect) {
  drawing();
  g_last = {cx, cy};
  draw_ellipse(cx, cy, r, colour, aspect, false, 0, 0);
}
void arc(double cx, double cy, double r, int colour, double start, double end) {
  arc(cx, cy, r, colour, start, end, default_aspect());
}
void arc(double cx, double cy, double r, int colour, double start, double end, double aspect) {
  drawing();
  if (std::isnan(start) || std::isnan(end)) return;
  g_last = {cx, cy};
  draw_ellipse(cx, cy, r, colour, aspect, true, start, end);
}

void flood_fill(double x, double y, int fill) { flood_fill(x, y, fill, fill); }

void flood_fill(double x, double y, int fill, int border) {
  Frame& f = drawing();
  g_last = {x, y};
  const int64_t sx = coord(x), sy = coord(y);
  if (sx < 0 || sy < 0 || sx >= f.width || sy >= f.height) return;
  const uint8_t fc = uint8_t(colour_index(fill)), bc = uint8_t(colour_index(border));
  fill_region(int(sx), int(sy), fc, bc);
}

Point last_point() { return g_last; }
void set_last_point(double x, double y) { g_last = {x, y}; }

void set_palette(int index, long value) {
  Frame& f = screen_unfinished();  // no pixel moves
  const uint32_t v = uint32_t(value & 63) | uint32_t((value >> 8) & 63) << 8 | uint32_t((value >> 16) & 63) << 16;
  uint32_t& e = f.palette[size_t(index) & 255];
  if (e != v) {
    e = v;
    ++f.changes;
  }
}

}  // namespace simcore
