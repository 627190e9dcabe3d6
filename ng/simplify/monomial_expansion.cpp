#include "ng/simplify/monomial_expansion.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "ng/simplify/simplify.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/int32.h"
#include "util/panic.h"

namespace ng {

namespace {

constexpr int kMaxSymbols = 16;

// An integer times the expansion's symbols (by their index) to powers.
struct Monomial {
  std::int64_t Coeff = 1;
  std::array<std::int64_t, kMaxSymbols> Exponents{};

  // Whether no symbol but the one of index s occurs.
  bool OnlyIn(int s, int symbols) const {
    for (int i = 0; i < symbols; ++i) {
      if (i != s && Exponents[i] != 0) return false;
    }
    return true;
  }
};

// One term of the expansion read as monomials: its other factors as one,
// and the terms of each sum factor.
struct TermValues {
  Monomial Others;
  std::vector<std::vector<Monomial>> Sums;
  std::vector<std::int32_t> Exponents;
};

// Reads factors as monomials over the symbols met so far.
class MonomialReader {
 public:
  explicit MonomialReader(MemoryContext& ctx) : ctx_(ctx), m_(ctx.Mem()) {}

  int Symbols() const { return count_; }
  std::int32_t Code(int i) const { return codes_[i]; }

  // Multiplies x's value into out. What the rules make of x depends on its
  // value alone: x is simplified again, or read as factors, before any of
  // its cells reaches a product.
  bool Value(Expr x, Monomial& out) {
    switch (x.Type) {
      case ExprType::Integer:
        return x.Value != 0 && coefficient(x.Value, out);
      case ExprType::Symbol:
      case ExprType::Pow:
        return power(x, out);
      case ExprType::Mul:
        // The products of an inner expansion nest unsimplified.
        for (const Expr f : m_.List(x)) {
          if (!Value(f, out)) return false;
        }
        return true;
      default:
        return false;
    }
  }

  // The same for a factor that may stand alone as a product, so that a
  // collected term may hold its cells: a flagged one must be the form the
  // product rule gives for its value.
  bool Component(Expr x, Monomial& out) {
    return Value(x, out) && (!x.Simplified() || ruleForm(x));
  }

 private:
  bool coefficient(std::int64_t c, Monomial& out) {
    out.Coeff *= c;
    return out.Coeff >= -kMaxInt32 && out.Coeff <= kMaxInt32;
  }

  // A symbol other than i, marked as the simplifier marks it.
  static bool plainSymbol(Expr s) {
    return s.Type == ExprType::Symbol && s.Value != kSymI && s.Flags == kFlagSimplified &&
           s.Size == 0;
  }

  int index(std::int32_t code) {
    for (int i = 0; i < count_; ++i) {
      if (codes_[i] == code) return i;
    }
    if (count_ == kMaxSymbols) return -1;
    codes_[count_] = code;
    return count_++;
  }

  // A symbol, or a symbol to an integer power of 2 or more.
  bool power(Expr f, Monomial& out) {
    Expr s = f;
    std::int64_t e = 1;
    if (f.Type == ExprType::Pow) {
      const auto [b, y] = m_.Take2(f);
      if (y.Type != ExprType::Integer || y.Value < 2) return false;
      s = b;
      e = y.Value;
    }
    if (!plainSymbol(s)) return false;
    const int i = index(s.Value);
    if (i < 0) return false;
    out.Exponents[i] += e;
    return true;
  }

  // The power as the product rule builds it: a plain node over the symbol
  // and a marked exponent, itself marked when it stands alone.
  bool rulePower(Expr p, std::uint8_t flags) const {
    return p.Type == ExprType::Symbol ||
           (p.Flags == flags && m_.Child(p, 1).Flags == kFlagSimplified);
  }

