// SPDX-License-Identifier: GPL-3.0-or-later
// Text cells in the graphics modes, the rows they make, and the scrolling
// of the text window.
//
// A cell is opaque: its glyph in the foreground colour, the rest of its
// 8 x h pixels in the background colour, eight pixels (one glyph row) at a
// time.
//
// Rows drawn late. Every text row keeps its cells (character, colours)
// besides the pixels. A row that holds nothing but cells ("lazy") need not
// have its pixels drawn as its cells are printed or as the text window
// scrolls it up: they follow from the cells, and finish() draws them, once,
// when the frame is next looked at (screen(), a present) or drawn on by
// anything but text cells. Scrolling moves only the rows' records. A long
// printout thus draws each visible row once per shown frame instead of
// drawing every line and moving the whole window at each one. A row becomes
// "painted" (its pixels hold the truth, as any pixel drawing leaves them)
// when other drawing touches it; painted rows move their pixels when
// scrolled.
//
// What a host is shown is therefore the same, pixel for pixel and in the
// text grid, as if every cell had been drawn and every row moved at once
// (tests/raster_reference_test.cpp compares every present with such a
// picture). The frame counts a change exactly when a call alters the
// picture: a cell of a row drawn late tells it from what the cell showed
// (the row's fill, or its former glyph and colours), without drawing.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>
#include <string>

#include "font.h"
#include "raster.h"

namespace simcore {

namespace raster {

namespace {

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

}  // namespace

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

namespace {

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

}  // namespace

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

}  // namespace raster

using namespace raster;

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

// The text grid without the cells that later drawing covered (see display.h).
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

}  // namespace simcore
