// SPDX-License-Identifier: GPL-3.0-or-later
#include "font.h"

#include <algorithm>

namespace simcore {

// Binary-searches the font's sorted map for the code point, then for '?' if that is absent; a font
// lacking both yields glyph 0, so the result is never null by design.
const uint8_t* glyph_rows(const Font& font, uint32_t code_point) {
  auto find = [&](uint32_t u) -> const FontMapEntry* {
    const FontMapEntry* end = font.map + font.map_size;
    const FontMapEntry* e = std::lower_bound(
        font.map, end, u, [](const FontMapEntry& a, uint32_t v) { return a.code_point < v; });
    return (e != end && e->code_point == u) ? e : nullptr;
  };
  const FontMapEntry* e = find(code_point);
  if (!e) e = find('?');
  return font.bits + size_t(e ? e->glyph : 0) * font.height;
}

}  // namespace simcore
