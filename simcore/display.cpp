#include "display.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "font.h"
#include "numeric.h"

namespace simcore {

namespace {

Frame g_frame;
Point g_last;
int g_text_colour = 7;  // kept in step with the console's colour for pset()

// Coordinates are clipped in floating point to this square before they are
// rounded; lines that reach beyond it are rasterised only where they could
// be on screen, so integer arithmetic below never overflows.
constexpr double kFar = 1048576.0;  // 2^20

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

inline int colour_index(int c) { return g_frame.colours() == 256 ? (c & 255) : (c & 15); }

inline void put(int64_t x, int64_t y, int c) {
  if (x < 0 || y < 0 || x >= g_frame.width || y >= g_frame.height) return;
  uint8_t& p = g_frame.pixels[size_t(y) * g_frame.width + size_t(x)];
  if (p != c) {
    p = uint8_t(c);
    ++g_frame.changes;
  }
}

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
  const int64_t amaj = xmajor ? adx : ady, amin = xmajor ? ady : adx;
  const int64_t n0 = xmajor ? y1 : x1;
  const int sm = xmajor ? sy : sx;
  for (int64_t i = lo; i <= hi; ++i) {
    if (style != solid) {
      const int bit = int((phase + i) & 15);
      if (!(style & (0x8000u >> bit))) continue;
    }
    const int64_t off = amaj == 0 ? 0 : (2 * i * amin + amaj) / (2 * amaj);
    const int64_t a = m0 + s * i, b = n0 + sm * off;
    if (xmajor) put(a, b, c); else put(b, a, c);
  }
  return steps + 1;
}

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

inline int64_t coord(double v) {
  if (std::isnan(v)) return INT32_MIN;
  return int64_t(round_even(std::clamp(v, -kFar, kFar)));
}

// Every pixel of the ellipse with the given integer radii, by the midpoint
// method, handed to f(dx, dy) with dy growing downwards.
template <class F>
void ellipse_points(int64_t rx, int64_t ry, F f) {
  if (rx == 0 || ry == 0) {
    for (int64_t x = -rx; x <= rx; ++x) f(x, 0);
    for (int64_t y = -ry; y <= ry; ++y) if (y) f(0, y);
    return;
  }
  auto four = [&](int64_t x, int64_t y) {
    f(x, y);
    if (x) f(-x, y);
    if (y) f(x, -y);
    if (x && y) f(-x, -y);
  };
  const double a2 = double(rx) * rx, b2 = double(ry) * ry;
  int64_t x = 0, y = ry;
  double d1 = b2 - a2 * ry + 0.25 * a2;
  while (b2 * x < a2 * y) {  // region 1: slope above -1
    four(x, y);
    if (d1 < 0) {
      ++x;
      d1 += b2 * (2 * x + 1);
    } else {
      ++x;
      --y;
      d1 += b2 * (2 * x + 1) - 2 * a2 * y;
    }
  }
  double d2 = b2 * (x + 0.5) * (x + 0.5) + a2 * (y - 1.0) * (y - 1.0) - a2 * b2;
  while (y >= 0) {  // region 2
    four(x, y);
    if (d2 > 0) {
      --y;
      d2 += a2 * (1 - 2 * y);
    } else {
      --y;
      ++x;
      d2 += b2 * 2 * x + a2 * (1 - 2 * y);
    }
  }
}

void radii(double r, double aspect, int64_t& rx, int64_t& ry) {
  double ax = r, ay = r;
  if (aspect < 1) ay = r * aspect; else if (aspect > 1) ax = r / aspect;
  rx = int64_t(round_even(std::fabs(ax)));
  ry = int64_t(round_even(std::fabs(ay)));
}

constexpr double kTwoPi = 6.283185307179586;

void draw_ellipse(double cx, double cy, double r, int c, double aspect, bool is_arc, double start,
                  double end) {
  g_last = {cx, cy};
  if (std::isnan(cx) || std::isnan(cy) || std::isnan(r) || std::isnan(aspect) || r < 0) return;
  if (!(std::fabs(r) <= kFar) || !(aspect > 0)) return;
  int64_t rx, ry;
  radii(r, aspect, rx, ry);
  const int64_t x0 = coord(cx), y0 = coord(cy);
  if (rx > kFar || ry > kFar) return;
  // Nothing to do when the whole ellipse lies off screen.
  if (x0 + rx < 0 || x0 - rx >= g_frame.width || y0 + ry < 0 || y0 - ry >= g_frame.height) return;
  const int ci = colour_index(c);
  if (!is_arc) {
    ellipse_points(rx, ry, [&](int64_t dx, int64_t dy) { put(x0 + dx, y0 + dy, ci); });
    return;
  }
  const bool line_start = start < 0, line_end = end < 0;
  double a0 = std::fmod(std::fabs(start), kTwoPi), a1 = std::fmod(std::fabs(end), kTwoPi);
  if (std::fabs(start) >= kTwoPi && a0 == 0) a0 = 0;
  if (std::fabs(end) >= kTwoPi && a1 == 0) a1 = kTwoPi;
  // Parametric angle of each ellipse pixel, counter-clockwise with y up.
  const double sx = rx ? 1.0 / double(rx) : 1.0, sy = ry ? 1.0 / double(ry) : 1.0;
  ellipse_points(rx, ry, [&](int64_t dx, int64_t dy) {
    double t = std::atan2(-double(dy) * sy, double(dx) * sx);
    if (t < 0) t += kTwoPi;
    const bool in = a0 <= a1 ? (t >= a0 - 1e-9 && t <= a1 + 1e-9) : (t >= a0 - 1e-9 || t <= a1 + 1e-9);
    if (in) put(x0 + dx, y0 + dy, ci);
  });
  auto spoke = [&](double a) {
    real_line(double(x0), double(y0), double(x0) + double(rx) * std::cos(a),
              double(y0) - double(ry) * std::sin(a), c, solid);
  };
  if (line_start) spoke(a0);
  if (line_end) spoke(a1);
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
      if (u < 0x80) {
        row += char(u);
      } else if (u < 0x800) {
        row += char(0xC0 | u >> 6);
        row += char(0x80 | (u & 63));
      } else if (u < 0x10000) {
        row += char(0xE0 | u >> 12);
        row += char(0x80 | (u >> 6 & 63));
        row += char(0x80 | (u & 63));
      } else {
        row += char(0xF0 | u >> 18);
        row += char(0x80 | (u >> 12 & 63));
        row += char(0x80 | (u >> 6 & 63));
        row += char(0x80 | (u & 63));
      }
      if (u != ' ') keep = row.size();
    }
    row.resize(keep);
    out += row;
    out += '\n';
  }
  return out;
}

