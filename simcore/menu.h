// SPDX-License-Identifier: GPL-3.0-or-later
// The menu shell: the title-and-selection screen around which every program
// runs. One procedure, driven by a constant layout record per program.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace simcore {

using Simulation = void (*)();

struct MenuItem {
  std::string_view text;
  int row, col;
};

enum class ExitVariant {
  mode_clear_line_blank,  // qd1: text mode, clear, address line, an empty line
  clear_mode_line,        // qd2, qd3, qd5: clear, text mode, address line
  mode_clear_colour_line, // qd4: text mode, clear, colour 7, address line
};

struct MenuLayout {
  std::string_view title;
  int16_t frame_bottom;
  int frame_colour;
  int title_row;
  int16_t title_box[4];
  int author_row;
  std::string_view subtitle;  // empty for none
  std::vector<MenuItem> items;
  int end_row, end_col;
  int hint_col;
  int16_t box_left, box_right;
  int16_t box_offset;
  bool fixed_frames;
  bool clear_after_enter;
  ExitVariant exit_variant;
};

// The address line of the exit screens: a blank and the project's contact
// address (set by the build).
std::string_view address_line();

// Runs the menu for good: draws it, moves the selection, calls the chosen
// simulation (sims[k - 1] for entry k; nullptr entries redraw the menu) and
// ends the program through the exit screen on "Fim !".
[[noreturn]] void run_menu_shell(const MenuLayout& layout, const std::vector<Simulation>& sims);

}  // namespace simcore
