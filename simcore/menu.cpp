// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu.h"

#include "console.h"
#include "display.h"
#include "host.h"
#include "i18n.h"

#ifndef SIMCORE_CONTACT_ADDRESS
#define SIMCORE_CONTACT_ADDRESS "contato@simulador-didatico.example"
#endif

namespace simcore {

std::string_view address_line() {
  static const std::string line = std::string(" ") + SIMCORE_CONTACT_ADDRESS;
  return line;
}

namespace {

void draw_menu(const MenuLayout& m, int n) {
  screen_mode(ScreenMode::graphics_640x480);
  clear_screen();
  box(2, 2, 638, m.frame_bottom, m.frame_colour);
  locate(m.title_row, 27);
  color(14);
  box(m.title_box[0], m.title_box[1], m.title_box[2], m.title_box[3], 11);
  print(m.title);
  color(7);
  for (const MenuItem& it : m.items) {
    locate(it.row, it.col);
    print_line(it.text);
  }
  locate(m.end_row, m.end_col);
  print(N_("Fim !"));
  locate(m.end_row, m.hint_col);
  print(N_("↑↓ para selecionar e Enter"));
  locate(m.author_row, 28);
  color(10);
  print(N_("Autor : Tavoreno"));
  if (!m.subtitle.empty()) {
    locate(4, 28);
    color(11);
    print_line(m.subtitle);
  }
  if (m.fixed_frames)
    for (int k = 1; k <= n; ++k) box(m.box_left, m.box_offset + 32 * k, m.box_right, m.box_offset + 32 * k + 32, 4);
}

// The entry whose selection box holds the point (x, y) of the screen, 0 for
// none: the boxes of consecutive entries are 32 pixels apart and share an
// edge, which goes to the lower entry.
int entry_at(const MenuLayout& m, int n, int x, int y) {
  const int bottom = m.box_offset + 32 * n + 32;
  if (x < m.box_left || x > m.box_right || y < m.box_offset + 32 || y > bottom) return 0;
  return y == bottom ? n : (y - m.box_offset) / 32;
}

[[noreturn]] void exit_screen(ExitVariant v) {
  switch (v) {
    case ExitVariant::mode_clear_line_blank:
      screen_mode(ScreenMode::text_80x25);
      clear_screen();
      color(7, 0);  // the text mode's own colours: this variant sets none
      print_verbatim(address_line());  // (an address: the same in every language)
      print_line();
      print_line();
      break;
    case ExitVariant::clear_mode_line:
      clear_screen();
      screen_mode(ScreenMode::text_80x25);
      color(7, 0);  // the text mode's own colours: this variant sets none
      print_verbatim(address_line());  // (an address: the same in every language)
      print_line();
      break;
    case ExitVariant::mode_clear_colour_line:
      screen_mode(ScreenMode::text_80x25);
      clear_screen();
      color(7);
      print_verbatim(address_line());  // (an address: the same in every language)
      print_line();
      break;
  }
  throw ProgramEnd{0, true};
}

}  // namespace

void run_menu_shell(const MenuLayout& m, const std::vector<Simulation>& sims) {
  const int n = int(m.items.size()) + 1;
  for (;;) {
    draw_menu(m, n);
    drop_clicks();  // (made while the simulation ran)
    int16_t sel = int16_t(n), prev = int16_t(n);
    const int erase = m.fixed_frames ? 4 : 0;
    for (;;) {
      const std::string k = inkey();
      if (k == keys::down && ++sel > n) sel = 1;
      if (k == keys::up && --sel < 1) sel = int16_t(n);
      // A click on an entry selects it and starts it, as the arrows and
      // Enter would.
      int clicked = 0;
      if (k.empty())
        if (const auto c = take_click()) clicked = entry_at(m, n, c->x, c->y);
      if (clicked) sel = int16_t(clicked);
      if (sel != prev) box(m.box_left, m.box_offset + 32 * prev, m.box_right, m.box_offset + 32 * prev + 32, erase);
      box(m.box_left, m.box_offset + 32 * sel, m.box_right, m.box_offset + 32 * sel + 32, 13);
      prev = sel;
      if (k == keys::enter || clicked) break;
    }
    if (m.clear_after_enter) clear_screen();
    const int choice = sel;
    if (choice == n) exit_screen(m.exit_variant);
    const size_t i = size_t(choice - 1);
    if (i < sims.size() && sims[i]) sims[i]();
  }
}

}  // namespace simcore
