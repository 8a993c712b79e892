// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmap fonts for the text cells: 8 pixels wide, 16 or 8 rows, one byte a
// row with the leftmost pixel in bit 7. The tables are generated at build
// time from console fonts (see fontgen/).
#pragma once
#include <cstddef>
#include <cstdint>

namespace simcore {

struct FontMapEntry {
  uint32_t code_point;
  int glyph;
};

struct Font {
  int height;
  const uint8_t* bits;        // glyph g, row r at bits[g * height + r]
  const FontMapEntry* map;    // sorted by code point
  size_t map_size;
};

extern const Font font_8x16;
extern const Font font_8x8;

// The rows of the glyph for a code point; '?' for a character the font lacks.
const uint8_t* glyph_rows(const Font& font, uint32_t code_point);

}  // namespace simcore
