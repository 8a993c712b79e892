// SPDX-License-Identifier: GPL-3.0-or-later
#include "format.h"

#include "i18n.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace simcore {

namespace {

// A non-negative decimal d1.d2d3... x 10^exp; no digits means zero.
struct Decimal {
  std::string digits;
  int exp = 0;
};

// The decimal digits of |v|: `sig` significant digits as printf rounds them.
Decimal decimal_of(double v, int sig) {
  Decimal d;
  v = std::fabs(v);
  if (v == 0 || !std::isfinite(v)) return d;
  char buf[160];
  std::snprintf(buf, sizeof buf, "%.*e", sig - 1, v);
  const char* e = buf;
  for (; *e && *e != 'e'; ++e)
    if (*e >= '0' && *e <= '9') d.digits += *e;
  d.exp = std::atoi(e + 1);
  return d;
}

void strip_zeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.exp = 0;
}

// Keep the first n digits, rounding half away from zero.
void round_digits(Decimal& d, int n) {
  if (n < 0) {
    d.digits.clear();
    return;
  }
  if (int(d.digits.size()) <= n) return;
  const bool up = d.digits[size_t(n)] >= '5';
  d.digits.resize(size_t(n));
  if (up) {
    int i = n - 1;
    for (; i >= 0; --i) {
      if (d.digits[size_t(i)] == '9') {
        d.digits[size_t(i)] = '0';
      } else {
        ++d.digits[size_t(i)];
        break;
      }
    }
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      d.digits.pop_back();
      ++d.exp;
      if (n == 0) d.digits = "1";
    }
  }
  strip_zeros(d);
}

// Round half away from zero so that the last digit kept is 10^-places.
void round_places(Decimal& d, int places) {
  if (d.digits.empty()) return;
  const int keep = d.exp + 1 + places;
  if (keep == 0) {  // the first digit is just below the last place
    if (d.digits[0] >= '5') {
      d.digits = "1";
      d.exp = -places;
    } else {
      d.digits.clear();
    }
    return;
  }
  round_digits(d, keep);
}

std::string exponent_form(const Decimal& d, char letter) {
  std::string s(1, d.digits[0]);
  if (d.digits.size() > 1) s += "." + d.digits.substr(1);
  char e[16];
  std::snprintf(e, sizeof e, "%c%c%02d", letter, d.exp < 0 ? '-' : '+', std::abs(d.exp));
  return s + e;
}

// Integer digits and fraction of a rounded decimal, fraction padded to `places`.
void split(const Decimal& d, int places, std::string& whole, std::string& frac) {
  whole.clear();
  frac.assign(size_t(places), '0');
  for (size_t i = 0; i < d.digits.size(); ++i) {
    const int pos = d.exp - int(i);  // power of ten of this digit
    if (pos >= 0) {
      if (whole.empty()) whole.assign(size_t(pos + 1), '0');
      whole[whole.size() - 1 - size_t(pos)] = d.digits[i];
    } else if (-pos <= places) {
      frac[size_t(-pos - 1)] = d.digits[i];
    }
  }
  if (!d.digits.empty() && d.exp >= 0 && whole.empty()) whole = "0";
}

std::string plain_real(double v, int sig, char letter) {
  if (std::isnan(v)) return N_(" NaN ");
  if (std::isinf(v)) return v < 0 ? N_("-INF ") : N_(" INF ");
  // Exact digits first, so that the rounding to `sig` digits is half away
  // from zero on the true value.
  Decimal d = decimal_of(v, 120);
  round_digits(d, sig);
  strip_zeros(d);
  std::string body;
  if (d.digits.empty()) {
    body = "0";
  } else {
    const int n = int(d.digits.size());
    const int e = d.exp - (n - 1);
    const int before = d.exp >= 0 ? d.exp + 1 : 0;
    if (std::abs(e) <= sig && before <= sig) {
      std::string whole, frac;
      split(d, std::max(0, n - 1 - d.exp), whole, frac);
      body = whole + (frac.empty() ? "" : "." + frac);
    } else {
      body = exponent_form(d, letter);
    }
  }
  return (v < 0 && !d.digits.empty() ? "-" : " ") + body + " ";
}

}  // namespace

std::string num(float v) { return plain_real(double(v), 7, 'E'); }
std::string num(double v) { return plain_real(v, 16, 'D'); }
std::string num_int(long long v) {
  // Built from the right in a buffer: long tables print thousands of these.
  char buf[24];
  char* p = buf + sizeof buf;
  *--p = ' ';
  unsigned long long u = v < 0 ? -(unsigned long long)v : (unsigned long long)v;
  do {
    *--p = char('0' + u % 10);
    u /= 10;
  } while (u);
  *--p = v < 0 ? '-' : ' ';
  return std::string(p, buf + sizeof buf);
}

std::string picture(std::string_view pic, double v) {
  const bool plus = !pic.empty() && pic[0] == '+';
  int before = 0, after = 0;
  bool point = false;
  for (size_t i = plus ? 1 : 0; i < pic.size(); ++i) {
    if (pic[i] == '.') point = true;
    else if (pic[i] == '#') (point ? after : before)++;
  }
  const size_t width = pic.size();
  if (!std::isfinite(v)) return "%" + num(v);

  Decimal d = decimal_of(v, 16);
  strip_zeros(d);
  round_places(d, after);
  const bool neg = v < 0 && !d.digits.empty();
  std::string whole, frac;
  split(d, after, whole, frac);

  const std::string sign = plus ? (neg ? "-" : "+") : (neg ? "-" : "");
  const int sign_in_digits = (!plus && neg) ? 1 : 0;  // "-" takes a digit place
  const int free_places = before - sign_in_digits - int(whole.size());
  if (whole.empty() && (free_places >= 1 || !point)) whole = "0";
  const int need = int(whole.size()) + sign_in_digits;
  std::string body = sign + whole + (point ? "." + frac : "");
  if (need > before) {
    if (need - before > 4) {
      Decimal e = decimal_of(v, 16);
      round_digits(e, std::max(1, before + after));
      strip_zeros(e);
      return "%" + std::string(neg ? "-" : (plus ? "+" : "")) + exponent_form(e, 'E');
    }
    return "%" + body;
  }
  if (body.size() < width) body.insert(0, width - body.size(), ' ');
  return body;
}

}  // namespace simcore
