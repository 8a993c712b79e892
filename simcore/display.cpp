// SPDX-License-Identifier: GPL-3.0-or-later
#include "display.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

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

// Eight pixels of one colour index, one per byte.
inline uint64_t bytes8(int c) { return uint64_t(uint8_t(c)) * 0x0101010101010101u; }
inline uint64_t load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline void store8(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }

// The first pixel of colour c in [p, end), or end.
inline const uint8_t* find_colour(const uint8_t* p, const uint8_t* end, uint8_t c) {
  const void* q = std::memchr(p, c, size_t(end - p));
  return q ? static_cast<const uint8_t*>(q) : end;
}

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

// Byte k of mask8[g] is 0xFF when bit 7 - k of g is set: one glyph row as
// eight pixels, leftmost first.
constexpr std::array<uint64_t, 256> make_mask8() {
  std::array<uint64_t, 256> m{};
  for (int g = 0; g < 256; ++g)
    for (int k = 0; k < 8; ++k)
      if (g & (0x80 >> k)) m[size_t(g)] |= uint64_t(0xFF) << (8 * k);
  return m;
}
constexpr std::array<uint64_t, 256> mask8 = make_mask8();
constexpr uint8_t kBlankGlyph[16] = {};

// The glyph of a code point, looked up once for the first 256.
const uint8_t* glyph(int cell_height, uint32_t u) {
  const Font& font = cell_height == 16 ? font_8x16 : font_8x8;
  static std::array<const uint8_t*, 256> by_code[2] = {};
  if (u >= 256) return glyph_rows(font, u);
  const uint8_t*& g = by_code[cell_height == 16 ? 0 : 1][u];
  if (!g) g = glyph_rows(font, u);
  return g;
}

// Bit 0: the glyph has pixels set (ink); bit 1: it has pixels clear (paper).
unsigned glyph_ink(int cell_height, uint32_t u) {
  static uint8_t known[2][256];  // the bits plus 4 once worked out
  auto work_out = [&] {
    const uint8_t* g = glyph(cell_height, u);
    unsigned ink = 0;
    for (int r = 0; r < cell_height; ++r) ink |= (g[r] != 0 ? 1u : 0u) | (g[r] != 0xFF ? 2u : 0u);
    return ink;
  };
  if (u >= 256) return work_out();
  uint8_t& k = known[cell_height == 16 ? 0 : 1][u];
  if (!k) k = uint8_t(work_out() | 4);
  return k & 3u;
}

// ---- text rows drawn late -----------------------------------------------------
// Every text row keeps its cells (character, colours) besides the pixels.
// A row that holds nothing but cells ("lazy") need not have its pixels
// drawn as its cells are printed or as the text window scrolls it up: they
// follow from the cells, and finish() draws them, once, when the frame is
// next looked at (screen(), a present) or drawn on by anything but text
// cells. Scrolling moves only the rows' records. A long printout thus draws
// each visible row once per shown frame instead of drawing every line and
// moving the whole window at each one. A row becomes "painted" (its pixels
// hold the truth, as any pixel drawing leaves them) when other drawing
// touches it; painted rows move their pixels when scrolled.
struct TextRow {
  bool lazy = true;    // the pixels follow from the cells
  bool stale = false;  // lazy, and its pixels are not drawn where it stands now
  uint8_t fill = 0;    // colour of the cells never drawn
  std::vector<uint32_t> code;  // the text grid of the row, 0 = nothing printed
  std::vector<uint8_t> fg, bg, drawn;
  void reset(int cols, uint8_t fill_colour) {
    lazy = true;
    stale = true;
    fill = fill_colour;
    code.assign(size_t(cols), 0);
    fg.assign(size_t(cols), 0);
    bg.assign(size_t(cols), 0);
    drawn.assign(size_t(cols), 0);
  }
};

struct TextRows {
  std::vector<TextRow> pool;
  std::vector<int> slot;          // screen row (from 0) -> its record in pool
  std::vector<uint8_t> text_due;  // screen row whose text grid row is out of date
  bool pending = false;           // something for finish() to do
  bool all_painted = false;
  TextRow& at(int row) { return pool[size_t(slot[size_t(row)])]; }
} g_rows;

// After a mode change or a clear: every row empty, lazy and drawn (the
// pixels are all colour 0 already).
void reset_rows() {
  const Frame& f = g_frame;
  g_rows.pool.resize(size_t(f.rows));
  g_rows.slot.resize(size_t(f.rows));
  g_rows.text_due.assign(size_t(f.rows), 0);
  for (int r = 0; r < f.rows; ++r) {
    g_rows.pool[size_t(r)].reset(f.cols, 0);
    g_rows.pool[size_t(r)].stale = false;
    g_rows.slot[size_t(r)] = r;
  }
  g_rows.pending = false;
  g_rows.all_painted = false;
}