  bool ruleForm(Expr x) const {
    switch (x.Type) {
      case ExprType::Integer:
      case ExprType::Symbol:
        return true;
      case ExprType::Pow:
        return rulePower(x, kFlagSimplified);
      case ExprType::Mul: {
        const ExprList f = m_.List(x);
        const int first = f[0].Type == ExprType::Integer ? 1 : 0;
        if (first == 1 && (f[0].Value == 0 || f[0].Value == 1)) return false;
        if (f.size() - first == 1) return rulePower(f[first], 0);
        for (int i = first; i < f.size(); ++i) {
          if (f[i].Type == ExprType::Integer || !rulePower(f[i], 0)) return false;
          if (i > first && ctx_.Compare(f[i - 1], f[i]) >= 0) return false;
        }
        return true;
      }
      default:
        return false;
    }
  }

  MemoryContext& ctx_;
  const Memory& m_;
  std::array<std::int32_t, kMaxSymbols> codes_{};
  int count_ = 0;
};

// A polynomial: coefficients by packed exponents, in a table of open
// addressing.
class Polynomial {
 public:
  std::size_t size() const { return keys_.size(); }
  std::uint64_t Key(std::size_t i) const { return keys_[i]; }
  std::int64_t Coeff(std::size_t i) const { return coeffs_[i]; }

  void Add(std::uint64_t key, std::int64_t c) {
    if (2 * (keys_.size() + 1) > slots_.size()) grow();
    for (std::size_t s = hash(key) & mask_;; s = (s + 1) & mask_) {
      if (slots_[s] == 0) {
        keys_.push_back(key);
        coeffs_.push_back(c);
        slots_[s] = static_cast<std::int32_t>(keys_.size());
        return;
      }
      const std::size_t i = static_cast<std::size_t>(slots_[s] - 1);
      if (keys_[i] == key) {
        coeffs_[i] += c;
        return;
      }
    }
  }

  static Polynomial Product(const Polynomial& a, const Polynomial& b) {
    Polynomial out;
    for (std::size_t i = 0; i < a.size(); ++i) {
      for (std::size_t j = 0; j < b.size(); ++j)
        out.Add(a.keys_[i] + b.keys_[j], a.coeffs_[i] * b.coeffs_[j]);
    }
    return out;
  }

  static Polynomial Power(Polynomial base, std::int32_t e) {
    Polynomial out;
    out.Add(0, 1);
    while (true) {
      if (e & 1) out = Product(out, base);
      e >>= 1;
      if (e == 0) return out;
      base = Product(base, base);
    }
  }

 private:
  static std::size_t hash(std::uint64_t key) {
    key = (key ^ (key >> 31)) * 0x7fb5d329728ea185ull;
    return static_cast<std::size_t>(key ^ (key >> 27));
  }
  void grow() {
    const std::size_t n = slots_.empty() ? 16 : 2 * slots_.size();
    slots_.assign(n, 0);
    mask_ = n - 1;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      std::size_t s = hash(keys_[i]) & mask_;
      while (slots_[s] != 0) s = (s + 1) & mask_;
      slots_[s] = static_cast<std::int32_t>(i + 1);
    }
  }

  std::vector<std::uint64_t> keys_;
  std::vector<std::int64_t> coeffs_;
  std::vector<std::int32_t> slots_;
  std::size_t mask_ = 0;
};

// Exponents packed into 64 bits, each symbol in a field wide enough for the
// highest power any product can reach, so that packed keys add as the
// exponents do.
struct Packing {
  std::array<int, kMaxSymbols> Shift{};
  int Symbols = 0;

