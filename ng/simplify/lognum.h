#pragma once
// Exact integer splitting behind the logarithm and radical rules: the largest
// power of a base inside a positive integer (log_b x = k + log_b rest) or a
// fraction, and the perfect n-th power inside a positive integer
// (x^(1/n) = out * in^(1/n)).

#include <cstdint>

#include "ng/store/int32.h"

namespace ng {

// x = b^K * Rest with K >= 1 as large as possible and Rest > 0.
struct LogSplit {
  Int32 K;
  Int32 Rest;
  bool Ok = false;
};
// Not ok when b is 0, |b| is 1, x <= 0, b does not divide x, or an odd power
// of a negative base leaves a negative rest (8 with base -2).
LogSplit logNum(Int32 b, Int32 x);

// p/q = b^K * Num/Den, the power taken from the numerator or else from the
// denominator (then K is negative).
struct LogSplit2 {
  Int32 K;
  Int32 Num;
  Int32 Den;
  bool Ok = false;
};
LogSplit2 logNum2(Int32 b, Int32 p, Int32 q);

// log_b x = P/Q exactly, for positive fractions b = bp/bq (not 1) and
// x = xp/xq that are powers of one rational number r: b = r^Q, x = r^P
// (log_(1/3) 27 = -3, log_4 8 = 3/2). Not ok for any other b and x.
struct RationalLog {
  std::int32_t P = 0;
  std::int32_t Q = 1;
  bool Ok = false;
};
RationalLog rationalLog(Int32 bp, Int32 bq, Int32 xp, Int32 xq);

// x = Out^n * In, Out > 1 the product of the primes dividing x at least n
// times, each to its multiplicity div n. Not ok when n < 2, x <= 0 or no prime
// divides x n times. In may be 1.
struct RootSplit {
  Int32 Out;
  Int32 In;
  bool Ok = false;
};
RootSplit rootNum(Int32 n, Int32 x);

}  // namespace ng
