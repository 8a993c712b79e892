// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the console's number formats. Every value the fuzzer makes
// (any bit pattern, decimal-looking values near rounding ties, the limits of
// both precisions, zeros of either sign, infinities and NaN) goes through the
// plain format of both precisions and of integers and through every numeric
// picture the programs use, plus one picture the fuzzer makes up. What is
// checked is what a reader of the screen relies on:
//  - a plain number is a sign place, the digits in fixed or exponent form as
//    the digit count and the exponent decide, and one blank; read back, it
//    is the value to within half a unit of its last digit;
//  - a picture's output has exactly the picture's width, with the sign and
//    the "0" before the point where the rules put them, and reads back to
//    the value rounded at the picture's last place; or, when the digits do
//    not fit, it is the "%" form, which reads back the same way;
//  - no "-" stands before a value that printed as zero.
#include <fuzzer/FuzzedDataProvider.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "simcore/console.h"
#include "simcore/format.h"

namespace {

const char* const pictures_in_use[] = {
    "##",      "###",      "####",      "#####",     "#.#",       "#.##",        "#.###",
    "#.####",  "#.#####",  "##.#",      "##.##",     "##.###",    "###.#",       "###.##",
    "###.###", "###.####", "####.#",    "#####.#",   "#####.###", "#######.#",   "#######.###",
    "########.###", "+#.#", "+##.#",    "+###",      "+###.#",
};

[[noreturn]] void fail(const std::string& what, double v, const std::string& out) {
  std::fprintf(stderr, "fuzz_format: %s\n  value %.17g (bits %016llx)\n  printed [%s]\n", what.c_str(), v,
               [v] { unsigned long long b; std::memcpy(&b, &v, sizeof b); return b; }(), out.c_str());
  std::abort();
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// ---- plain format ------------------------------------------------------------

// sig: significant digits of the precision (7 or 16); letter: 'E' or 'D'.
void check_plain(double v, const std::string& out, int sig, char letter) {
  if (std::isnan(v)) {
    if (out != " NaN ") fail("NaN printed otherwise", v, out);
    return;
  }
  if (std::isinf(v)) {
    if (out != (v < 0 ? "-INF " : " INF ")) fail("an infinity printed otherwise", v, out);
    return;
  }
  if (out.size() < 3 || (out[0] != ' ' && out[0] != '-') || out.back() != ' ') fail("no sign place or no trailing blank", v, out);
  const std::string body = out.substr(1, out.size() - 2);
  const size_t e_at = body.find(letter);
  std::string digits;  // the significant digits D, trailing zeros dropped
  int exp10 = 0;       // the value is D x 10^exp10
  int before = 0;      // digits before the point
  if (e_at == std::string::npos) {
    // Fixed: digits, at most one point, no "0" before the point, no
    // trailing zeros after it, no point at the end.
    const size_t point = body.find('.');
    const std::string whole = body.substr(0, point), frac = point == std::string::npos ? "" : body.substr(point + 1);
    for (const char c : whole + frac)
      if (!digit(c)) fail("a stray character in a fixed-form number", v, out);
    if (point != std::string::npos && (frac.empty() || frac.back() == '0' || whole == "0" || body.find('.', point + 1) != std::string::npos))
      fail("a badly formed fraction", v, out);
    if (whole.empty() && frac.empty()) fail("no digits", v, out);
    if (whole.size() > 1 && whole[0] == '0') fail("a leading zero", v, out);
    if (body == "0") {
      if (out[0] == '-') fail("a minus before zero", v, out);
      if (v != 0) fail("a value other than zero printed as 0", v, out);
      return;
    }
    before = int(whole.size());
    digits = whole + frac;
    exp10 = -int(frac.size());
    while (!digits.empty() && digits[0] == '0') digits.erase(0, 1);
    while (!digits.empty() && digits.back() == '0') digits.pop_back(), ++exp10;
  } else {
    // Exponent form: one digit, "." and more if any, the letter, sign, two or more digits.
    const std::string mant = body.substr(0, e_at), ex = body.substr(e_at + 1);
    if (mant.empty() || !digit(mant[0]) || mant[0] == '0') fail("a bad first digit in exponent form", v, out);
    if (mant.size() > 1 && (mant[1] != '.' || mant.size() < 3 || mant.back() == '0')) fail("a bad mantissa", v, out);
    for (size_t i = 2; i < mant.size(); ++i)
      if (!digit(mant[i])) fail("a stray character in the mantissa", v, out);
    if (ex.size() < 3 || (ex[0] != '+' && ex[0] != '-') || (ex.size() > 3 && ex[1] == '0')) fail("a bad exponent", v, out);
    for (size_t i = 1; i < ex.size(); ++i)
      if (!digit(ex[i])) fail("a stray character in the exponent", v, out);
    digits = mant.substr(0, 1) + (mant.size() > 2 ? mant.substr(2) : "");
    const int e = std::atoi(ex.c_str());
    exp10 = e - int(digits.size() - 1);
    before = e >= 0 ? e + 1 : 0;
  }
  if (int(digits.size()) > sig) fail("more digits than the precision has", v, out);
  const bool fixed = std::abs(exp10) <= sig && before <= sig;
  if (fixed != (e_at == std::string::npos)) fail(fixed ? "exponent form where fixed is due" : "fixed form where an exponent is due", v, out);
  if ((out[0] == '-') != (v < 0)) fail("the sign place disagrees with the value", v, out);
  // Read back: within half a unit of the last of `sig` digits.
  std::string readable = body;
  if (e_at != std::string::npos) readable[e_at] = 'E';
  const double r = simcore::val((out[0] == '-' ? "-" : "") + readable);
  const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(v))) - (sig - 1));
  // (reading the digits back rounds once more, to the nearest double)
  if (!(std::fabs(r - v) <= 0.5 * unit * (1 + 1e-9) + std::fabs(v) * 2.3e-16 + 1e-320)) fail("reads back to another value: " + std::to_string(r), v, out);
}

