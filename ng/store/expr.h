#pragma once
// The engine's expression node: an 8-byte value. A leaf (integer, symbol,
// function name) is complete in itself; a compound node names its kind and
// the arena index of its first operand, the operands lying in consecutive
// cells of the arena (ng/store/memory.h). Expressions are shared graphs: one cell
// may be an operand of many nodes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace ng {

// The 62 node kinds; the numbers are stored and must not change.
enum class ExprType : std::uint8_t {
  Integer = 0,   // leaf: Value is the integer
  Symbol = 1,    // leaf: Value is the symbol code
  FuncName = 2,  // leaf: Value is a function's name id; first operand of SymN1..SymN4
  SymN1 = 3,     // name, x1
  SymN2 = 4,     // name, x1, x2
  SymN3 = 5,     // name, x1, x2, x3
  SymN4 = 6,     // name, x1 .. x4
  Pow = 7,       // base, exponent
  Mul = 8,       // factors (n-ary)
  Add = 9,       // terms (n-ary)
  Div = 10,      // numerator, denominator
  Log = 11,      // base, argument
  Sin = 12,
  Cos = 13,
  Tan = 14,
  Asin = 15,
  Acos = 16,
  Atan = 17,
  Subst = 18,  // variable, value, body
  Lim3 = 19,   // variable, point, body: two-sided
  Lim3l = 20,  // from below
  Lim3r = 21,  // from above
  Lim2 = 22,   // variable, body: at unsigned infinity
  Lim2l = 23,  // at minus infinity
  Lim2r = 24,  // at plus infinity
  Sum = 25,    // index, first, last, body
  Prod = 26,   // index, first, last, body
  Diff = 27,   // variable, order, function
  Pdiff = 28,  // variable, order, function
  Patom = 29,  // variable, order, function: partial of an unknown-function atom
  Int4 = 30,   // variable, lower, upper, integrand
  Int3r = 31,  // variable, upper, integrand
  Int3l = 32,  // variable, lower, integrand
  Int2 = 33,   // variable, integrand
  Abs = 34,
  Arg = 35,
  Real = 36,
  Imag = 37,
  Conj = 38,
  Cexp = 39,
  Clog = 40,
  Mat = 41,     // elements row by row (n-ary); Size is the shape code
  SclMul = 42,  // scalar, matrix
  MatMul = 43,  // matrix factors in order (n-ary)
  MatAdd = 44,  // matrix terms (n-ary)
  MatPow = 45,  // matrix, exponent
  Det = 46,
  Tr = 47,
  Hrm = 48,
  Norm = 49,
  Dot = 50,      // a, b
  Crs = 51,      // a, b
  Vxl = 52,      // x, y, z, f: gradient
  VxlDot = 53,   // x, y, z, F: divergence
  VxlCrs = 54,   // x, y, z, F: curl
  DotVxl = 55,   // x, y, z, A, F: (A . del) F
  Vxl2Scl = 56,  // x, y, z, f: Laplacian of a scalar
  Vxl2Vec = 57,  // x, y, z, F: Laplacian of a vector
  Ai = 58,
  Bi = 59,
  AiDiff = 60,
  BiDiff = 61,
};

inline constexpr int kExprTypeCount = 62;

// Role of one operand cell, used by substitution and dependency analysis.
enum class ChildType : std::uint8_t {
  Ordinary = 0,
  Body = 1,          // the expression in which a variable is bound or differentiated
  DiffVariable = 2,  // differentiation or coordinate variable
  BoundVariable = 3,
};

constexpr bool Var(ChildType t) {
  return t == ChildType::DiffVariable || t == ChildType::BoundVariable;
}

using ChildLayout = std::array<ChildType, 16>;

namespace detail {

// Indexed by the kind's number; the 194 unused values count as leaves so that
// the lookups stay total over the whole byte.
struct KindTables {
  std::array<std::int8_t, 256> arity{};
  std::array<ChildLayout, 256> layout{};
};

constexpr KindTables MakeKindTables() {
  KindTables t{};
  constexpr std::int8_t arity[kExprTypeCount] = {
      0, 0,  0, 2,  3,  4, 5, 2, -1, -1,  // 0-9
      2, 2,  1, 1,  1,  1, 1, 1, 3,  3,   // 10-19
      3, 3,  2, 2,  2,  4, 4, 3, 3,  3,   // 20-29
      4, 3,  3, 2,  1,  1, 1, 1, 1,  1,   // 30-39
      1, -1, 2, -1, -1, 2, 1, 1, 1,  1,   // 40-49
      2, 2,  4, 4,  4,  5, 4, 4, 1,  1,   // 50-59
      1, 1,                               // 60-61
  };
  for (int k = 0; k < kExprTypeCount; ++k) t.arity[k] = arity[k];
  for (int k = 0; k < kExprTypeCount; ++k) {
    const int last = arity[k] - 1;
    ChildLayout& l = t.layout[k];
    if ((k >= 18 && k <= 26) || (k >= 30 && k <= 33)) {
      l[0] = ChildType::BoundVariable;
      l[last] = ChildType::Body;
    } else if (k >= 27 && k <= 29) {
      l[0] = ChildType::DiffVariable;
      l[last] = ChildType::Body;
    } else if (k >= 52 && k <= 57) {
      l[0] = l[1] = l[2] = ChildType::DiffVariable;
      l[last] = ChildType::Body;
    }
  }
  return t;
}

inline constexpr KindTables kKindTables = MakeKindTables();

}  // namespace detail

