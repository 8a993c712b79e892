// SPDX-License-Identifier: GPL-3.0-or-later
// Number formatting of the console: the plain number format and numeric
// pictures ("##.#", "+###", ...).
//
// Plain format: a sign place (blank or "-"), the digits, one trailing blank.
// Reals are rounded half away from zero to 7 significant digits (16 for
// double precision), trailing zeros dropped. Written as D x 10^e with D the
// integer of those digits, the number is printed in fixed notation when |e|
// and the count of digits before the point are both at most 7 (16), with no
// "0" before the point (".05"); otherwise as one digit, the point and the
// rest, then "E" ("D" for double precision), the exponent's sign and at
// least two exponent digits ("1.5E+08").
//
// Pictures: "#" digit places, at most one ".", an optional leading "+".
//  1. the value's first 16 significant digits are rounded half away from
//     zero at the last place after the point (or to an integer);
//  2. right-aligned with blanks on the left, decimals always in full;
//  3. a leading "+" prints "+" or "-"; otherwise a negative value takes a
//     place for "-"; the sign stands just before the first digit;
//  4. below 1 in magnitude, "0" precedes the point only if a place before it
//     is still free ("#.##": 0.5 -> "0.50", -0.5 -> "-.50");
//  5. too many digits before the point: "%" then the number in full; more
//     than four places too many: "%" then exponent notation.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace simcore {

std::string num(float v);         // single precision
std::string num(double v);        // double precision
std::string num_int(long long v);  // integers
inline std::string num(short v) { return num_int(v); }
inline std::string num(int v) { return num_int(v); }
inline std::string num(long v) { return num_int(v); }
inline std::string num(long long v) { return num_int(v); }

std::string picture(std::string_view pic, double v);

}  // namespace simcore
