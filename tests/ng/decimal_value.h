#pragma once
// The 34-digit decimal value of a constant engine expression, for checking
// exact results against values computed elsewhere (mpmath tables). Written
// from the mathematics over lib/df, sharing no engine code: integers, e, i,
// pi, sums, products, quotients, powers (rational exponents of positive reals
// through the exact decimal root), natural logarithms, sine and cosine of
// real values, the absolute value. Anything else has no value here.

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "df/complex.h"
#include "df/elementary.h"
#include "df/text.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/memory.h"
#include "ng/symbols/constant_symbols.h"

namespace ng::testing {

inline std::optional<df::Complex> DecimalValue(const Memory& m, Expr x) {
  bool undefined = false;
  auto value = [&](Expr y) { return DecimalValue(m, y); };
  switch (x.Type) {
    case ExprType::Integer:
      return df::fromInt32(x.Value).Complex();
    case ExprType::Symbol: {
      const auto& constants = ConstantSymbolValues();
      const auto it = constants.find(x.Value);
      if (it == constants.end()) return std::nullopt;
      return it->second;
    }
    case ExprType::Add:
    case ExprType::Mul: {
      df::Complex acc = x.Type == ExprType::Add ? df::ZeroC : df::OneC;
      for (const Expr y : m.List(x)) {
        const auto v = value(y);
        if (!v) return std::nullopt;
        acc =
            x.Type == ExprType::Add ? df::AddC(acc, *v, &undefined) : df::MulC(acc, *v, &undefined);
      }
      if (undefined) return std::nullopt;
      return acc;
    }
    case ExprType::Div: {
      const auto [a, b] = m.Take2(x);
      const auto va = value(a), vb = value(b);
      if (!va || !vb) return std::nullopt;
      const df::Complex q = df::DivC(*va, *vb, &undefined);
      if (undefined) return std::nullopt;
      return q;
    }
    case ExprType::Pow: {
      const auto [base, exponent] = m.Take2(x);
      const auto vb = value(base);
      if (!vb) return std::nullopt;
      const bool positive = df::Im(*vb).ExactlyZero() && df::Less(df::Zero, df::Re(*vb));
      const bool fraction = exponent.Type == ExprType::Div &&
                            m.Child(exponent, 0).Type == ExprType::Integer &&
                            m.Child(exponent, 1).Type == ExprType::Integer;
      df::Complex r;
      if (exponent.Type == ExprType::Integer) {
        r = df::PowNC(*vb, exponent.Value, &undefined);
      } else if (fraction && positive) {
        const auto [p, q] = m.Take2(exponent);
        r = df::PowF(df::Re(*vb), p.Value, q.Value, &undefined).Complex();
      } else {
        const auto ve = value(exponent);
        if (!ve) return std::nullopt;
        r = df::PowC(*vb, *ve, &undefined);
      }
      if (undefined) return std::nullopt;
      return r;
    }
    case ExprType::Log: {
      const auto [base, argument] = m.Take2(x);
      const auto vb = value(base), va = value(argument);
      if (!vb || !va) return std::nullopt;
      const df::Complex r =
          df::DivC(df::LogC(*va, &undefined), df::LogC(*vb, &undefined), &undefined);
      if (undefined) return std::nullopt;
      return r;
    }
    case ExprType::Sin:
    case ExprType::Cos: {
      const auto v = value(m.Take1(x));
      if (!v || !df::Im(*v).ExactlyZero()) return std::nullopt;
      const df::Real r = x.Type == ExprType::Sin ? df::Sin(df::Re(*v), &undefined)
                                                 : df::Cos(df::Re(*v), &undefined);
      if (undefined) return std::nullopt;
      return r.Complex();
    }
    case ExprType::Abs: {
      const auto v = value(m.Take1(x));
      if (!v) return std::nullopt;
      return df::AbsC(*v, &undefined).Complex();
    }
    default:
      return std::nullopt;
  }
}

// Whether the value lies within tolerance of the decimal texts of its real
// and imaginary parts (in both parts).
inline ::testing::AssertionResult NearDecimal(const std::optional<df::Complex>& v,
                                              std::string_view re, std::string_view im = "0",
                                              std::string_view tolerance = "1E-32") {
  if (!v) return ::testing::AssertionFailure() << "no decimal value";
  const df::Real tol = df::MustLoad(tolerance);
  bool undefined = false;
  const df::Real dx = df::Abs(df::Sub(df::Re(*v), df::MustLoad(re), &undefined));
  const df::Real dy = df::Abs(df::Sub(df::Im(*v), df::MustLoad(im), &undefined));
  if (!undefined && !df::Less(tol, dx) && !df::Less(tol, dy)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << *v << " differs from " << re << "|" << im;
}

}  // namespace ng::testing
