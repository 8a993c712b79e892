// SPDX-License-Identifier: GPL-3.0-or-later
// Console services: the text cursor and colour, printing with line wrap and
// a scrolling text window, the key poll, typed input, text to number, the
// clock, random numbers, the beep and the pacing of animations.
//
// Text: rows and columns count from 1. A text (or number) that does not fit
// in the rest of the row starts at column 1 of the next row, unless the
// cursor already is at column 1; longer texts wrap. The scrolling window is
// rows 1 to last-1: ending a line there scrolls it up one row; the last row
// is reached only with locate(). Texts are UTF-8, one character a cell.
//
// Keys: inkey() never waits. It returns "" when no key is waiting, one
// character (Enter "\r", Esc "\x1b", Backspace "\b", Tab "\t", or a typed
// character as UTF-8), or for an extended key a zero character followed by
// the scan-code character (see keys:: below).
//
// Pacing: the picture is shown at most once per frame (1/60 s). While it
// stands still, an empty poll waits up to one frame for a key, so a loop
// that only polls does not burn a processor. The counting loops of the
// original programs become delay_loop(n): n iterations take
// n / loop_rate seconds (loop_rate below). Pauses and loops that follow
// one another closely are timed together, so that even loops far shorter
// than the host's shortest wait keep their total length.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "format.h"

namespace simcore {

// ---- text ----------------------------------------------------------------
void locate(int row, int col);
void locate_col(int col);  // a column of the current row
int cursor_row();
int cursor_col();
void color(int fg);
void color(int fg, int bg);  // the background shows in the text mode only
int text_colour();
// print and print_line show a text in the chosen language (i18n.h): the
// catalogue's translation of the whole text if it has one.
void print(std::string_view text);             // the cursor stays after it
void print_line(std::string_view text = {});   // then ends the line
void print_verbatim(std::string_view text);    // as print, the text as it is in every language
void print_blanks(int n);
int text_width(std::string_view text);          // characters (cells) in a UTF-8 text

// ---- keys ----------------------------------------------------------------
namespace keys {
inline const std::string none;
inline const std::string enter = "\r";
inline const std::string esc = "\x1b";
inline const std::string backspace = "\b";
inline const std::string tab = "\t";
inline const std::string up{"\0H", 2};
inline const std::string down{"\0P", 2};
inline const std::string left{"\0K", 2};
inline const std::string right{"\0M", 2};
inline const std::string page_up{"\0I", 2};
inline const std::string page_down{"\0Q", 2};
inline const std::string home{"\0G", 2};
inline const std::string end{"\0O", 2};
inline const std::string ins{"\0R", 2};
inline const std::string del{"\0S", 2};
// F1 to F10: scan codes 59 to 68 (";" to "D").
inline std::string function_key(int n) { return {'\0', char(58 + n)}; }
}  // namespace keys

std::string inkey();
// Waits (idly) until a key arrives and returns it.
std::string wait_key();
// The oldest click (or tap) on the picture not taken yet, in the picture's
// pixels; nothing when none came. Only the menu reads the pointer: clicks
// arrive with the key polls (inkey() and the waits) and a poll that finds
// only a click returns "" at once.
struct PointerClick {
  int x, y;
};
std::optional<PointerClick> take_click();
// Forgets the clicks not taken (those made while a simulation ran).
void drop_clicks();
// Code of the last character of a key text (72 for Up, 13 for Enter), 0 for "".
int last_code(const std::string& key);

// ---- typed input -----------------------------------------------------------
struct InputOptions {
  bool question = true;  // print "? " after the prompt
  bool stay = false;     // keep the cursor after the typed text (no line end)
};
// One typed line, echoed and edited (Backspace) until Enter.
std::string input_line(std::string_view prompt = {}, InputOptions options = {});
// A typed number: empty gives 0; anything that is not one number prints
// "Redo from start" on a row of its own and asks again. A number beyond the
// range of a double comes back as an infinity of its sign, for the
// simulation to refuse in its own way.
double input_number(std::string_view prompt = {}, InputOptions options = {});
// The same, where Esc gives the question up: they return nothing then.
std::optional<std::string> input_line_or_esc(std::string_view prompt = {}, InputOptions options = {});
std::optional<double> input_number_or_esc(std::string_view prompt = {}, InputOptions options = {});
// Value of the leading numeric part of a text (blanks skipped, optional
// sign, digits, point, exponent with E or D); 0 if there is none. Beyond the
// range of a double it is the largest double of its sign.
double val(std::string_view text);

// ---- clock, random numbers, beep ------------------------------------------
double timer();  // seconds since midnight
void randomize(double seed);
// Reseed from the clock; with the command line's --seed, from that seed
// (plus the count of earlier reseeds, so that each reseed differs).
void randomize_timer();
float rnd();     // uniform in [0, 1)
void beep();
int beep_count();  // beeps so far (for tests)

// ---- pacing ----------------------------------------------------------------
constexpr double loop_rate = 1.0e6;  // counting-loop iterations per second
void delay_loop(double iterations);
void pause_seconds(double seconds);
// Shows the picture and waits for the next frame: one animation step per
// displayed frame.
void wait_frame();

}  // namespace simcore
