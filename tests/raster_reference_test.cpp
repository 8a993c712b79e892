// SPDX-License-Identifier: GPL-3.0-or-later
// The rasterisers of the display against brute-force statements of the same
// rules, on many random cases: lines by the exact rounding of every pixel,
// ellipses by the midpoint method in floating point with the angle of every
// pixel from atan2 for arcs, flood fill by a breadth-first search of the
// 4-connected region, text cells and scrolling by plain pixel loops. Each
// case is drawn both ways and must give the same pixels, and the frame must
// count as changed exactly when a pixel changed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "simcore/display.h"
#include "simcore/font.h"
#include "simcore/headless_host.h"
#include "simcore/numeric.h"
#include "simcore/console.h"
#include "simcore/runtime.h"

using namespace simcore;

namespace {

// A frame buffer drawn by the brute-force rules.
struct Canvas {
  int w = 640, h = 480;
  std::vector<uint8_t> px;
  bool changed = false;
  explicit Canvas(const Frame& f) : w(f.width), h(f.height), px(f.pixels) {}
  void put(int64_t x, int64_t y, int c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    uint8_t& p = px[size_t(y) * w + size_t(x)];
    changed |= p != c;
    p = uint8_t(c);
  }
};

// Pixel i of the line from (x1,y1) to (x2,y2) is the major coordinate plus i
// and the minor one plus i * minor / major rounded half up; style bit
// 15 - (phase + i) mod 16.
int64_t ref_raster(Canvas& cv, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int c, uint16_t style,
                   int64_t phase) {
  const int64_t adx = std::llabs(x2 - x1), ady = std::llabs(y2 - y1);
  const int64_t steps = std::max(adx, ady);
  const bool xmajor = adx >= ady;
  const int64_t amaj = xmajor ? adx : ady, amin = xmajor ? ady : adx;
  const int smaj = (xmajor ? x2 - x1 : y2 - y1) < 0 ? -1 : 1;
  const int smin = (xmajor ? y2 - y1 : x2 - x1) < 0 ? -1 : 1;
  for (int64_t i = 0; i <= steps; ++i) {
    if (!(style & (0x8000u >> ((phase + i) & 15)))) continue;
    const int64_t off = amaj == 0 ? 0 : (2 * i * amin + amaj) / (2 * amaj);
    const int64_t a = (xmajor ? x1 : y1) + smaj * i, b = (xmajor ? y1 : x1) + smin * off;
    if (xmajor) cv.put(a, b, c); else cv.put(b, a, c);
  }
  return steps + 1;
}

void ref_line(Canvas& cv, double x1, double y1, double x2, double y2, int c, uint16_t style) {
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  ref_raster(cv, int64_t(round_even(x1)), int64_t(round_even(y1)), int64_t(round_even(x2)),
             int64_t(round_even(y2)), c & 15, style, 0);
}

void ref_box(Canvas& cv, double x1, double y1, double x2, double y2, int c, uint16_t style) {
  int64_t l = int64_t(round_even(x1)), t = int64_t(round_even(y1));
  int64_t r = int64_t(round_even(x2)), b = int64_t(round_even(y2));
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  c &= 15;
  int64_t phase = ref_raster(cv, l, t, r, t, c, style, 0);
  if (b == t) return;
  phase += ref_raster(cv, r, t + 1, r, b, c, style, phase);
  if (l == r) return;
  phase += ref_raster(cv, r - 1, b, l, b, c, style, phase);
  if (b - t >= 2) ref_raster(cv, l, b - 1, l, t + 1, c, style, phase);
}

// The midpoint ellipse in floating point, every pixel handed to f(dx, dy).
template <class F>
void ref_ellipse_points(int64_t rx, int64_t ry, F f) {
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
  while (b2 * x < a2 * y) {
    four(x, y);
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
    four(x, y);
    --y;
    if (d2 > 0) {
      d2 += a2 * (1 - 2 * y);
    } else {
      ++x;
      d2 += b2 * 2 * x + a2 * (1 - 2 * y);
    }
  }
}

// A circle or arc with the display's radius and aspect rules; an arc keeps
// the pixels whose parametric angle, from atan2, lies in the range.
void ref_ellipse(Canvas& cv, double cx, double cy, double r, int c, double aspect, bool is_arc,
                 double start, double end) {
  double ax = r, ay = r;
  if (aspect < 1) ay = r * aspect; else if (aspect > 1) ax = r / aspect;
  const int64_t rx = int64_t(round_even(std::fabs(ax))), ry = int64_t(round_even(std::fabs(ay)));
  const int64_t x0 = int64_t(round_even(cx)), y0 = int64_t(round_even(cy));
  const double two_pi = 6.283185307179586;
  double a0 = std::fmod(std::fabs(start), two_pi), a1 = std::fmod(std::fabs(end), two_pi);
  if (std::fabs(end) >= two_pi && a1 == 0) a1 = two_pi;
  const double sx = rx ? 1.0 / double(rx) : 1.0, sy = ry ? 1.0 / double(ry) : 1.0;
  c &= 15;
  ref_ellipse_points(rx, ry, [&](int64_t dx, int64_t dy) {
    if (is_arc) {
      double t = std::atan2(-double(dy) * sy, double(dx) * sx);
      if (t < 0) t += two_pi;
      const bool in = a0 <= a1 ? (t >= a0 - 1e-9 && t <= a1 + 1e-9) : (t >= a0 - 1e-9 || t <= a1 + 1e-9);
      if (!in) return;
    }
    cv.put(x0 + dx, y0 + dy, c);
  });
}

// Breadth-first search of the 4-connected region of pixels that are not of
// the border colour.
void ref_fill(Canvas& cv, double x, double y, int fill, int border) {
  const int64_t sx = int64_t(round_even(x)), sy = int64_t(round_even(y));
  if (sx < 0 || sy < 0 || sx >= cv.w || sy >= cv.h) return;
  fill &= 15, border &= 15;
  std::vector<bool> seen(cv.px.size());
  std::deque<std::pair<int, int>> queue;
  auto visit = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= cv.w || py >= cv.h) return;
    const size_t i = size_t(py) * cv.w + px;
    if (seen[i] || cv.px[i] == border) return;
    seen[i] = true;
    queue.emplace_back(px, py);
  };
  visit(int(sx), int(sy));
  while (!queue.empty()) {
    const auto [px, py] = queue.front();
    queue.pop_front();
    cv.put(px, py, fill);
    visit(px - 1, py), visit(px + 1, py), visit(px, py - 1), visit(px, py + 1);
  }
}