// The pixels of one cell: glyph rows g in fc, the rest in bc.
inline uint64_t cell_bits(const uint8_t* g, int r, uint64_t fc, uint64_t bc) {
  const uint64_t m = mask8[g[r]];
  return (fc & m) | (bc & ~m);
}

// The pixel rows of a cell (character, colours, cell height), kept in a
// small cache: a screen of text uses few such cells, and copying 16 words
// is cheaper than expanding the glyph each time.
const uint64_t* cell_pixels(uint32_t code, uint8_t fg, uint8_t bg, int h, bool blank) {
  struct Entry {
    uint64_t key = ~uint64_t(0);
    uint64_t rows[16];
  };
  static std::array<Entry, 512> cache;
  const uint64_t key = uint64_t(blank ? 0 : code) | uint64_t(fg) << 32 | uint64_t(bg) << 40 | uint64_t(h == 16) << 48 |
                       uint64_t(blank) << 49;
  Entry& e = cache[size_t((key * 0x9E3779B97F4A7C15u) >> 55)];
  if (e.key != key) {
    const uint8_t* g = blank ? kBlankGlyph : glyph(h, code);
    for (int r = 0; r < h; ++r) e.rows[r] = cell_bits(g, r, bytes8(fg), bytes8(bg));
    e.key = key;
  }
  return e.rows;
}

// Draws lazy row `row` (from 0) from its cells.
void render_row(int row) {
  Frame& f = g_frame;
  TextRow& t = g_rows.at(row);
  const int h = f.cell_height, cols = f.cols;
  const size_t w = size_t(f.width);
  uint8_t* base = f.pixels.data() + size_t(row) * h * w;
  // Cells never drawn at the end of the row: the fill colour, line by line.
  int end = cols;
  while (end > 0 && !t.drawn[size_t(end - 1)]) --end;
  if (end < cols)
    for (int r = 0; r < h; ++r) std::memset(base + size_t(r) * w + 8 * size_t(end), t.fill, 8 * size_t(cols - end));
  // The ASCII cells of the colours last used, expanded once: most cells of
  // a printout are such.
  static uint64_t ascii[128][16];
  static bool ascii_ok[128];
  static uint32_t ascii_key = ~0u;
  for (int c = 0; c < end; ++c) {
    const size_t k = size_t(c);
    const uint64_t* cell;
    if (!t.drawn[k]) {
      cell = cell_pixels(0, t.fill, t.fill, h, true);
    } else if (t.code[k] < 128) {
      const uint32_t key = uint32_t(t.fg[k]) | uint32_t(t.bg[k]) << 8 | uint32_t(h) << 16;
      if (key != ascii_key) {
        std::fill(std::begin(ascii_ok), std::end(ascii_ok), false);
        ascii_key = key;
      }
      const uint32_t u = t.code[k];
      if (!ascii_ok[u]) {
        const uint8_t* g = glyph(h, u);
        for (int r = 0; r < h; ++r) ascii[u][r] = cell_bits(g, r, bytes8(t.fg[k]), bytes8(t.bg[k]));
        ascii_ok[u] = true;
      }
      cell = ascii[u];
    } else {
      cell = cell_pixels(t.code[k], t.fg[k], t.bg[k], h, false);
    }
    uint8_t* p = base + 8 * c;
    for (int r = 0; r < h; ++r, p += w) store8(p, cell[r]);
  }
  t.stale = false;
}

// Brings the pixels and the text grid up to date.
void finish() {
  if (!g_rows.pending) return;
  Frame& f = g_frame;
  for (int r = 0; r < f.rows; ++r) {
    TextRow& t = g_rows.at(r);
    if (t.lazy && t.stale) render_row(r);
    if (g_rows.text_due[size_t(r)]) {
      std::copy(t.code.begin(), t.code.end(), f.text.begin() + ptrdiff_t(r) * f.cols);
      g_rows.text_due[size_t(r)] = 0;
    }
  }
  g_rows.pending = false;
}

// Before drawing pixels other than text cells on rows first..last (from 0).
void painting(int first, int last) {
  finish();
  if (g_rows.all_painted) return;
  for (int r = std::max(first, 0); r <= std::min(last, g_frame.rows - 1); ++r) g_rows.at(r).lazy = false;
  if (first <= 0 && last >= g_frame.rows - 1) g_rows.all_painted = true;
}