Frame& screen() {
  if (g_frame.pixels.empty()) screen_mode(ScreenMode::graphics_640x480);
  return g_frame;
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
  g_last = {double(f.width / 2), double(f.height / 2)};
  console_home();
}

void clear_screen() {
  Frame& f = screen();
  std::fill(f.pixels.begin(), f.pixels.end(), 0);
  std::fill(f.text.begin(), f.text.end(), 0);
  ++f.changes;
  g_last = {double(f.width / 2), double(f.height / 2)};
  console_home();
}

void set_pset_colour(int c) { g_text_colour = c; }

void pset(double x, double y, int colour) {
  screen();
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
  screen();
  g_last = {x2, y2};
  real_line(x1, y1, x2, y2, colour, style);
}

void line_to(double x, double y, int colour, uint16_t style) {
  const Point p = last_point();
  line(p.x, p.y, x, y, colour, style);
}

void box(double x1, double y1, double x2, double y2, int colour, uint16_t style) {
  screen();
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
  Frame& f = screen();
  g_last = {x2, y2};
  int64_t l = coord(x1), t = coord(y1), r = coord(x2), b = coord(y2);
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  l = std::max<int64_t>(l, 0), t = std::max<int64_t>(t, 0);
  r = std::min<int64_t>(r, f.width - 1), b = std::min<int64_t>(b, f.height - 1);
  const int c = colour_index(colour);
  for (int64_t y = t; y <= b; ++y)
    for (int64_t x = l; x <= r; ++x) put(x, y, c);
}

double default_aspect() {
  return screen().width == 320 ? 213.0 / 256.0 : 1.0;
}

void circle(double cx, double cy, double r, int colour) { circle(cx, cy, r, colour, default_aspect()); }
void circle(double cx, double cy, double r, int colour, double aspect) {
  screen();
  draw_ellipse(cx, cy, r, colour, aspect, false, 0, 0);
}
void arc(double cx, double cy, double r, int colour, double start, double end) {
  arc(cx, cy, r, colour, start, end, default_aspect());
}
void arc(double cx, double cy, double r, int colour, double start, double end, double aspect) {
  screen();
  if (std::isnan(start) || std::isnan(end)) return;
  draw_ellipse(cx, cy, r, colour, aspect, true, start, end);
}

