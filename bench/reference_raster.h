// SPDX-License-Identifier: GPL-3.0-or-later
// Plain reference rasterisers over a 640 x 480 8-bit buffer, the yardstick
// of the display's own primitives in primitives_bench.cpp: the textbook
// integer Bresenham line, the midpoint circle with 8-way symmetry, the
// scanline span flood fill with a seed stack, and a glyph blit writing the
// foreground and the background of every cell. No clipping, no rounding of
// real coordinates, no style patterns: the least that draws the same kind
// of picture.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace reference {

struct Buffer {
  static constexpr int w = 640, h = 480;
  std::vector<uint8_t> px = std::vector<uint8_t>(size_t(w) * h, 0);
  uint8_t& at(int x, int y) { return px[size_t(y) * w + size_t(x)]; }
};

inline void line(Buffer& b, int x0, int y0, int x1, int y1, uint8_t c) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    b.at(x0, y0) = c;
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

inline void circle(Buffer& b, int cx, int cy, int r, uint8_t c) {
  int x = r, y = 0, d = 1 - r;
  while (x >= y) {
    b.at(cx + x, cy + y) = c, b.at(cx - x, cy + y) = c, b.at(cx + x, cy - y) = c, b.at(cx - x, cy - y) = c;
    b.at(cx + y, cy + x) = c, b.at(cx - y, cy + x) = c, b.at(cx + y, cy - x) = c, b.at(cx - y, cy - x) = c;
    ++y;
    if (d < 0) {
      d += 2 * y + 1;
    } else {
      --x;
      d += 2 * (y - x) + 1;
    }
  }
}

// Fills the 4-connected region around the seed that is bounded by the
// border colour; pixels already of the fill colour bound it too.
inline void flood_fill(Buffer& b, int x, int y, uint8_t fill, uint8_t border) {
  auto inside = [&](int px, int py) { const uint8_t v = b.at(px, py); return v != border && v != fill; };
  std::vector<std::pair<int, int>> stack{{x, y}};
  while (!stack.empty()) {
    auto [px, py] = stack.back();
    stack.pop_back();
    if (!inside(px, py)) continue;
    int l = px, r = px;
    while (l > 0 && inside(l - 1, py)) --l;
    while (r < Buffer::w - 1 && inside(r + 1, py)) ++r;
    for (int i = l; i <= r; ++i) b.at(i, py) = fill;
    for (int ny : {py - 1, py + 1}) {
      if (ny < 0 || ny >= Buffer::h) continue;
      bool run = false;
      for (int i = l; i <= r; ++i) {
        const bool in = inside(i, ny);
        if (in && !run) stack.emplace_back(i, ny);
        run = in;
      }
    }
  }
}

// One text row of 8 x 16 cells; font holds 16 rows of 8 bits per character
// code, leftmost pixel in bit 7.
inline void text_row(Buffer& b, int row, const uint8_t* codes, int count, const uint8_t* font, uint8_t fg,
                     uint8_t bg) {
  for (int i = 0; i < count; ++i) {
    const uint8_t* g = font + size_t(codes[i]) * 16;
    for (int r = 0; r < 16; ++r)
      for (int k = 0; k < 8; ++k) b.at(8 * i + k, 16 * row + r) = (g[r] & (0x80 >> k)) ? fg : bg;
  }
}

}  // namespace reference