class RasterReference : public testing::Test {
 protected:
  void SetUp() override { screen_mode(ScreenMode::graphics_640x480); }
  std::mt19937 rng{20};
  double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  // A coordinate, often a whole or half pixel (ties round to even).
  double coord(double lo, double hi) {
    const double v = uniform(lo, hi);
    switch (pick(0, 2)) {
      case 0: return std::floor(v);
      case 1: return std::floor(v) + 0.5;
      default: return v;
    }
  }
  // A random picture of boxes, lines and circles in a few colours.
  void scribble(int colours) {
    for (int i = 0; i < 40; ++i) {
      const int c = pick(0, colours - 1);
      switch (pick(0, 3)) {
        case 0: box(uniform(-50, 690), uniform(-50, 530), uniform(-50, 690), uniform(-50, 530), c); break;
        case 1: line(uniform(-50, 690), uniform(-50, 530), uniform(-50, 690), uniform(-50, 530), c); break;
        case 2: circle(uniform(0, 640), uniform(0, 480), uniform(1, 200), c, uniform(0.3, 3)); break;
        default: fill_box(uniform(0, 640), uniform(0, 480), uniform(0, 640), uniform(0, 480), c); break;
      }
    }
  }
  // Draws with both, on the same picture, and compares; the frame counts a
  // change exactly when a pixel changed, and drawing the same again changes
  // nothing.
  template <class Ours, class Theirs>
  void same(Ours ours, Theirs theirs, const std::string& what) {
    Canvas cv(screen());
    const uint64_t before = screen().changes;
    theirs(cv);
    ours();
    ASSERT_TRUE(screen().pixels == cv.px) << what;
    ASSERT_EQ(screen().changes != before, cv.changed) << what;
    const uint64_t after = screen().changes;
    ours();
    ASSERT_EQ(screen().changes, after) << what << ", drawn again";
  }
};