void flood_fill(double x, double y, int fill) { flood_fill(x, y, fill, fill); }

void flood_fill(double x, double y, int fill, int border) {
  Frame& f = screen();
  g_last = {x, y};
  const int64_t sx = coord(x), sy = coord(y);
  if (sx < 0 || sy < 0 || sx >= f.width || sy >= f.height) return;
  const int fc = colour_index(fill), bc = colour_index(border);
  static std::vector<uint8_t> seen;
  seen.assign(f.pixels.size(), 0);
  auto open = [&](int px, int py) {
    const size_t i = size_t(py) * f.width + px;
    return !seen[i] && f.pixels[i] != bc;
  };
  if (!open(int(sx), int(sy))) return;
  // Scanline fill: each stacked seed expands to its whole run, and the rows
  // above and below are scanned for new runs.
  std::vector<std::pair<int, int>> stack{{int(sx), int(sy)}};
  while (!stack.empty()) {
    auto [px, py] = stack.back();
    stack.pop_back();
    if (!open(px, py)) continue;
    int l = px, r = px;
    while (l > 0 && open(l - 1, py)) --l;
    while (r < f.width - 1 && open(r + 1, py)) ++r;
    for (int i = l; i <= r; ++i) {
      seen[size_t(py) * f.width + i] = 1;
      put(i, py, fc);
    }
    for (int ny : {py - 1, py + 1}) {
      if (ny < 0 || ny >= f.height) continue;
      bool run = false;
      for (int i = l; i <= r; ++i) {
        const bool o = open(i, ny);
        if (o && !run) stack.emplace_back(i, ny);
        run = o;
      }
    }
  }
}

Point last_point() { return g_last; }
void set_last_point(double x, double y) { g_last = {x, y}; }

void set_palette(int index, long value) {
  Frame& f = screen();
  const uint32_t v = uint32_t(value & 63) | uint32_t((value >> 8) & 63) << 8 | uint32_t((value >> 16) & 63) << 16;
  uint32_t& e = f.palette[size_t(index) & 255];
  if (e != v) {
    e = v;
    ++f.changes;
  }
}

void draw_cell(int row, int col, uint32_t code_point, int fg, int bg) {
  Frame& f = screen();
  if (row < 1 || col < 1 || row > f.rows || col > f.cols) return;
  f.text[size_t(row - 1) * f.cols + (col - 1)] = code_point;
  const Font& font = f.cell_height == 16 ? font_8x16 : font_8x8;
  const uint8_t* g = glyph_rows(font, code_point);
  const int fc = colour_index(fg), bc = colour_index(bg);
  const int x0 = 8 * (col - 1), y0 = f.cell_height * (row - 1);
  for (int r = 0; r < f.cell_height; ++r)
    for (int b = 0; b < 8; ++b) put(x0 + b, y0 + r, (g[r] & (0x80 >> b)) ? fc : bc);
}

void scroll_rows(int first, int last, int bg) {
  Frame& f = screen();
  first = std::max(first, 1);
  last = std::min(last, f.rows);
  if (first > last) return;
  const int h = f.cell_height;
  const size_t rowpx = size_t(f.width) * h;
  uint8_t* p = f.pixels.data() + size_t(first - 1) * rowpx;
  std::copy(p + rowpx, p + size_t(last - first + 1) * rowpx, p);
  std::fill(f.pixels.data() + size_t(last - 1) * rowpx, f.pixels.data() + size_t(last) * rowpx,
            uint8_t(colour_index(bg)));
  uint32_t* t = f.text.data() + size_t(first - 1) * f.cols;
  std::copy(t + f.cols, t + size_t(last - first + 1) * f.cols, t);
  std::fill(f.text.data() + size_t(last - 1) * f.cols, f.text.data() + size_t(last) * f.cols, 0u);
  ++f.changes;
}

void draw_caret(int row, int col, int colour, bool on) {
  Frame& f = screen();
  if (row < 1 || col < 1 || row > f.rows || col > f.cols) return;
  static uint8_t saved[2][8];
  const int x0 = 8 * (col - 1), y0 = f.cell_height * row - 2;
  for (int r = 0; r < 2; ++r)
    for (int b = 0; b < 8; ++b) {
      uint8_t& p = f.pixels[size_t(y0 + r) * f.width + x0 + b];
      if (on) saved[r][b] = p;
      const uint8_t v = on ? uint8_t(colour_index(colour)) : saved[r][b];
      if (p != v) {
        p = v;
        ++f.changes;
      }
    }
}

}  // namespace simcore
