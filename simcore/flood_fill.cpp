// SPDX-License-Identifier: GPL-3.0-or-later
// Flood fill: the 4-connected region around a seed, bounded by pixels of a
// border colour, or by the fill colour itself.
//
// The region is exactly that: every pixel reachable from the seed through
// left, right, up and down steps without crossing a border pixel (as the
// breadth-first search of tests/raster_reference_test.cpp finds it). Runs are
// filled whole and their neighbours' open runs pushed on an explicit stack,
// never by recursion, so a fill of the whole screen cannot exhaust the call
// stack; a run once filled is closed, so the fill ends.
//
// Bounded by another colour, pixels that already have the fill colour are
// part of the region and must not stop it, yet a filled pixel must not be
// entered twice: the filled pixels carry a mark in a visited map the size of
// the screen. The mark is a stamp that changes at every fill, so the map is
// cleared once every 255 fills instead of at each one. Bounded by its own
// colour, a filled pixel closes itself and no map is needed.
//
// Runs are found a word (eight pixels) at a time; the marks are looked at
// only for pixels of the fill colour.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "raster.h"

namespace simcore::raster {

namespace {

// The first pixel of colour c in [p, end), or end.
inline const uint8_t* find_colour(const uint8_t* p, const uint8_t* end, uint8_t c) {
  const void* q = std::memchr(p, c, size_t(end - p));
  return q ? static_cast<const uint8_t*>(q) : end;
}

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

void fill_region(int sx, int sy, uint8_t fc, uint8_t bc) {
  Frame& f = g_frame;
  if (fc == bc) {
    own_colour_fill(f, sx, sy, fc);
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
  marked_fill(f, sx, sy, fc, bc, seen.data(), stamp);
}

}  // namespace simcore::raster