// The frame, ready for a drawing call that may touch any pixel.
Frame& drawing() {
  Frame& f = screen_unfinished();
  painting(0, f.rows - 1);
  return f;
}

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

void draw_ellipse(double cx, double cy, double r, int c, double aspect, bool is_arc, double start,
                  double end) {
  g_last = {cx, cy};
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

std::string shown_text() {
  const Frame& f = screen();
  Frame copy;
  copy.rows = f.rows;
  copy.cols = f.cols;
  copy.text = f.text;
  const int h = f.cell_height;
  const size_t w = size_t(f.width);
  for (int r = 0; r < f.rows; ++r) {
    const TextRow& t = g_rows.at(r);
    for (int c = 0; c < f.cols; ++c) {
      uint32_t& u = copy.text[size_t(r) * f.cols + c];
      if (u == 0 || u == ' ') continue;
      const uint8_t* g = glyph(h, u);
      const uint8_t fg = t.fg[size_t(c)];
      bool shows = true, paper = false;
      for (int y = 0; y < h && shows; ++y) {
        const uint8_t* p = f.pixels.data() + (size_t(r) * h + y) * w + 8 * size_t(c);
        for (int x = 0; x < 8; ++x) {
          const bool ink = g[y] & (0x80 >> x);
          if (ink && p[x] != fg) shows = false;
          if (!ink && p[x] != fg) paper = true;
        }
      }
      if (!shows || (!paper && (glyph_ink(h, u) & 2u))) u = ' ';
    }
  }
  return copy.text_dump();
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
  draw_ellipse(cx, cy, r, colour, aspect, false, 0, 0);
}
void arc(double cx, double cy, double r, int colour, double start, double end) {
  arc(cx, cy, r, colour, start, end, default_aspect());
}
void arc(double cx, double cy, double r, int colour, double start, double end, double aspect) {
  drawing();
  if (std::isnan(start) || std::isnan(end)) return;
  draw_ellipse(cx, cy, r, colour, aspect, true, start, end);
}

void flood_fill(double x, double y, int fill) { flood_fill(x, y, fill, fill); }

namespace {

// 0x80 in each byte of x that is zero, nothing elsewhere.
inline uint64_t zero_bytes(uint64_t x) {
  constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7Fu;
  return ~(((x & low7) + low7) | x | low7);
}

// The first pixel of colour a or b in [p, end), or end; eight at a time.
inline const uint8_t* find_either(const uint8_t* p, const uint8_t* end, uint8_t a, uint8_t b) {
  if constexpr (std::endian::native == std::endian::little) {
    const uint64_t aa = bytes8(a), bb = bytes8(b);
    for (; end - p >= 8; p += 8) {
      const uint64_t v = load8(p);
      if (const uint64_t m = zero_bytes(v ^ aa) | zero_bytes(v ^ bb)) return p + (std::countr_zero(m) >> 3);
    }
  }
  while (p < end && *p != a && *p != b) ++p;
  return p;
}

// The first pixel of neither colour a nor b in [p, end), or end.
inline const uint8_t* find_neither(const uint8_t* p, const uint8_t* end, uint8_t a, uint8_t b) {
  if constexpr (std::endian::native == std::endian::little) {
    const uint64_t aa = bytes8(a), bb = bytes8(b);
    for (; end - p >= 8; p += 8) {
      const uint64_t v = load8(p);
      if (const uint64_t m = ~(zero_bytes(v ^ aa) | zero_bytes(v ^ bb)) & 0x8080808080808080u)
        return p + (std::countr_zero(m) >> 3);
    }
  }
  while (p < end && (*p == a || *p == b)) ++p;
  return p;
}

// Flood fill bounded by a colour other than the fill colour. Pixels already
// of the fill colour belong to the region too, so the filled ones carry a
// mark (the value `now` in marks[]); a pixel is closed when it has the
// border colour, or the fill colour and the mark. Runs are found a word at
// a time, the marks looked at only for pixels of the fill colour.
void marked_fill(Frame& f, int sx, int sy, uint8_t fc, uint8_t bc, uint8_t* marks, uint8_t now) {
  uint8_t* px = f.pixels.data();
  const int w = f.width, h = f.height;
  auto closed = [&](const uint8_t* p) { return *p == bc || (*p == fc && marks[p - px] == now); };
  // The first closed pixel in [p, end), or end.
  auto first_closed = [&](const uint8_t* p, const uint8_t* end) {
    for (;;) {
      p = find_either(p, end, bc, fc);
      if (p == end || closed(p)) return p;
      ++p;
    }
  };
  // The first open pixel in [p, end), or end.
  auto first_open = [&](const uint8_t* p, const uint8_t* end) {
    const uint8_t* q = find_neither(p, end, bc, fc);  // open, or end
    for (; p < q; ++p)  // before it: border pixels, and fill pixels marked or not
      if (*p == fc && marks[p - px] != now) return p;
    return q;
  };
  static std::vector<std::pair<int, int>> stack;
  stack.clear();
  stack.emplace_back(sx, sy);
  bool same = true;
  while (!stack.empty()) {
    const auto [x, y] = stack.back();
    stack.pop_back();
    uint8_t* row = px + size_t(y) * w;
    if (closed(row + x)) continue;
    int l = x;
    while (l > 0 && !closed(row + l - 1)) --l;
    const int r = int(first_closed(row + x + 1, row + w) - row) - 1;
    if (same && find_other(row + l, row + r + 1, fc) != row + r + 1) same = false;
    std::memset(row + l, fc, size_t(r - l + 1));
    std::memset(marks + (row - px) + l, now, size_t(r - l + 1));
    for (int ny : {y - 1, y + 1}) {
      if (ny < 0 || ny >= h) continue;
      const uint8_t* nrow = px + size_t(ny) * w;
      const uint8_t* end = nrow + r + 1;
      for (const uint8_t* p = nrow + l; p < end;) {
        p = first_open(p, end);
        if (p >= end) break;
        stack.emplace_back(int(p - nrow), ny);  // the start of a run still open
        p = first_closed(p, end);
      }
    }
  }
  if (!same) ++f.changes;
}

// Flood fill bounded by the fill colour itself: filled pixels close
// themselves, so no mark is needed, and runs are found with whole-word
// scans rather than pixel by pixel.
void own_colour_fill(Frame& f, int sx, int sy, uint8_t c) {
  uint8_t* px = f.pixels.data();
  const int w = f.width, h = f.height;
  static std::vector<std::pair<int, int>> stack;
  stack.clear();
  stack.emplace_back(sx, sy);
  bool filled = false;
  while (!stack.empty()) {
    const auto [x, y] = stack.back();
    stack.pop_back();
    uint8_t* row = px + size_t(y) * w;
    if (row[x] == c) continue;
    int l = x;
    while (l > 0 && row[l - 1] != c) --l;
    const int r = int(find_colour(row + x + 1, row + w, c) - row) - 1;
    std::memset(row + l, c, size_t(r - l + 1));
    filled = true;
    for (int ny : {y - 1, y + 1}) {
      if (ny < 0 || ny >= h) continue;
      const uint8_t* nrow = px + size_t(ny) * w;
      const uint8_t* end = nrow + r + 1;
      for (const uint8_t* p = nrow + l; p < end;) {
        p = find_other(p, end, c);
        if (p >= end) break;
        stack.emplace_back(int(p - nrow), ny);  // the start of a run still open
        p = find_colour(p, end, c);
      }
    }
  }
  if (filled) ++f.changes;
}

}  // namespace

void flood_fill(double x, double y, int fill, int border) {
  Frame& f = drawing();
  g_last = {x, y};
  const int64_t sx = coord(x), sy = coord(y);
  if (sx < 0 || sy < 0 || sx >= f.width || sy >= f.height) return;
  const uint8_t fc = uint8_t(colour_index(fill)), bc = uint8_t(colour_index(border));
  if (fc == bc) {
    own_colour_fill(f, int(sx), int(sy), fc);
    return;
  }
  // The marks: a stamp per pixel, new at each fill, so that the map is
  // cleared once every 255 fills rather than at each one.
  static std::vector<uint8_t> seen;
  static uint8_t stamp = 0;
  if (seen.size() != f.pixels.size()) {
    seen.assign(f.pixels.size(), 0);
    stamp = 0;
  }
  if (++stamp == 0) {
    std::fill(seen.begin(), seen.end(), 0);
    stamp = 1;
  }
  marked_fill(f, int(sx), int(sy), fc, bc, seen.data(), stamp);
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

namespace {

// One cell of text row t (screen row `row`, from 0), column c (from 0).
// `same` while no cell of the call changed the picture; after the first one
// that did, there is no need to look.
inline void cell_at(Frame& f, TextRow& t, int row, size_t c, uint32_t code_point, uint8_t fi, uint8_t bi,
                    bool& same) {
  const int h = f.cell_height;
  if (t.lazy && t.stale) {
    // Drawn later from the cells; whether the picture changes is told by
    // what the cell showed.
    if (same) {
      const bool was = t.drawn[c];
      if (!was) {
        // The cell showed the row's fill: the glyph's ink must be of that
        // colour, and its paper too.
        const unsigned ink = glyph_ink(h, code_point);
        same = (!(ink & 1) || fi == t.fill) && (!(ink & 2) || bi == t.fill);
      } else if (t.code[c] != code_point || t.fg[c] != fi || t.bg[c] != bi) {
        const uint8_t* g = glyph(h, code_point);
        const uint64_t fc = bytes8(fi), bc = bytes8(bi);
        const uint8_t* og = glyph(h, t.code[c]);
        const uint64_t ofc = bytes8(t.fg[c]), obc = bytes8(t.bg[c]);
        for (int r = 0; r < h; ++r)
          if (cell_bits(og, r, ofc, obc) != cell_bits(g, r, fc, bc)) {
            same = false;
            break;
          }
      }
    }
  } else {
    const uint8_t* g = glyph(h, code_point);
    const uint64_t fc = bytes8(fi), bc = bytes8(bi);
    const size_t w = size_t(f.width);
    uint8_t* p = f.pixels.data() + size_t(h) * size_t(row) * w + 8 * c;
    if (!same) {
      for (int r = 0; r < h; ++r, p += w) store8(p, cell_bits(g, r, fc, bc));
    } else {
      uint64_t diff = 0;
      for (int r = 0; r < h; ++r, p += w) {
        const uint64_t v = cell_bits(g, r, fc, bc);
        diff |= load8(p) ^ v;
        store8(p, v);
      }
      if (diff) same = false;
    }
  }
  t.code[c] = code_point;
  t.fg[c] = fi;
  t.bg[c] = bi;
  t.drawn[c] = 1;
}

}  // namespace

void draw_cells(int row, int col, const uint32_t* code_points, int n, int fg, int bg) {
  Frame& f = screen_unfinished();
  if (row < 1 || row > f.rows || n <= 0) return;
  const int from = std::max(col, 1), to = std::min<int64_t>(int64_t(col) + n - 1, f.cols);
  if (from > to) return;
  TextRow& t = g_rows.at(row - 1);
  const uint8_t fi = uint8_t(colour_index(fg)), bi = uint8_t(colour_index(bg));
  bool same = true;
  int c = from;
  for (; c <= to && (same || !(t.lazy && t.stale)); ++c)
    cell_at(f, t, row - 1, size_t(c - 1), code_points[c - col], fi, bi, same);
  if (c <= to) {  // the rest of a row drawn later: only noted
    const size_t a = size_t(c - 1), k = size_t(to - c + 1);
    std::copy_n(code_points + (c - col), k, t.code.begin() + ptrdiff_t(a));
    std::fill_n(t.fg.begin() + ptrdiff_t(a), k, fi);
    std::fill_n(t.bg.begin() + ptrdiff_t(a), k, bi);
    std::fill_n(t.drawn.begin() + ptrdiff_t(a), k, uint8_t(1));
  }
  if (!same) ++f.changes;
  g_rows.text_due[size_t(row - 1)] = 1;
  g_rows.pending = true;
}

void draw_cell(int row, int col, uint32_t code_point, int fg, int bg) { draw_cells(row, col, &code_point, 1, fg, bg); }

void scroll_rows(int first, int last, int bg) {
  Frame& f = screen_unfinished();
  first = std::max(first, 1);
  last = std::min(last, f.rows);
  if (first > last) return;
  // Each row takes the record of the one below; lazy rows are drawn again
  // where they now stand, painted ones move their pixels. The top row's
  // record comes round to the bottom, emptied.
  const size_t rowpx = size_t(f.width) * f.cell_height;
  const int top = g_rows.slot[size_t(first - 1)];
  for (int r = first - 1; r < last - 1; ++r) {
    g_rows.slot[size_t(r)] = g_rows.slot[size_t(r + 1)];
    TextRow& t = g_rows.at(r);
    if (t.lazy) {
      t.stale = true;
    } else {
      std::memmove(f.pixels.data() + size_t(r) * rowpx, f.pixels.data() + size_t(r + 1) * rowpx, rowpx);
    }
    g_rows.text_due[size_t(r)] = 1;
  }
  g_rows.slot[size_t(last - 1)] = top;
  g_rows.pool[size_t(top)].reset(f.cols, uint8_t(colour_index(bg)));
  g_rows.text_due[size_t(last - 1)] = 1;
  g_rows.pending = true;
  g_rows.all_painted = false;
  ++f.changes;
}

void draw_caret(int row, int col, int colour, bool on) {
  Frame& f = screen_unfinished();
  if (row < 1 || col < 1 || row > f.rows || col > f.cols) return;
  painting(row - 1, row - 1);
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
