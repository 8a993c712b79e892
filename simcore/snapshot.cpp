// SPDX-License-Identifier: GPL-3.0-or-later
// Files of the screen: a PNG at the mode's native size, and the text grid.
#include <png.h>

#include <cstdio>
#include <vector>

#include "runtime.h"

namespace simcore {

namespace {

// libpng's own handlers print on standard error; the caller says in its own
// words that the file could not be written.
extern "C" void png_failed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
extern "C" void png_warned(png_structp, png_const_charp) {}

}  // namespace

bool write_png(const Frame& f, const std::string& path) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  // (before setjmp: a failure jumps back there, past no destructor)
  std::vector<png_byte> row(size_t(f.width) * 3);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_failed, png_warned);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, png_uint_32(f.width), png_uint_32(f.height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < f.height; ++y) {
    for (int x = 0; x < f.width; ++x) {
      const auto c = f.rgb(f.at(x, y));
      row[size_t(x) * 3] = c[0];
      row[size_t(x) * 3 + 1] = c[1];
      row[size_t(x) * 3 + 2] = c[2];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(out) == 0;
}

bool write_text(const Frame& f, const std::string& path) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const std::string t = f.text_dump();
  const bool ok = std::fwrite(t.data(), 1, t.size(), out) == t.size();
  return std::fclose(out) == 0 && ok;
}

}  // namespace simcore