TEST_F(RasterReference, LinesAndBoxesWithStyles) {
  const uint16_t styles[] = {solid, 0x3333, 0x5555, 0x1111, 0x00FF, 0x007F, 0x000F, 0x0007, 0x8001};
  for (int n = 0; n < 3000; ++n) {
    if (n % 200 == 0) scribble(16);
    const double span = n % 3 == 0 ? 2000 : 700;  // a third reach far off screen
    const double x1 = coord(-span, span), y1 = coord(-span, span);
    double x2 = coord(-span, span), y2 = coord(-span, span);
    switch (n % 5) {  // horizontal, vertical, diagonal and single points too
      case 1: y2 = y1; break;
      case 2: x2 = x1; break;
      case 3: y2 = y1 + (x2 - x1) * (n % 2 ? 1 : -1); break;
      case 4: if (n % 20 == 4) x2 = x1, y2 = y1; break;
    }
    const uint16_t style = styles[pick(0, 8)];
    if (n % 500 == 7) {  // an infinite end is clipped like a very far one, and nothing may fail
      const double far_x = n % 1000 == 7 ? 1e15 : -1e15;
      const std::vector<uint8_t> before = screen().pixels;
      line(x1, y1, far_x, y2, 15, style);
      line(x1, y1, x2, -1e15, 15, style);
      const std::vector<uint8_t> far = screen().pixels;
      screen().pixels = before;
      line(x1, y1, far_x * INFINITY, y2, 15, style);
      line(x1, y1, x2, -INFINITY, 15, style);
      ASSERT_TRUE(screen().pixels == far) << "line " << n;
      continue;
    }
    const int c = pick(0, 15);
    const std::string what = "line " + std::to_string(n);
    if (n % 4 == 0) {
      same([&] { box(x1, y1, x2, y2, c, style); }, [&](Canvas& cv) { ref_box(cv, x1, y1, x2, y2, c, style); },
           "box " + std::to_string(n));
    } else {
      same([&] { line(x1, y1, x2, y2, c, style); },
           [&](Canvas& cv) { ref_line(cv, x1, y1, x2, y2, c, style); }, what);
    }
  }
}

TEST_F(RasterReference, CirclesAndArcsWithAspects) {
  const double pi = 3.141592653589793;
  const double aspects[] = {1, 0.5, 213.0 / 256.0, 2, 0.1, 7, 1.0 / 3};
  // Angles on and next to the axes, plain ones, and ones that put a limit
  // (the angle less or plus 1e-9) right on the angle of a pixel: (k, k) and
  // (4k, 3k) of round circles whose radius is a multiple of 5.
  const double t43 = std::atan2(3.0, 4.0), t34 = std::atan2(4.0, 3.0);
  const double angles[] = {0, pi / 2, pi, 3 * pi / 2, 2 * pi, 1e-9, 2e-9, pi / 2 - 1e-9, pi + 1e-10, 2 * pi - 1e-9,
                           0.5, 4, 6.2, 7, 13, 2 * pi + 0.5, pi / 4, 3 * pi / 4, 5 * pi / 4, 7 * pi / 4,
                           pi / 4 + 1e-9, pi / 4 - 1e-9, 3 * pi / 4 + 1e-9, 7 * pi / 4 - 1e-9, t43 + 1e-9, t43 - 1e-9,
                           t34 + 1e-9, t34 - 1e-9, pi - t43 + 1e-9, 2 * pi - t34 - 1e-9};
  const int n_angles = int(std::size(angles));
  for (int n = 0; n < 6000; ++n) {
    if (n % 500 == 0) screen_mode(ScreenMode::graphics_640x480);
    const bool round = n % 2 == 0;
    const double r = round ? 5.0 * pick(1, 60) : n % 7 == 0 ? double(pick(0, 12)) : n % 11 == 0 ? uniform(200, 900) : coord(0, 320);
    const double a = round ? 1 : n % 3 == 0 ? aspects[pick(0, 6)] : uniform(0.2, 4);
    const double cx = n % 5 == 0 ? coord(-300, 940) : coord(0, 640), cy = n % 5 == 0 ? coord(-300, 780) : coord(0, 480);
    const int c = pick(0, 15);
    const bool is_arc = n % 4 != 0;
    const double s = pick(0, 3) ? angles[pick(0, n_angles - 1)] : uniform(0, 2 * pi);
    const double e = pick(0, 3) == 0 ? s : pick(0, 3) ? angles[pick(0, n_angles - 1)] : uniform(0, 2 * pi);
    const std::string what = "r " + std::to_string(r) + " aspect " + std::to_string(a) + " from " +
                             std::to_string(s) + " to " + std::to_string(e);
    if (is_arc) {
      same([&] { arc(cx, cy, r, c, s, e, a); }, [&](Canvas& cv) { ref_ellipse(cv, cx, cy, r, c, a, true, s, e); },
           what);
    } else {
      same([&] { circle(cx, cy, r, c, a); }, [&](Canvas& cv) { ref_ellipse(cv, cx, cy, r, c, a, false, 0, 0); },
           what);
    }
  }
}