  std::uint64_t Pack(const Monomial& x) const {
    std::uint64_t key = 0;
    for (int i = 0; i < Symbols; ++i) key += static_cast<std::uint64_t>(x.Exponents[i]) << Shift[i];
    return key;
  }
  std::int64_t Exponent(std::uint64_t key, int i) const {
    const int end = i + 1 < Symbols ? Shift[i + 1] : 64;
    const std::uint64_t field = key >> Shift[i];
    return static_cast<std::int64_t>(
        end - Shift[i] >= 64 ? field : field & ((1ull << (end - Shift[i])) - 1));
  }
};

// Whether the first of the products equal to s^n, in the order in which
// the expansion builds them, has the coefficient 1. That order is
// lexicographic in the terms and then in the choices of the sum factors'
// terms, one choice per multiplied copy; the first product is found by
// choosing, copy by copy, the earliest term that still lets the rest reach
// the power n.
bool firstCoefficientIsOne(const std::vector<TermValues>& terms, int s, int symbols,
                           std::int64_t n) {
  struct Choice {
    std::int64_t Degree;
    std::int64_t Coeff;
  };
  for (const TermValues& t : terms) {
    if (!t.Others.OnlyIn(s, symbols)) continue;
    const std::int64_t d0 = t.Others.Exponents[s];
    if (d0 > n) continue;
    std::vector<std::vector<Choice>> copies;
    bool possible = true;
    for (std::size_t j = 0; j < t.Sums.size() && possible; ++j) {
      std::vector<Choice> choices;
      for (const Monomial& x : t.Sums[j]) {
        if (x.OnlyIn(s, symbols)) choices.push_back({x.Exponents[s], x.Coeff});
      }
      possible = !choices.empty();
      for (std::int32_t k = 0; k < t.Exponents[j]; ++k) copies.push_back(choices);
    }
    if (!possible) continue;
    // reach[p]: the degrees the copies from p on can add up to, at most n - d0.
    const std::int64_t target = n - d0;
    std::vector<std::vector<std::int64_t>> reach(copies.size() + 1);
    reach.back() = {0};
    for (std::size_t p = copies.size(); p-- > 0;) {
      std::vector<std::int64_t>& r = reach[p];
      for (const Choice& c : copies[p]) {
        for (const std::int64_t d : reach[p + 1]) {
          if (c.Degree + d <= target) r.push_back(c.Degree + d);
        }
      }
      std::sort(r.begin(), r.end());
      r.erase(std::unique(r.begin(), r.end()), r.end());
    }
    if (!std::binary_search(reach[0].begin(), reach[0].end(), target)) continue;
    std::int64_t left = target, coeff = t.Others.Coeff;
    for (std::size_t p = 0; p < copies.size(); ++p) {
      for (const Choice& c : copies[p]) {
        if (c.Degree <= left &&
            std::binary_search(reach[p + 1].begin(), reach[p + 1].end(), left - c.Degree)) {
          left -= c.Degree;
          coeff *= c.Coeff;
          break;
        }
      }
    }
    return coeff == 1;
  }
  util::Panic("");
}

}  // namespace

