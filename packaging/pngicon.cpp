// SPDX-License-Identifier: GPL-3.0-or-later
// pngicon: cuts a rectangle out of a screenshot and scales it to a square
// icon of SIZE x SIZE pixels.
//
//   pngicon SCREEN.png X Y W H SIZE ICON.png
//
// The screens are line drawings on black: averaging every pixel of a box
// would fade a one-pixel line to a ninth of its colour at 48 pixels. So an
// icon pixel takes the mean colour of the lit (not black) screen pixels of
// its box, and stays black only where its whole box is black. Where the
// icon is larger than the rectangle, each icon pixel takes the screen pixel
// under its centre (sharp pixels, as in the window). W and H need not be
// equal: the 320 x 200 screens have pixels 1.2 times as tall as wide, and a
// rectangle of 1.2 : 1 fills the square without distortion. The rectangle
// may reach past the screen's edges, which reads as black there.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<png_byte> rgb;  // 3 bytes a pixel, rows top to bottom
  const png_byte* at(int x, int y) const { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
};

bool read_png(const char* path, Image& img) {
  png_image im{};
  im.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&im, path)) return false;
  im.format = PNG_FORMAT_RGB;
  img.width = int(im.width);
  img.height = int(im.height);
  img.rgb.resize(PNG_IMAGE_SIZE(im));
  const bool ok = png_image_finish_read(&im, nullptr, img.rgb.data(), 0, nullptr) != 0;
  png_image_free(&im);
  return ok;
}

bool write_png(const char* path, const Image& img) {
  png_image im{};
  im.version = PNG_IMAGE_VERSION;
  im.width = png_uint_32(img.width);
  im.height = png_uint_32(img.height);
  im.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&im, path, 0, img.rgb.data(), 0, nullptr) != 0;
}

bool parse_int(const char* s, int lo, int hi, int& out) {
  char* end = nullptr;
  const long v = std::strtol(s, &end, 10);
  if (end == s || *end != '\0' || v < lo || v > hi) return false;
  out = int(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int x = 0, y = 0, w = 0, h = 0, size = 0;
  if (argc != 8 || !parse_int(argv[2], -(1 << 15), 1 << 15, x) || !parse_int(argv[3], -(1 << 15), 1 << 15, y) ||
      !parse_int(argv[4], 1, 1 << 15, w) || !parse_int(argv[5], 1, 1 << 15, h) ||
      !parse_int(argv[6], 1, 4096, size)) {
    std::fprintf(stderr, "usage: pngicon SCREEN.png X Y W H SIZE ICON.png\n");
    return 2;
  }
  Image screen;
  if (!read_png(argv[1], screen)) {
    std::fprintf(stderr, "pngicon: cannot read %s\n", argv[1]);
    return 1;
  }
  Image icon;
  icon.width = icon.height = size;
  icon.rgb.assign(size_t(size) * size_t(size) * 3, 0);
  // The box of icon pixel i spans screen columns [x + i*w/size, x + (i+1)*w/size),
  // at least the one column under its centre.
  auto span = [size](int origin, int extent, int i, int& from, int& to) {
    from = origin + i * extent / size;
    to = origin + (i + 1) * extent / size;
    if (to <= from) {
      from = origin + (2 * i + 1) * extent / (2 * size);
      to = from + 1;
    }
  };
  for (int j = 0; j < size; ++j) {
    int y0, y1;
    span(y, h, j, y0, y1);
    for (int i = 0; i < size; ++i) {
      int x0, x1;
      span(x, w, i, x0, x1);
      unsigned long sum[3] = {0, 0, 0}, lit = 0;
      for (int sy = std::max(y0, 0); sy < std::min(y1, screen.height); ++sy)
        for (int sx = std::max(x0, 0); sx < std::min(x1, screen.width); ++sx) {
          const png_byte* p = screen.at(sx, sy);
          if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
          for (int c = 0; c < 3; ++c) sum[c] += p[c];
          ++lit;
        }
      if (lit == 0) continue;
      png_byte* q = &icon.rgb[(size_t(j) * size_t(size) + size_t(i)) * 3];
      for (int c = 0; c < 3; ++c) q[c] = png_byte((sum[c] + lit / 2) / lit);
    }
  }
  if (!write_png(argv[7], icon)) {
    std::fprintf(stderr, "pngicon: cannot write %s\n", argv[7]);
    return 1;
  }
  return 0;
}