TEST_F(RasterReference, FloodFillOfRandomPictures) {
  for (int n = 0; n < 400; ++n) {
    if (n % 4 == 0) {
      screen_mode(n % 8 == 0 ? ScreenMode::graphics_640x480 : ScreenMode::graphics_320x200);
      scribble(n % 3 == 0 ? 3 : 6);  // few colours: the fill colour is often inside already
    }
    const double x = coord(-10, screen().width + 10), y = coord(-10, screen().height + 10);
    const int fill = pick(0, 5), border = pick(0, 3) == 0 ? fill : pick(0, 5);
    same([&] { flood_fill(x, y, fill, border); }, [&](Canvas& cv) { ref_fill(cv, x, y, fill, border); },
         "fill " + std::to_string(n));
  }
}

// Text cells: the glyph in the foreground, the rest of the cell in the
// background; scrolling moves whole rows of pixels and of the text grid.
struct TextCanvas : Canvas {
  int cols, rows, ch;
  std::vector<uint32_t> text;
  explicit TextCanvas(const Frame& f)
      : Canvas(f), cols(f.cols), rows(f.rows), ch(f.cell_height), text(f.text) {}
  void cell(int row, int col, uint32_t u, int fg, int bg) {
    if (row < 1 || col < 1 || row > rows || col > cols) return;
    text[size_t(row - 1) * cols + col - 1] = u;
    const uint8_t* g = glyph_rows(ch == 16 ? font_8x16 : font_8x8, u);
    for (int r = 0; r < ch; ++r)
      for (int b = 0; b < 8; ++b) put(8 * (col - 1) + b, ch * (row - 1) + r, (g[r] & (0x80 >> b)) ? fg & 15 : bg & 15);
  }
  void scroll(int first, int last, int bg) {
    first = std::max(first, 1), last = std::min(last, rows);
    if (first > last) return;
    for (int row = first; row <= last; ++row)
      for (int y = 0; y < ch; ++y)
        for (int x = 0; x < w; ++x) {
          const int from = row < last ? row * ch + y : -1;
          px[size_t((row - 1) * ch + y) * w + x] = from < 0 ? uint8_t(bg & 15) : px[size_t(from) * w + x];
        }
    for (int row = first; row <= last; ++row)
      for (int c = 0; c < cols; ++c) text[size_t(row - 1) * cols + c] = row < last ? text[size_t(row) * cols + c] : 0;
    changed = true;
  }
};

