// The one unit that sees the Intel decimal library's header: its names are
// macros, so nothing else includes it. The variant linked (libbidgcc000) is
// called by value with the rounding mode and a status word on every call, and
// keeps no global state, so threads never share anything through it.
//
// The hot operations are small non-inline functions that call the library
// directly: one call and one test of the status word over the raw call.

#define DECIMAL_CALL_BY_REFERENCE 0
#define DECIMAL_GLOBAL_ROUNDING 0
#define DECIMAL_GLOBAL_EXCEPTION_FLAGS 0
#include <bid_conf.h>
#include <bid_functions.h>

#include <bit>
#include <cstdint>

#include "df/library.h"
#include "df/real.h"
#include "util/panic.h"

namespace df {

namespace {

static_assert(sizeof(BID_UINT128) == sizeof(Real));

// Ties away from zero, the only rounding mode of the system.
constexpr _IDEC_round kRound = 4;

inline BID_UINT128 bid(Real x) {
  return std::bit_cast<BID_UINT128>(x);
}
inline Real real(BID_UINT128 x) {
  return std::bit_cast<Real>(x);
}

inline Real checked(BID_UINT128 result, _IDEC_flags status, bool* flag) {
  if (status & detail::kInvalid) [[unlikely]]
    return detail::undefined(flag);
  return real(result);
}

}  // namespace

bool Less(Real a, Real b) {
  _IDEC_flags status = 0;
  return bid128_quiet_less(bid(a), bid(b), &status) != 0;
}

bool ExactlyEqual(Real a, Real b) {
  _IDEC_flags status = 0;
  return bid128_quiet_equal(bid(a), bid(b), &status) != 0;
}

Real Add(Real a, Real b, bool* flag) {
  _IDEC_flags status = 0;
  const BID_UINT128 r = bid128_add(bid(a), bid(b), kRound, &status);
  return checked(r, status, flag);
}

Real Mul(Real a, Real b, bool* flag) {
  _IDEC_flags status = 0;
  const BID_UINT128 r = bid128_mul(bid(a), bid(b), kRound, &status);
  return checked(r, status, flag);
}

Real Div(Real a, Real b, bool* flag) {
  _IDEC_flags status = 0;
  const BID_UINT128 r = bid128_div(bid(a), bid(b), kRound, &status);
  return checked(r, status, flag);
}

Real Sqrt(Real a, bool* flag) {
  _IDEC_flags status = 0;
  const BID_UINT128 r = bid128_sqrt(bid(a), kRound, &status);
  return checked(r, status, flag);
}

Real Real::ScaleShift(std::int32_t n, bool* flag) const {
  _IDEC_flags status = 0;
  const BID_UINT128 r = bid128_scalbn(bid(*this), n, kRound, &status);
  return checked(r, status, flag);
}

Real E(std::int32_t n) {
  return One().ScaleShift(n, nullptr);
}

Real Round(Real x) {
  _IDEC_flags status = 0;
  return real(bid128_round_integral_exact(bid(x), kRound, &status));
}

Real fromFloat64(double f) {
  _IDEC_flags status = 0;
  return real(binary64_to_bid128(f, kRound, &status));
}

std::optional<double> intoFloat64(Real x) {
  _IDEC_flags status = 0;
  const double f = bid128_to_binary64(bid(x), kRound, &status);
  if ((status & ~detail::kInexact) != 0) return std::nullopt;
  return f;
}

std::optional<std::int32_t> intoInt32Exact(Real x) {
  util::Assert(x.Good(), "invalid argument");
  _IDEC_flags status = 0;
  const int n = bid128_to_int32_xint(bid(x), &status);
  if (status != 0) return std::nullopt;
  return n;
}

std::optional<Real> Real::Round32() const {
  _IDEC_flags status = 0;  // shared by both calls
  const BID_UINT32 narrow = bid128_to_bid32(bid(*this), kRound, &status);
  const BID_UINT128 wide = bid32_to_bid128(narrow, &status);
  if ((status & ~detail::kInexact) != 0) return std::nullopt;
  return real(wide);
}

// The library's elementary functions, for the arguments the accurate ones
// leave to it.

namespace detail {

#define DF_UNARY(name, call)                             \
  Real name(Real x, bool* flag) {                        \
    _IDEC_flags status = 0;                              \
    const BID_UINT128 r = call(bid(x), kRound, &status); \
    return checked(r, status, flag);                     \
  }
DF_UNARY(libraryExp, bid128_exp)
DF_UNARY(libraryLog, bid128_log)
DF_UNARY(librarySin, bid128_sin)
DF_UNARY(libraryCos, bid128_cos)
DF_UNARY(libraryTan, bid128_tan)
DF_UNARY(libraryAsin, bid128_asin)
DF_UNARY(libraryAcos, bid128_acos)
DF_UNARY(libraryAtan, bid128_atan)
#undef DF_UNARY

Real libraryAtan2(Real y, Real x, bool* flag) {
  _IDEC_flags status = 0;
  const BID_UINT128 r = bid128_atan2(bid(y), bid(x), kRound, &status);
  return checked(r, status, flag);
}

Real libraryPow(Real x, Real y, bool* flag) {
  _IDEC_flags status = 0;
  const BID_UINT128 r = bid128_pow(bid(x), bid(y), kRound, &status);
  return checked(r, status, flag);
}

Real MulExact(Real a, Real b, bool* inexact, bool* flag) {
  _IDEC_flags status = 0;
  const BID_UINT128 r = bid128_mul(bid(a), bid(b), kRound, &status);
  if (status & kInexact) *inexact = true;
  return checked(r, status, flag);
}

Real DivExact(Real a, Real b, bool* inexact, bool* flag) {
  _IDEC_flags status = 0;
  const BID_UINT128 r = bid128_div(bid(a), bid(b), kRound, &status);
  if (status & kInexact) *inexact = true;
  return checked(r, status, flag);
}

Real SqrtExact(Real a, bool* inexact, bool* flag) {
  _IDEC_flags status = 0;
  const BID_UINT128 r = bid128_sqrt(bid(a), kRound, &status);
  if (status & kInexact) *inexact = true;
  return checked(r, status, flag);
}

}  // namespace detail

// Text.

namespace detail {

void libraryToString(Real x, char (&out)[64]) {
  _IDEC_flags status = 0;
  bid128_to_string(out, bid(x), &status);
}

Real libraryFromString(const char* text, std::uint32_t* status) {
  _IDEC_flags s = 0;
  // The library does not write through the text; its prototype lacks const.
  const BID_UINT128 r = bid128_from_string(const_cast<char*>(text), kRound, &s);
  *status = s;
  return real(r);
}

}  // namespace detail

}  // namespace df