std::optional<Expr> collectedExpansion(MemoryContext& ctx, std::span<const ClassifiedTerm> terms) {
  // The slower way nests Simplify a few levels deeper: near the limit it is
  // left to fail where it fails.
  if (simplifyNesting() + 8 > kMaxSimplifyDepth) return std::nullopt;
  MonomialReader reader(ctx);
  std::vector<TermValues> values(terms.size());
  bool unitCoefficients = true;
  for (std::size_t k = 0; k < terms.size(); ++k) {
    const ClassifiedTerm& c = terms[k];
    TermValues& v = values[k];
    // The other factors multiply as one canonical product: a single one
    // stands for itself.
    std::vector<Expr> others;
    for (const Expr f : c.Others) {
      if (!IsOne(f)) others.push_back(f);
    }
    if (others.size() == 1) {
      if (!reader.Component(others[0], v.Others)) return std::nullopt;
    } else {
      for (const Expr f : others) {
        if (!reader.Value(f, v.Others)) return std::nullopt;
      }
    }
    unitCoefficients = unitCoefficients && v.Others.Coeff == 1;
    for (const SumFactor& s : c.Sums) {
      std::vector<Monomial>& list = v.Sums.emplace_back(s.Terms.size());
      for (std::size_t i = 0; i < s.Terms.size(); ++i) {
        if (!reader.Component(s.Terms[i], list[i])) return std::nullopt;
        unitCoefficients = unitCoefficients && list[i].Coeff == 1;
      }
      v.Exponents.push_back(s.Exponent);
    }
  }
  const int symbols = reader.Symbols();

  // No product's coefficient may leave 32 bits: the slower way would fail
  // there. The highest power of each symbol sizes its field of the packed
  // exponents.
  std::array<std::int64_t, kMaxSymbols> highest{};
  for (const TermValues& v : values) {
    std::int64_t b = v.Others.Coeff < 0 ? -v.Others.Coeff : v.Others.Coeff;
    std::array<std::int64_t, kMaxSymbols> degree = v.Others.Exponents;
    for (std::size_t j = 0; j < v.Sums.size(); ++j) {
      std::int64_t largest = 0;
      std::array<std::int64_t, kMaxSymbols> most{};
      for (const Monomial& x : v.Sums[j]) {
        largest = std::max(largest, x.Coeff < 0 ? -x.Coeff : x.Coeff);
        for (int i = 0; i < symbols; ++i) most[i] = std::max(most[i], x.Exponents[i]);
      }
      for (std::int32_t e = 0; e < v.Exponents[j]; ++e) {
        b *= largest;
        if (b > kMaxInt32) return std::nullopt;
      }
      for (int i = 0; i < symbols; ++i) degree[i] += most[i] * v.Exponents[j];
    }
    for (int i = 0; i < symbols; ++i) highest[i] = std::max(highest[i], degree[i]);
  }
  Packing packing;
  packing.Symbols = symbols;
  int bits = 0;
  for (int i = 0; i < symbols; ++i) {
    if (highest[i] > kMaxInt32) return std::nullopt;
    packing.Shift[i] = bits;
    bits += std::bit_width(static_cast<std::uint64_t>(highest[i]));
  }
  if (bits > 64) return std::nullopt;

  Polynomial sum;
  for (const TermValues& v : values) {
    Polynomial p;
    p.Add(packing.Pack(v.Others), v.Others.Coeff);
    for (std::size_t j = 0; j < v.Sums.size(); ++j) {
      Polynomial s;
      for (const Monomial& x : v.Sums[j]) s.Add(packing.Pack(x), x.Coeff);
      p = Polynomial::Product(p, Polynomial::Power(std::move(s), v.Exponents[j]));
    }
    for (std::size_t i = 0; i < p.size(); ++i) sum.Add(p.Key(i), p.Coeff(i));
  }
  // Every partial sum is exact: at most 32767 products of coefficients
  // within 32 bits. The slower way adds like terms exactly as well and fails
  // only where a collected coefficient leaves 32 bits.
  for (std::size_t k = 0; k < sum.size(); ++k) {
    if (sum.Coeff(k) > kMaxInt32 || sum.Coeff(k) < -kMaxInt32) return std::nullopt;
  }

  // Each collected term as the sum rule rebuilds it from its coefficient
  // and the rest of the first product of its class.
  std::vector<Expr> collected;
  std::vector<Expr> factors;
  for (std::size_t k = 0; k < sum.size(); ++k) {
    const std::int64_t c = sum.Coeff(k);
    if (c == 0) continue;
    const Expr coeff = Expr::Integer(static_cast<std::int32_t>(c));
    factors.clear();
    factors.push_back(coeff);
    int single = -1;
    for (int i = 0; i < symbols; ++i) {
      const std::int64_t e = packing.Exponent(sum.Key(k), i);
      if (e == 0) continue;
      const Expr s = Expr::Symbol(reader.Code(i)).WithFlags(kFlagSimplified);
      factors.push_back(
          e == 1 ? s
                 : ctx->Pow(
                       s, Expr::Integer(static_cast<std::int32_t>(e)).WithFlags(kFlagSimplified)));
      single = i;
    }
    if (factors.size() == 1) {
      collected.push_back(coeff);
      continue;
    }
    if (factors.size() == 2) {
      Expr rest = factors[1];
      if (rest.Type == ExprType::Pow &&
          (unitCoefficients ||
           firstCoefficientIsOne(values, single, symbols, packing.Exponent(sum.Key(k), single)))) {
        rest = rest.WithFlags(kFlagSimplified);
      }
      factors[1] = rest;
      collected.push_back(c == 1 ? rest : ctx.MulL(factors));
      continue;
    }
    if (c == 1) {
      collected.push_back(
          ctx.MulL(std::span<const Expr>(factors).subspan(1)).WithFlags(kFlagSimplified));
    } else {
      collected.push_back(ctx.MulL(factors));
    }
  }
  return ctx.AddL(collected);
}

}  // namespace ng
