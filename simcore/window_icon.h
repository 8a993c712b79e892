// SPDX-License-Identifier: GPL-3.0-or-later
// The window's icon: the same picture as the program's desktop icon. The
// build draws the icon from one of the program's screens and links its PNG
// file into the program as `program_icon`; a build without it (the tests,
// the build's own tools) links simcore's empty one instead.
#pragma once
#include <cstddef>

struct SDL_Window;

namespace simcore {

struct EmbeddedPng {
  const unsigned char* bytes;
  size_t size;  // 0: no icon
};

extern const EmbeddedPng program_icon;

// Sets program_icon as the window's icon; false where there is none or it
// cannot be read (the window then keeps the desktop's default).
bool set_window_icon(SDL_Window* window);

}  // namespace simcore