// Number of operand cells of the kind; -1 for the n-ary kinds Mul, Add, Mat,
// MatMul and MatAdd; 0 for leaves.
constexpr int Arity(ExprType t) {
  return detail::kKindTables.arity[static_cast<int>(t)];
}

// Role of each operand cell of a fixed-arity kind (all Ordinary for the rest).
constexpr const ChildLayout& Layout(ExprType t) {
  return detail::kKindTables.layout[static_cast<int>(t)];
}

// Kinds whose operand order carries no meaning and is kept sorted.
constexpr bool Commutative(ExprType t) {
  return t == ExprType::Mul || t == ExprType::Add || t == ExprType::MatAdd || t == ExprType::Dot;
}

constexpr bool Integration(ExprType t) {
  return t >= ExprType::Int4 && t <= ExprType::Int2;
}

// A function's name id, as stored in a FuncName leaf.
using SymbolName32 = std::int32_t;

// Set by the simplifier on every node it returns (and by the zero and identity
// matrix constructors); it travels with the handle, not with the cell.
inline constexpr std::uint8_t kFlagSimplified = 0x80;

struct Expr {
  ExprType Type = ExprType::Integer;
  std::uint8_t Flags = 0;
  // Operand count of Mul, Add, MatMul and MatAdd; the negative shape code of
  // Mat; 0 otherwise.
  std::int16_t Size = 0;
  // Integer, symbol code, name id, or the arena index of the first operand.
  std::int32_t Value = 0;

  static constexpr Expr Integer(std::int32_t v) { return Expr{ExprType::Integer, 0, 0, v}; }
  static constexpr Expr Symbol(std::int32_t code) { return Expr{ExprType::Symbol, 0, 0, code}; }
  static constexpr Expr Name(SymbolName32 id) { return Expr{ExprType::FuncName, 0, 0, id}; }

  constexpr bool IsLeaf() const { return Type <= ExprType::FuncName; }
  constexpr bool Simplified() const { return (Flags & kFlagSimplified) != 0; }
  constexpr Expr WithFlags(std::uint8_t flags) const { return Expr{Type, flags, Size, Value}; }

  // Field by field, Flags included: the identity of a handle as a map key.
  // Structural equality is a different question (it ignores Flags).
  friend constexpr bool operator==(Expr, Expr) = default;
};
static_assert(sizeof(Expr) == 8);
static_assert(std::is_trivially_copyable_v<Expr>);

// Leaf predicates; Flags and Size are not looked at.
constexpr bool IsZero(Expr x) {
  return x.Type == ExprType::Integer && x.Value == 0;
}
constexpr bool NotZero(Expr x) {
  return !IsZero(x);
}
constexpr bool IsOne(Expr x) {
  return x.Type == ExprType::Integer && x.Value == 1;
}
constexpr bool NotOne(Expr x) {
  return !IsOne(x);
}
constexpr bool IsMinusOne(Expr x) {
  return x.Type == ExprType::Integer && x.Value == -1;
}
constexpr bool NotMinusOne(Expr x) {
  return !IsMinusOne(x);
}

// Largest matrix side, and the shape code of an r x c literal.
inline constexpr int kMaxMatrixSide = 10;
constexpr std::int16_t EncodeSize2(int rows, int cols) {
  return static_cast<std::int16_t>(-(cols | rows << 7));
}

// Element count: Size when not negative, rows x cols for a matrix literal.
// It is 0 for fixed-arity kinds and must not be used as their count.
constexpr int ElementCount(Expr x) {
  if (x.Size >= 0) return x.Size;
  const int m = -x.Size;
  return (m & 0x7f) * ((m >> 7) & 0x7f);
}

// Number of operand cells of a node of any kind: what walkers iterate over.
constexpr int OperandCount(Expr x) {
  const int a = Arity(x.Type);
  return a >= 0 ? a : ElementCount(x);
}

// A compound node's identity in its arena, flags left out: kind, size and
// first cell. Cells never change once written, so until the arena is
// compacted equal keys mean equal trees: the key of the tables that remember
// something of a node.
constexpr std::uint64_t NodeKey(Expr x) {
  return std::uint64_t{static_cast<std::uint8_t>(x.Type)} << 56 |
         std::uint64_t{static_cast<std::uint16_t>(x.Size)} << 32 | static_cast<std::uint32_t>(x.Value);
}

}  // namespace ng

template <>
struct std::hash<ng::Expr> {
  std::size_t operator()(ng::Expr x) const noexcept {
    const std::uint64_t bits =
        static_cast<std::uint64_t>(x.Type) | static_cast<std::uint64_t>(x.Flags) << 8 |
        static_cast<std::uint64_t>(static_cast<std::uint16_t>(x.Size)) << 16 |
        static_cast<std::uint64_t>(static_cast<std::uint32_t>(x.Value)) << 32;
    // A 64-bit finaliser (splitmix64): handles differ mostly in a few bits.
    std::uint64_t z = bits + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<std::size_t>(z ^ (z >> 31));
  }
};
