// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter screens of the link simulations (antenna pointing, knife
// edge, parabolic antenna, link C/N) share one pattern: a row of outlined
// boxes, one per parameter, the selected box outlined in a brighter colour;
// the arrow keys pick a parameter and change it, Enter types a new value.
#pragma once
#include <optional>
#include <string>
#include <string_view>

// A row of boxes: box i spans x from 15 + pitch i to right + pitch i and y
// from top to bottom.
struct BoxRow {
  int pitch, right, top, bottom;
};

inline constexpr BoxRow pointing_boxes = {125, 125, 55, 85};  // antenna pointing's five parameters
inline constexpr BoxRow parameter_boxes = {125, 125, 22, 55};  // four parameters and "novo valor"
inline constexpr BoxRow result_boxes = {125, 125, 102, 135};   // five results
inline constexpr BoxRow link_boxes = {103, 110, 22, 55};       // the link budget's six parameters

void outline_box(const BoxRow& row, int i, int colour);
void outline_boxes(const BoxRow& row, int count, int colour);

// The box outlined last goes back to colour 3 and the box of param_index is
// outlined in `colour`; it is then the box outlined last.
void outline_selection(const BoxRow& row, int colour);

// param_index kept within 0 .. count - 1, wrapping at both ends.
void wrap_param_index(int count);

// What a key does on a parameter screen. The arrows and pages are known by
// the code of the key's last character, so the capital letters H, P, I, Q,
// K and M act like them.
enum class ParamKey { none, help, up, down, page_up, page_down, left, right, enter, esc };
ParamKey param_key(const std::string& key);

// The help screen of the parabolic antenna and of the link C/N, in the text
// mode: the title, the list of the parameters and the keys.
void show_parameter_help(const char* title, const char* parameters);

// The wait of a help screen: true for Enter, false for Esc; other keys are
// ignored.
bool help_enter();

// A new value for the selected parameter, typed at the cursor without a
// prompt; nothing when the typed text is empty. The text's number value is
// held in single precision (beyond that range, at its largest value).
std::optional<float> typed_value();

// Enter on a parameter screen: `box` of `row` is outlined in white while a
// new value is typed at (3, col), and the typed text is wiped with `blanks`
// afterwards (and before, when wipe_first). An empty text keeps the value.
void enter_value(const BoxRow& row, int box, int col, std::string_view blanks, bool wipe_first, float& value);