// ---- pictures ------------------------------------------------------------------

void check_picture(const std::string& pic, double v) {
  const std::string out = simcore::picture(pic, v);
  const std::string ctx = "picture \"" + pic + "\": ";
  if (!std::isfinite(v)) {
    if (out != "%" + simcore::num(v)) fail(ctx + "a non-finite value not in the overflow form", v, out);
    return;
  }
  const bool plus = pic[0] == '+';
  int before = 0, after = 0;
  bool point = false;
  for (const char c : pic) {
    if (c == '.') point = true;
    else if (c == '#') (point ? after : before)++;
  }
  const bool overflow = !out.empty() && out[0] == '%';
  std::string s = overflow ? out.substr(1) : out;
  if (!overflow && out.size() != pic.size()) fail(ctx + "not the picture's width", v, out);
  // blanks, sign, digits, point, decimals (or, in the overflow form, an exponent)
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  if (overflow && i) fail(ctx + "blanks in the overflow form", v, out);
  char sign = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) sign = s[i++];
  if (plus && !sign) fail(ctx + "no sign for a \"+\" picture", v, out);
  if (!plus && sign == '+') fail(ctx + "a \"+\" without one in the picture", v, out);
  const size_t int_start = i;
  while (i < s.size() && digit(s[i])) ++i;
  const std::string whole = s.substr(int_start, i - int_start);
  const size_t e_at = s.find('E');
  const bool exp_form = overflow && e_at != std::string::npos;
  const double r = simcore::val(s);
  if (exp_form) {
    // "%", sign, then the value to before + after significant digits in
    // exponent form. Those digits are rounded from the 16 that pictures
    // take, which were rounded once already: the two roundings together may
    // land up to half a unit of the 16th digit beyond half a unit of the
    // last digit kept (1.0025205227477247 to 15 digits is 1.00252052274773,
    // by way of 1.002520522747725).
    const int sig = std::min(16, std::max(1, before + after));
    const double bound =
        (0.5 * std::pow(10.0, 1 - sig) + (sig < 16 ? 0.5e-15 : 0.0)) * std::fabs(v) * (1 + 1e-9) + std::fabs(v) * 2.3e-16;
    if (!(std::fabs(r - v) <= bound)) fail(ctx + "the exponent form reads back to another value", v, out);
    const double half = 0.5 * std::pow(10.0, -after);
    if (std::fabs(v) + half < std::pow(10.0, before + 4 - (sign && !plus ? 1 : 0)) * (1 - 1e-12))
      fail(ctx + "exponent form for a value that fits in the full form", v, out);
    return;
  }
  std::string frac;
  if (point) {
    if (i >= s.size() || s[i] != '.') fail(ctx + "no point", v, out);
    frac = s.substr(i + 1);
    if (int(frac.size()) != after) fail(ctx + "decimals not in full", v, out);
    for (const char c : frac)
      if (!digit(c)) fail(ctx + "a stray character in the decimals", v, out);
  } else if (i != s.size()) {
    fail(ctx + "a stray character", v, out);
  }
  // The value, rounded at the last place, then its sign and leading zero.
  const double half = 0.5 * std::pow(10.0, -after);
  if (!(std::fabs(r - v) <= half * (1 + 1e-9) + std::fabs(v) * 1e-15)) fail(ctx + "reads back to another value", v, out);
  const bool zero = r == 0;
  if (sign == '-' && zero) fail(ctx + "a minus before zero", v, out);
  if (!zero && (sign == '-') != (v < 0)) fail(ctx + "the sign disagrees with the value", v, out);
  const int sign_place = sign == '-' && !plus ? 1 : 0;
  if (whole.size() > 1 && whole[0] == '0') fail(ctx + "a leading zero", v, out);
  const int whole_digits = whole == "0" ? 0 : int(whole.size());
  if (whole_digits == 0) {
    // below 1: "0" before the point only where a place is still free
    const bool free_place = before - sign_place >= 1;
    if ((whole == "0") != (free_place || !point)) fail(ctx + "the \"0\" before the point is wrong", v, out);
  }
  const int need = whole_digits + sign_place;
  if (overflow != (need > before)) fail(ctx + (overflow ? "overflow form for digits that fit" : "digits that do not fit"), v, out);
  if (overflow && need - before > 4) fail(ctx + "full form where the exponent form is due", v, out);
}

