// SPDX-License-Identifier: GPL-3.0-or-later
// The row of parameter boxes, the keys and the typed values shared by the
// parameter screens of the link simulations.
#include "parameter_boxes.h"

#include <algorithm>
#include <cfloat>

#include "qd3.h"
#include "simcore/console.h"
#include "simcore/display.h"
#include "simcore/i18n.h"
#include "simcore/numeric.h"

using namespace simcore;

// Draws the boxes that mark the parameters and turns keys and typed text into a selection or a new
// value, for screens that each pass their own BoxRow. The selection lives in the globals
// param_index and outlined_index, so it carries over from one screen to the next. Call
// wrap_param_index before outline_selection, which draws at the index without checking it.
void outline_box(const BoxRow& row, int i, int colour) {
  box(row.pitch * i + 15, row.top, row.pitch * i + row.right, row.bottom, colour);
}

void outline_boxes(const BoxRow& row, int count, int colour) {
  for (int i = 0; i < count; ++i) outline_box(row, i, colour);
}

// The old box is dimmed first, so when the selection has not moved the second outline wins and the
// box stays bright.
void outline_selection(const BoxRow& row, int colour) {
  outline_box(row, outlined_index, 3);
  outline_box(row, param_index, colour);
  outlined_index = param_index;
}

// This is no modulo: with count 4, -1 becomes 3, but 4 and 6 both become 0.
void wrap_param_index(int count) {
  if (param_index < 0) param_index = int16_t(count - 1);
  if (param_index > count - 1) param_index = 0;
}

ParamKey param_key(const std::string& key) {
  if (key == "?") return ParamKey::help;
  if (key == keys::enter) return ParamKey::enter;
  if (key == keys::esc) return ParamKey::esc;
  switch (last_code(key)) {
    case 72: return ParamKey::up;
    case 80: return ParamKey::down;
    case 73: return ParamKey::page_up;
    case 81: return ParamKey::page_down;
    case 75: return ParamKey::left;
    case 77: return ParamKey::right;
    default: return ParamKey::none;
  }
}

void show_parameter_help(const char* title, const char* parameters) {
  screen_mode(ScreenMode::text_80x25);
  color(14);
  locate(6, 1);
  print_line(title);
  print_line();
  print_line();
  print_line();
  color(7);
  const struct {
    int row;
    const char* text;
  } lines[] = {
      {10, N_("     setas para dir./esq. : escolha do parametro :")},
      {12, parameters},
      {14, N_("     setas para cima/baixo : alteram o parametro (ajuste fino : de 1 em 1)")},
      {16, N_("     Pup/Pdown : alteram o parametro (ajuste grosso : de 10 em 10)")},
      {19, N_("     para entrar un novo valor do parametro selecionado: Enter, valor, Enter.")},
      {21, N_("     tecla ? : tela atual. ")},
      {23, N_("     Enter : executar.                                         Esc : Sair.")},
  };
  for (const auto& l : lines) {
    locate(l.row, 1);
    print_line(l.text);
  }
}

bool help_enter() {
  for (;;) {
    const std::string key = wait_key();
    if (key == keys::enter) return true;
    if (key == keys::esc) return false;
  }
}

// The clamp works in double before narrowing, so a typed 1e39 becomes about 3.4e38.
std::optional<float> typed_value() {
  const std::string text = input_line({}, {.question = false, .stay = true});
  if (text.empty()) return std::nullopt;
  // An infinite parameter would turn the figures into inf and NaN.
  return single(std::clamp(val(text), -double(FLT_MAX), double(FLT_MAX)));
}

void enter_value(const BoxRow& row, int box, int col, std::string_view blanks, bool wipe_first, float& value) {
  outline_box(row, box, 15);
  if (wipe_first) {
    locate(3, col);
    print(blanks);
  }
  // Printing the blanks moved the cursor, and the typing starts wherever it stands.
  locate(3, col);
  if (const std::optional<float> v = typed_value()) value = *v;
  locate(3, col);
  print(blanks);
  // Even a selected box is left in colour 3; outlined_index is unchanged, so the next
  // outline_selection brightens it again.
  outline_box(row, box, 3);
}
