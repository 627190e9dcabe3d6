#pragma once
// A 50-digit real evaluator of engine expressions for tests that compare
// values with an outside truth (derivatives against SymPy): integers,
// symbols given values, e and pi, sums, products, quotients, powers,
// logarithms, the trigonometric and inverse trigonometric functions and the
// Airy functions (by their Maclaurin series, exact enough for |x| <= 3).
// A value outside the reals, or a kind it does not know, throws
// HpUndefined with a reason. Written from the mathematics; it shares no code
// with the engine's numeric evaluation.

#include <boost/math/constants/constants.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cstdint>
#include <map>
#include <string>

#include "ng/builtin_symbols.h"
#include "ng/memory.h"
#include "ng/sexpr.h"

namespace ng::testing {

using HP = boost::multiprecision::cpp_bin_float_50;

struct HpUndefined {
  std::string Reason;
};

namespace hp_detail {

struct airy {
  HP f, g, df, dg;
};

// The two solutions f = 1 + x^3/6 + ..., g = x + x^4/12 + ... of y'' = x y
// and their derivatives.
inline airy airySeries(const HP& x) {
  if (abs(x) > 3) throw HpUndefined{"Airy argument beyond the series range"};
  airy out;
  HP a = 1, b = x;  // the terms a_k x^(3k) and b_k x^(3k+1)
  const HP x3 = x * x * x;
  out.f = a;
  out.g = b;
  out.df = 0;
  out.dg = 1;
  for (int k = 1; k < 200; ++k) {
    a *= x3 / ((3 * k - 1) * (3 * k));
    b *= x3 / ((3 * k) * (3 * k + 1));
    out.f += a;
    out.g += b;
    if (x != 0) {
      out.df += 3 * k * a / x;
      out.dg += (3 * k + 1) * b / x;
    }
    if (abs(a) + abs(b) < HP("1e-60")) break;
  }
  return out;
}

inline const HP& ai0() {
  static const HP v("0.355028053887817239260063186004183176397979174199177240583327");
  return v;
}
inline const HP& negAi1() {  // -Ai'(0)
  static const HP v("0.258819403792806798405183560189203963479091138354934582210002");
  return v;
}
inline HP sqrt3() {
  return sqrt(HP(3));
}

}  // namespace hp_detail

class HpEvaluator {
 public:
  HpEvaluator(const Memory& m, std::map<std::int32_t, HP> values)
      : m_(m), values_(std::move(values)) {}

  HP operator()(Expr x) const {
    using hp_detail::ai0;
    using hp_detail::negAi1;
    switch (x.Type) {
      case ExprType::Integer:
        return HP(x.Value);
      case ExprType::Symbol:
        return symbol(x.Value);
      case ExprType::Add: {
        HP s = 0;
        for (const Expr t : m_.List(x)) s += (*this)(t);
        return s;
      }
      case ExprType::Mul: {
        HP p = 1;
        for (const Expr t : m_.List(x)) p *= (*this)(t);
        return p;
      }
      case ExprType::Div: {
        const HP d = (*this)(m_.Child(x, 1));
        if (d == 0) throw HpUndefined{"division by zero"};
        return (*this)(m_.Child(x, 0)) / d;
      }
      case ExprType::Pow:
        return power(m_.Child(x, 0), m_.Child(x, 1));
      case ExprType::Log: {
        const HP b = (*this)(m_.Child(x, 0)), u = (*this)(m_.Child(x, 1));
        if (b <= 0 || b == 1 || u <= 0) throw HpUndefined{"logarithm outside its domain"};
        return log(u) / log(b);
      }
      case ExprType::Sin:
        return sin(arg(x));
      case ExprType::Cos:
        return cos(arg(x));
      case ExprType::Tan:
        return tan(arg(x));
      case ExprType::Asin:
        return asin(unit(arg(x)));
      case ExprType::Acos:
        return acos(unit(arg(x)));
      case ExprType::Atan:
        return atan(arg(x));
      case ExprType::Ai: {
        const auto s = hp_detail::airySeries(arg(x));
        return ai0() * s.f - negAi1() * s.g;
      }
      case ExprType::Bi: {
        const auto s = hp_detail::airySeries(arg(x));
        return hp_detail::sqrt3() * (ai0() * s.f + negAi1() * s.g);
      }
      case ExprType::AiDiff: {
        const auto s = hp_detail::airySeries(arg(x));
        return ai0() * s.df - negAi1() * s.dg;
      }
      case ExprType::BiDiff: {
        const auto s = hp_detail::airySeries(arg(x));
        return hp_detail::sqrt3() * (ai0() * s.df + negAi1() * s.dg);
      }
      default:
        throw HpUndefined{"no value for kind " + std::string(KindName(x.Type))};
    }
  }

 private:
  HP arg(Expr x) const { return (*this)(m_.Child(x, 0)); }

  static HP unit(const HP& v) {
    if (abs(v) > 1) throw HpUndefined{"inverse sine or cosine beyond [-1, 1]"};
    return v;
  }

  HP symbol(std::int32_t code) const {
    if (code == kSymE) return boost::math::constants::e<HP>();
    if (code == kSymPi) return boost::math::constants::pi<HP>();
    const auto it = values_.find(code);
    if (it == values_.end()) throw HpUndefined{"symbol without a value"};
    return it->second;
  }

  HP power(Expr base, Expr exponent) const {
    const HP b = (*this)(base);
    if (exponent.Type == ExprType::Integer) {
      if (b == 0 && exponent.Value <= 0) throw HpUndefined{"0 to a non-positive power"};
      return pow(b, exponent.Value);
    }
    const HP p = (*this)(exponent);
    if (b < 0) throw HpUndefined{"negative base to a non-integer power"};
    if (b == 0) {
      if (p <= 0) throw HpUndefined{"0 to a non-positive power"};
      return 0;
    }
    return exp(p * log(b));
  }

  const Memory& m_;
  std::map<std::int32_t, HP> values_;
};

}  // namespace ng::testing