TEST_F(RasterReference, TextCellsScrollingAndDrawingBetween) {
  for (const ScreenMode mode : {ScreenMode::graphics_640x480, ScreenMode::graphics_320x200, ScreenMode::text_80x25}) {
    screen_mode(mode);
    TextCanvas cv(screen());
    const int rows = screen().rows, cols = screen().cols;
    const std::u32string chars = U"Aa0 #.çãÉ↑↓?\U0001F600";
    for (int n = 0; n < 4000; ++n) {
      const int what = pick(0, 99);
      const std::string step = "step " + std::to_string(n);
      // The frame counts a change exactly when the picture changed (looked
      // at without finishing it, so that rows drawn later stay so).
      const uint64_t before = screen_unfinished().changes;
      cv.changed = false;
      if (what < 70) {
        const int row = pick(0, rows + 1), col = pick(0, cols + 1), fg = pick(0, 15), bg = pick(0, 2);
        const uint32_t u = chars[size_t(pick(0, int(chars.size()) - 1))];
        draw_cell(row, col, u, fg, bg);
        cv.cell(row, col, u, fg, bg);
        if (what < 10) {  // the same again: no change
          const uint64_t now = screen_unfinished().changes;
          draw_cell(row, col, u, fg, bg);
          ASSERT_EQ(screen_unfinished().changes, now) << step;
        }
      } else if (what < 90) {
        const int first = pick(0, 3) ? 1 : pick(0, rows), last = pick(0, 3) ? rows - 1 : pick(0, rows + 1);
        const int bg = pick(0, 3);
        scroll_rows(first, last, bg);
        cv.scroll(first, last, bg);
      } else if (what < 95) {  // graphics over the text window
        const double x1 = uniform(0, cv.w), y1 = uniform(0, cv.h), x2 = uniform(0, cv.w), y2 = uniform(0, cv.h);
        const int c = pick(0, 15);
        line(x1, y1, x2, y2, c);
        ref_line(cv, x1, y1, x2, y2, c, solid);
      } else {
        ASSERT_TRUE(screen().pixels == cv.px) << step;
        ASSERT_TRUE(screen().text == cv.text) << step;
      }
      ASSERT_EQ(screen_unfinished().changes != before, cv.changed) << step;
    }
    ASSERT_TRUE(screen().pixels == cv.px);
    ASSERT_TRUE(screen().text == cv.text);
  }
}

// The host is handed the finished picture at every present, however the
// console keeps the text window in between.
class RecordingHost : public HeadlessHost {
 public:
  std::vector<std::vector<uint8_t>> shown;
  std::vector<std::string> dumps;
  void present(const Frame& f) override {
    HeadlessHost::present(f);
    shown.push_back(f.pixels);
    dumps.push_back(f.text_dump());
  }
};

TEST(TextWindow, EveryPresentShowsTheFinishedScreen) {
  RecordingHost host;
  std::vector<ScriptStep> script(1);
  script[0].kind = ScriptStep::wait;
  script[0].count = 1000000;
  runtime_start(&host, script, 1.0);
  TextCanvas cv(screen());
  std::vector<std::vector<uint8_t>> expected;
  std::vector<std::string> expected_text;
  int row = 1;
  size_t presents = 0;
  for (int line = 0; line < 700; ++line) {
    // The console's line: printed from column 1, then the window scrolls
    // when the line ends on its last row.
    const std::string text = std::to_string(line * 7919) + (line % 3 ? " linha de texto" : " ç↑");
    color(1 + line % 15);
    print_line(text);
    int col = 1;
    for (size_t i = 0; i < text.size();) {
      const unsigned char b = static_cast<unsigned char>(text[i]);
      const int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      std::u32string u;
      if (len == 1) u = char32_t(b);
      else if (text.substr(i, len) == "ç") u = U"ç";
      else u = U"↑";
      cv.cell(row, col++, u[0], 1 + line % 15, 0);
      i += size_t(len);
    }
    if (row < 29) ++row; else cv.scroll(1, 29, 0);
    if (line % 50 == 7) {  // now and then a drawing over the window
      const Point from = last_point();
      const double x = (line * 37) % 640;
      line_to(x, 200, 12);
      ref_line(cv, from.x, from.y, x, 200, 12, solid);
    }
    inkey();
    pause_seconds(0.002);  // a few lines a frame
    if (host.shown.size() > presents) {
      presents = host.shown.size();
      ASSERT_TRUE(host.shown.back() == cv.px) << "present after line " << line;
      Frame f = screen();
      f.text = cv.text;
      ASSERT_EQ(host.dumps.back(), f.text_dump()) << "present after line " << line;
    }
  }
  EXPECT_GT(host.shown.size(), 30u);
  runtime_stop();
}

}  // namespace
