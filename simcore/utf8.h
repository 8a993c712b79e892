// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8, one character at a time: the texts the console prints and the
// catalogue holds are read with utf8_next; the text grid's rows and the keys
// a host hands in are written with utf8_append; utf8_length tells how many
// bytes a lead byte claims, where a text is cut into characters as bytes.
// Texts are the programs' own or come through the key script, which refuses
// bad UTF-8 up front, so a bad sequence only has to be harmless: it reads
// as U+FFFD and never runs past the end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace simcore {

// Bytes of the character that lead byte `c` starts (1 for a stray byte).
inline size_t utf8_length(unsigned char c) { return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1; }

// The character at s[i], with i moved past it; U+FFFD for a continuation
// byte where a character should start, or for a sequence cut short (i then
// stops at the byte that cut it).
inline uint32_t utf8_next(std::string_view s, size_t& i) {
  const unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c >= 0x80 && c < 0xC0) return 0xFFFD;
  size_t extra = utf8_length(c) - 1;
  uint32_t u = extra == 3 ? c & 7 : extra == 2 ? c & 15 : extra == 1 ? c & 31 : c;
  while (extra-- > 0) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    u = u << 6 | (static_cast<unsigned char>(s[i++]) & 63);
  }
  return u;
}

inline void utf8_append(std::string& out, uint32_t u) {
  if (u < 0x80) {
    out += char(u);
  } else if (u < 0x800) {
    out += char(0xC0 | u >> 6);
    out += char(0x80 | (u & 63));
  } else if (u < 0x10000) {
    out += char(0xE0 | u >> 12);
    out += char(0x80 | (u >> 6 & 63));
    out += char(0x80 | (u & 63));
  } else {
    out += char(0xF0 | u >> 18);
    out += char(0x80 | (u >> 12 & 63));
    out += char(0x80 | (u >> 6 & 63));
    out += char(0x80 | (u & 63));
  }
}

}  // namespace simcore
