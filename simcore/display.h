// SPDX-License-Identifier: GPL-3.0-or-later
// Display services: the screen modes, the frame buffer and the drawing
// vocabulary of the simulations (lines with style patterns, boxes, pixels,
// circles and arcs with aspect, flood fill, palette).
//
// The screen is a plain frame buffer of colour indices plus a palette; a
// host shows it (see host.h). Every drawing call takes real coordinates,
// rounds them to the nearest pixel (ties to even) and clips whatever falls
// outside the screen, however far away: nothing drawn can fail.
//
// Line styles: a 16-bit pattern, bit 15 first, one bit per pixel along the
// line, 1 drawn and 0 left untouched. A line's pattern starts at its end with
// the smaller x (for a vertical line, at its first point); on a box outline
// it runs on from one side to the next.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace simcore {

enum class ScreenMode {
  graphics_640x480,      // 16 colours, 80 x 30 cells of 8 x 16
  graphics_320x200,      // 16 colours, 40 x 25 cells of 8 x 8
  graphics_320x200_256,  // 256 programmable palette entries, 40 x 25 cells of 8 x 8
  text_80x25,            // 16 colours, 80 x 25 cells of 8 x 16 (640 x 400 pixels)
};

struct Point {
  double x = 0, y = 0;
};

// The whole visible state of the screen.
struct Frame {
  ScreenMode mode = ScreenMode::graphics_640x480;
  int width = 640, height = 480;
  int cols = 80, rows = 30, cell_height = 16;
  std::vector<uint8_t> pixels;          // width * height colour indices
  std::array<uint32_t, 256> palette{};  // 6-bit levels: red | green << 8 | blue << 16
  std::vector<uint32_t> text;           // rows * cols code points, 0 = nothing printed
  // Grows at every change of the picture; `shown` is its value when a host
  // last showed the frame.
  uint64_t changes = 1, shown = 0;

  bool dirty() const { return changes != shown; }  // changed since the host last showed it

  int colours() const { return mode == ScreenMode::graphics_320x200_256 ? 256 : 16; }
  uint8_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
  // 8-bit RGB of a colour index: a 6-bit level v shows as v * 255 / 63, rounded.
  std::array<uint8_t, 3> rgb(int index) const;
  // The text grid as UTF-8 lines, trailing blanks removed, one '\n' per row.
  std::string text_dump() const;
};

// The screen every drawing call works on, finished: its pixels and text
// grid are what a host shows. Change them only through the calls below.
Frame& screen();
// The same frame, not finished: text rows printed or scrolled since may not
// be drawn yet (see draw_cell), so its pixels and text grid must not be
// read; its mode, sizes and dirty flag are current. For the console's paths
// that run at every character and every poll; present what screen() returns.
Frame& screen_unfinished();

// ---- modes -------------------------------------------------------------
// Selecting a mode clears the screen, resets the palette to the mode's
// default, and puts the text cursor at row 1, column 1.
void screen_mode(ScreenMode mode);
// Whole screen to colour 0, text grid emptied, cursor to row 1, column 1.
void clear_screen();

// ---- drawing -----------------------------------------------------------
constexpr uint16_t solid = 0xFFFF;

void pset(double x, double y, int colour);
void pset(double x, double y);  // in the current text colour
int point(double x, double y);  // colour index at a pixel, -1 off screen
void line(double x1, double y1, double x2, double y2, int colour, uint16_t style = solid);
// Line from the last point used to (x, y).
void line_to(double x, double y, int colour, uint16_t style = solid);
void box(double x1, double y1, double x2, double y2, int colour, uint16_t style = solid);
void fill_box(double x1, double y1, double x2, double y2, int colour);

// Circle of radius r. aspect < 1: r across and aspect * r down; aspect > 1:
// r / aspect across and r down. Without an aspect, 1 in the 640 x 480 mode
// and 213/256 in the 320 x 200 modes.
void circle(double cx, double cy, double r, int colour);
void circle(double cx, double cy, double r, int colour, double aspect);
// Arc counter-clockwise from start to end, in radians from the +x direction
// with y up. A negative angle also draws the radius to that end of the arc,
// and its absolute value is used.
void arc(double cx, double cy, double r, int colour, double start, double end);
void arc(double cx, double cy, double r, int colour, double start, double end, double aspect);
double default_aspect();

// Fill the region around (x, y) that is bounded by pixels of the border
// colour (4-connected). Without a border colour, the fill colour bounds it.
void flood_fill(double x, double y, int fill, int border);
void flood_fill(double x, double y, int fill);

// The last point used: second end of a line, centre of a circle, pixel set.
Point last_point();
void set_last_point(double x, double y);

// Palette entry of the 256-colour mode: red + 256 green + 65536 blue, each
// level 0 to 63. Pixels already drawn in that entry change colour too.
void set_palette(int index, long value);

// ---- text cells (used by the console) ------------------------------------
// Draws one opaque cell: glyph in fg, the rest in bg; records the character
// in the text grid. A row that holds only text cells is drawn from them when
// the frame is next finished (screen(), or any other drawing), so that a
// printout that scrolls many times a frame draws each row once a frame.
void draw_cell(int row, int col, uint32_t code_point, int fg, int bg);
// The same for n cells from column col on in one row (what does not fit in
// the row is left out).
void draw_cells(int row, int col, const uint32_t* code_points, int n, int fg, int bg);
// The text grid as text_dump() writes it, but with only the cells that the
// picture still shows: a cell whose glyph later drawing has covered or
// crossed (an ink pixel no longer in the cell's colour), or whose colour
// left the glyph no paper to stand out from, reads as a blank. What a
// reader of the screen is told.
std::string shown_text();
// Scrolls rows first..last (1-based) up one text row; the freed row is
// filled with bg and emptied in the text grid.
void scroll_rows(int first, int last, int bg);
// Underline caret in a cell, drawn (on) or removed (off) without touching the
// text grid; used while a line is being typed.
void draw_caret(int row, int col, int colour, bool on);
// The colour pset() uses when none is given (the console's text colour).
void set_pset_colour(int colour);
// Puts the console's text cursor at row 1, column 1 (console.cpp).
void console_home();

}  // namespace simcore