// A picture of the same grammar: "+"?, 1 to 12 "#", then "." and 1 to 8 "#".
std::string made_up_picture(FuzzedDataProvider& in) {
  std::string p = in.ConsumeBool() ? "+" : "";
  p.append(in.ConsumeIntegralInRange<size_t>(1, 12), '#');
  if (const size_t after = in.ConsumeIntegralInRange<size_t>(0, 8)) p += "." + std::string(after, '#');
  return p;
}

double make_value(FuzzedDataProvider& in) {
  static const double special[] = {
      0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 0.05, 9.5, 99.95, 999.995, 0.125, 2.675, 1e16, 9999999999999998.0,
      9999999.5, 99999995.0, DBL_MAX, -DBL_MAX, DBL_MIN, -DBL_MIN, std::numeric_limits<double>::denorm_min(),
      FLT_MAX, -FLT_MAX, FLT_MIN, std::numeric_limits<float>::denorm_min(), 1e38, 1e-38, 1e300, 1e-300,
      std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN(), 32767.0, -32768.0, 2147483647.0, -2147483648.0};
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: {  // any double
      const uint64_t bits = in.ConsumeIntegral<uint64_t>();
      double v;
      std::memcpy(&v, &bits, sizeof v);
      return v;
    }
    case 1: {  // any float
      const uint32_t bits = in.ConsumeIntegral<uint32_t>();
      float f;
      std::memcpy(&f, &bits, sizeof f);
      return double(f);
    }
    case 2: {  // a decimal: up to 17 digits over a power of ten (ties and their neighbours)
      const long long m = in.ConsumeIntegralInRange<long long>(-99999999999999999LL, 99999999999999999LL);
      const int k = in.ConsumeIntegralInRange(-25, 25);
      const long double p = std::pow(10.0L, std::abs(k));
      return double(k < 0 ? (long double)m / p : (long double)m * p);
    }
    default: {  // a special value, a few steps away
      double v = special[in.ConsumeIntegralInRange<size_t>(0, std::size(special) - 1)];
      const int steps = in.ConsumeIntegralInRange(-3, 3);
      for (int s = 0; s < std::abs(steps); ++s) v = std::nextafter(v, steps < 0 ? -INFINITY : INFINITY);
      return v;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const double v = make_value(in);
  const std::string pic = made_up_picture(in);
  const long long n = in.ConsumeIntegral<long long>();

  check_plain(v, simcore::num(v), 16, 'D');
  const float f = float(v);
  check_plain(double(f), simcore::num(f), 7, 'E');
  const std::string ni = simcore::num_int(n);
  if (ni != (n < 0 ? "" : " ") + std::to_string(n) + " ") fail("an integer printed otherwise", double(n), ni);
  for (const char* p : pictures_in_use) check_picture(p, v);
  check_picture(pic, v);
  return 0;
}
