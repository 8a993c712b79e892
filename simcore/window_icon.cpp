// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_icon.h"

#include <SDL.h>
#include <png.h>

#include <vector>

namespace simcore {

// Decodes the linked-in PNG to RGBA pixels in memory and hands them to SDL as the window's icon,
// returning false at the first step that fails.
bool set_window_icon(SDL_Window* window) {
  if (program_icon.size == 0) return false;
  png_image im{};
  im.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&im, program_icon.bytes, program_icon.size)) return false;
  im.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(im));
  const bool read = png_image_finish_read(&im, nullptr, rgba.data(), 0, nullptr) != 0;
  png_image_free(&im);
  if (!read) return false;
  // The surface borrows the pixels of `rgba`, so the vector must outlive its use; a 32-pixel-wide
  // icon has rows of 128 bytes.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), int(im.width), int(im.height), 32,
                                                         int(im.width) * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return false;
  SDL_SetWindowIcon(window, icon);  // (copies the pixels)
  SDL_FreeSurface(icon);
  return true;
}

}  // namespace simcore
