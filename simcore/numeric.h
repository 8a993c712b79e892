// SPDX-License-Identifier: GPL-3.0-or-later
// Numeric helpers shared by every simulation: the conversions of the
// programs' arithmetic, in one place.
//
//  * Real to integer conversions round to nearest, ties to even (2.5 -> 2,
//    3.5 -> 4), as the original integer conversions did.
//  * 16- and 32-bit conversions saturate at the type's limits instead of
//    overflowing, so an out-of-range value can never be undefined behaviour.
//  * floor_int is the "largest integer not above" conversion.
//  * single() forces a value through single precision, for formulas whose
//    intermediate results were single precision.
#pragma once
#include <cmath>
#include <cstdint>

namespace simcore {

// Nearest integer as a real, ties to even. NaN stays NaN.
inline double round_even(double v) { return std::nearbyint(v); }

// Round to nearest, ties to even, then saturate to 16 bits (NaN gives 0).
inline int16_t to_i16(double v) {
  if (std::isnan(v)) return 0;
  double r = std::nearbyint(v);
  if (r < -32768.0) return INT16_MIN;
  if (r > 32767.0) return INT16_MAX;
  return static_cast<int16_t>(r);
}

// Round to nearest, ties to even, then saturate to 32 bits (NaN gives 0).
inline int32_t to_i32(double v) {
  if (std::isnan(v)) return 0;
  double r = std::nearbyint(v);
  if (r < -2147483648.0) return INT32_MIN;
  if (r > 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(r);
}

// Largest integer not above v, saturated to 32 bits (NaN gives 0).
inline int32_t floor_int(double v) {
  if (std::isnan(v)) return 0;
  double r = std::floor(v);
  if (r < -2147483648.0) return INT32_MIN;
  if (r > 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(r);
}

// Integer part towards zero, saturated to 32 bits (NaN gives 0).
inline int32_t trunc_int(double v) {
  if (std::isnan(v)) return 0;
  double r = std::trunc(v);
  if (r < -2147483648.0) return INT32_MIN;
  if (r > 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(r);
}

// 16-bit integer arithmetic with wrap-around (two's complement), for code
// whose variables were 16-bit integers.
inline int16_t wrap_i16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

// A value rounded to single precision.
inline float single(double v) { return static_cast<float>(v); }

// Single-precision sine, cosine and natural logarithm: evaluated in double
// precision and rounded once, as the single-precision models compute them.
inline float sin_single(float a) { return single(std::sin(double(a))); }
inline float cos_single(float a) { return single(std::cos(double(a))); }
inline float ln_single(float a) { return single(std::log(double(a))); }

}  // namespace simcore
