#pragma once
// The expression arena of one evaluator: a growing array of Expr cells to
// which cells are only ever appended. A compound node's operands are one
// block of consecutive cells; cells never change once written, so subtrees
// are shared freely. Between evaluation runs Shrink compacts the arena.
//
// Operands are handed out as index-based views (ng/store/expr_list.h) that stay
// valid while the storage grows. An append beyond the cell limit, or one the
// allocator cannot serve, throws the engine failure ErrorType::ArenaExhausted
// before anything is written: the evaluation fails, the program goes on.
//
// One thread at a time uses an arena.

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "ng/store/expr.h"
#include "ng/store/expr_list.h"
#include "util/panic.h"

namespace ng {

// The parts of a limit node (kinds Lim3 to Lim2r).
struct LimParts {
  Expr Variable;
  int Sign;  // 0 two-sided or unsigned infinity, -1 from below, +1 from above
  std::optional<Expr> Point;
  Expr Body;
};

// The parts of a derivative node as TakeDiffA reads them.
struct DiffAParts {
  Expr Variable;
  bool Partial;
  bool Atom;
  Expr Order;
  Expr Function;
};

// The parts of a derivative node as TakeDiff reads them.
struct DiffParts {
  Expr Variable;
  bool Partial;  // the kind is Pdiff
  Expr Order;
  Expr Function;
};

// The parts of an integral node (kinds Int4 to Int2).
struct IntParts {
  Expr Variable;
  std::optional<Expr> Lower;
  std::optional<Expr> Upper;
  Expr Integrand;
};

// Throws the engine failure ErrorType::ArenaExhausted. Engine failures stand
// in a later stage, which defines this (ng/run/error.cpp).
[[noreturn]] void ThrowArenaExhausted();

class Memory {
 public:
  // Default cell limit: 2^28 cells, 2 GiB of storage.
  static constexpr std::int64_t kDefaultCellLimit = std::int64_t{1} << 28;
  // No arena may reach this many cells (indices are 31-bit).
  static constexpr std::int64_t kMaxCells = 0x7fff0000;
  // The most operands of an n-ary node.
  static constexpr std::int32_t kMaxOperands = 32767;
  // The first allocation; Shrink refuses arenas of this capacity or less.
  static constexpr std::int64_t kMinCapacity = 1024;

  explicit Memory(std::int64_t cellLimit = kDefaultCellLimit);
  ~Memory();
  // Views refer to the arena by address: it is neither copied nor moved.
  Memory(const Memory&) = delete;
  Memory& operator=(const Memory&) = delete;

  std::int32_t Length() const { return length_; }
  std::int64_t Capacity() const { return capacity_; }
  std::int64_t CellLimit() const { return limit_; }

  // --- Arena primitives ----------------------------------------------------

  // Append 1 to 5 cells in argument order; return the index of the first.
  std::int32_t New1(Expr a) { return NewCells(a); }
  std::int32_t New2(Expr a, Expr b) { return NewCells(a, b); }
  std::int32_t New3(Expr a, Expr b, Expr c) { return NewCells(a, b, c); }
  std::int32_t New4(Expr a, Expr b, Expr c, Expr d) { return NewCells(a, b, c, d); }
  std::int32_t New5(Expr a, Expr b, Expr c, Expr d, Expr e) { return NewCells(a, b, c, d, e); }

  // Append a list of operands; more than kMaxOperands is a programming error
  // with an empty text (NewL) or "invalid argument" (NewL1).
  std::int32_t NewL(std::span<const Expr> list) {
    util::Assert(list.size() <= kMaxOperands, "");
    return Append(list);
  }
  std::int32_t NewL(ExprList list);
  std::int32_t NewL1(std::span<const Expr> list);
  // Append without the length test (fixed-arity operand blocks).
  std::int32_t NewAll(std::span<const Expr> list) { return Append(list); }
  std::int32_t NewAll(ExprList list);

  // Whether the n cells from first on lie in the arena, in one comparison:
  // a negative first or n wraps past any length.
  bool Holds(std::int32_t first, std::int64_t n) const {
    return std::uint64_t{static_cast<std::uint32_t>(first)} + static_cast<std::uint64_t>(n) <=
           static_cast<std::uint64_t>(length_);
  }
  // The cell at an index; an index outside the arena is a programming error.
  Expr At(std::int32_t index) const {
    if (static_cast<std::uint32_t>(index) >= static_cast<std::uint32_t>(length_)) [[unlikely]]
      util::Panic("index out of range");
    return cells_[index];
  }
  // Operand i of a compound node (the cell Value + i).
  Expr Child(Expr x, int i) const {
    CheckCompound(x);
    return At(x.Value + i);
  }
  // The operands of a node of fixed arity; forced inline, as List below.
  [[gnu::always_inline]] Expr Take1(Expr x) const { return Take<1>(x)[0]; }
  [[gnu::always_inline]] std::array<Expr, 2> Take2(Expr x) const { return Take<2>(x); }
  [[gnu::always_inline]] std::array<Expr, 3> Take3(Expr x) const { return Take<3>(x); }
  [[gnu::always_inline]] std::array<Expr, 4> Take4(Expr x) const { return Take<4>(x); }
  [[gnu::always_inline]] std::array<Expr, 5> Take5(Expr x) const { return Take<5>(x); }

  // The element cells of an n-ary node or matrix literal (empty for other
  // kinds). Inline, forced: the rules read operand lists everywhere, and a
  // call costs as much as the reading.
  [[gnu::always_inline]] ExprList List(Expr x) const {
    if (Arity(x.Type) >= 0) return ExprList(&cells_, x.Value, 0);
    const int n = ElementCount(x);
    if (!Holds(x.Value, n)) [[unlikely]]
      util::Panic("index out of range");
    return ExprList(&cells_, x.Value, n);
  }
  // The OperandCount(x) operand cells of a node of any kind (empty for a
  // leaf): what walkers over every kind iterate.
  ExprList Operands(Expr x) const {
    const int n = OperandCount(x);
    if (n == 0) return ExprList(&cells_, 0, 0);
    if (!Holds(x.Value, n)) [[unlikely]]
      util::Panic("index out of range");
    return ExprList(&cells_, x.Value, n);
  }
  // The same cells as a plain pointer, for a reader that appends nothing
  // while it holds it: growing the storage moves the cells.
  const Expr* OperandCells(Expr x) const {
    const int n = OperandCount(x);
    if (!Holds(x.Value, n)) [[unlikely]]
      util::Panic("index out of range");
    return cells_ + x.Value;
  }
  // The rows of a matrix literal; another node is a programming error
  // ("invalid argument").
  MatrixRows List2(Expr x) const;

  // Element count (see ElementCount), and (rows, cols) of a matrix literal.
  static int Size(Expr x) { return ElementCount(x); }
  static std::pair<int, int> Size2(Expr x);
  static Expr MinusOne() { return Expr::Integer(-1); }

  // Compaction between runs: copies the trees of the roots (rewriting them in
  // place) into a new array and drops everything else, unless the capacity is
  // kMinCapacity or less or less than seven eighths would be freed; returns
  // whether it compacted. Sharing is lost: a subtree reached by several paths
  // is copied once per path. Every other handle and view becomes invalid.
  bool Shrink(std::span<Expr> roots);

  // --- Raw constructors: append exactly the operands given, Flags 0 ---------

  Expr Sin(Expr x) { return Fixed(ExprType::Sin, x); }
  Expr Cos(Expr x) { return Fixed(ExprType::Cos, x); }
  Expr Tan(Expr x) { return Fixed(ExprType::Tan, x); }
  Expr Asin(Expr x) { return Fixed(ExprType::Asin, x); }
  Expr Acos(Expr x) { return Fixed(ExprType::Acos, x); }
  Expr Atan(Expr x) { return Fixed(ExprType::Atan, x); }
  Expr Abs(Expr x) { return Fixed(ExprType::Abs, x); }
  Expr Arg(Expr x) { return Fixed(ExprType::Arg, x); }
  Expr Real(Expr x) { return Fixed(ExprType::Real, x); }
  Expr Imag(Expr x) { return Fixed(ExprType::Imag, x); }
  Expr Conj(Expr x) { return Fixed(ExprType::Conj, x); }
  Expr Cexp(Expr x) { return Fixed(ExprType::Cexp, x); }
  Expr Clog(Expr x) { return Fixed(ExprType::Clog, x); }
  Expr Det(Expr x) { return Fixed(ExprType::Det, x); }
  Expr Tr(Expr x) { return Fixed(ExprType::Tr, x); }
  Expr Hrm(Expr x) { return Fixed(ExprType::Hrm, x); }
  Expr Norm(Expr x) { return Fixed(ExprType::Norm, x); }
  Expr Ai(Expr x) { return Fixed(ExprType::Ai, x); }
  Expr Bi(Expr x) { return Fixed(ExprType::Bi, x); }
  Expr AiDiff(Expr x) { return Fixed(ExprType::AiDiff, x); }
  Expr BiDiff(Expr x) { return Fixed(ExprType::BiDiff, x); }

  Expr Pow(Expr base, Expr exponent) { return Fixed(ExprType::Pow, base, exponent); }
  Expr Exp(Expr x);  // e^x
  // x^(1/2); the cells of the quotient 1/2 come first, then x and the quotient.
  Expr Sqrt(Expr x);
  Expr Log(Expr base, Expr x) { return Fixed(ExprType::Log, base, x); }
  Expr LogE(Expr x);
  // a itself when b is the integer 1 (whatever its flags), else the quotient.
  Expr Div(Expr a, Expr b) { return IsOne(b) ? a : Fixed(ExprType::Div, a, b); }
  Expr SclMul(Expr scalar, Expr matrix) { return Fixed(ExprType::SclMul, scalar, matrix); }
  Expr MatPow(Expr matrix, Expr exponent) { return Fixed(ExprType::MatPow, matrix, exponent); }
  Expr Dot(Expr a, Expr b) { return Fixed(ExprType::Dot, a, b); }
  Expr Crs(Expr a, Expr b) { return Fixed(ExprType::Crs, a, b); }
  Expr Subst(Expr variable, Expr value, Expr body) {
    return Fixed(ExprType::Subst, variable, value, body);
  }
  Expr Sum(Expr index, Expr first, Expr last, Expr body) {
    return Fixed(ExprType::Sum, index, first, last, body);
  }
  Expr Prod(Expr index, Expr first, Expr last, Expr body) {
    return Fixed(ExprType::Prod, index, first, last, body);
  }
  Expr Vxl(Expr x, Expr y, Expr z, Expr f) { return Fixed(ExprType::Vxl, x, y, z, f); }
  Expr VxlDot(Expr x, Expr y, Expr z, Expr f) { return Fixed(ExprType::VxlDot, x, y, z, f); }
  Expr VxlCrs(Expr x, Expr y, Expr z, Expr f) { return Fixed(ExprType::VxlCrs, x, y, z, f); }
  Expr Vxl2Scl(Expr x, Expr y, Expr z, Expr f) { return Fixed(ExprType::Vxl2Scl, x, y, z, f); }
  Expr Vxl2Vec(Expr x, Expr y, Expr z, Expr f) { return Fixed(ExprType::Vxl2Vec, x, y, z, f); }
  Expr DotVxl(Expr x, Expr y, Expr z, Expr a, Expr f) {
    return Fixed(ExprType::DotVxl, x, y, z, a, f);
  }
  // An indexed function symbol of 1 to 4 arguments (kinds SymN1 to SymN4);
  // a name id 0 or another count is a programming error ("invalid argument").
  Expr SymN(SymbolName32 name, std::span<const Expr> arguments);
  Expr SymN(SymbolName32 name, std::initializer_list<Expr> arguments) {
    return SymN(name, std::span<const Expr>(arguments.begin(), arguments.size()));
  }

  // Limits: with a point Lim3r (sign >= 1), Lim3l (sign < 0) or Lim3 (0);
  // without one Lim2r, Lim2l or Lim2.
  Expr Lim(Expr variable, int sign, std::optional<Expr> point, Expr body);
  Expr Lim3(Expr v, Expr point, Expr body) { return Fixed(ExprType::Lim3, v, point, body); }
  Expr Lim3l(Expr v, Expr point, Expr body) { return Fixed(ExprType::Lim3l, v, point, body); }
  Expr Lim3r(Expr v, Expr point, Expr body) { return Fixed(ExprType::Lim3r, v, point, body); }
  Expr Lim2(Expr v, Expr body) { return Fixed(ExprType::Lim2, v, body); }
  Expr Lim2l(Expr v, Expr body) { return Fixed(ExprType::Lim2l, v, body); }
  Expr Lim2r(Expr v, Expr body) { return Fixed(ExprType::Lim2r, v, body); }

  // Derivatives: Pdiff when partial, else Diff; DiffA makes Patom when atom.
  Expr Diff(Expr variable, bool partial, Expr order, Expr function) {
    return Fixed(partial ? ExprType::Pdiff : ExprType::Diff, variable, order, function);
  }
  Expr DiffA(Expr variable, bool partial, bool atom, Expr order, Expr function) {
    return atom ? Fixed(ExprType::Patom, variable, order, function)
                : Diff(variable, partial, order, function);
  }
  Expr VanillaDiff(Expr x, Expr n, Expr f) { return Diff(x, false, n, f); }
  Expr Pdiff(Expr x, Expr n, Expr f) { return Diff(x, true, n, f); }
  Expr Diff2(Expr x, Expr f) { return Diff(x, false, Expr::Integer(1), f); }
  Expr Diff3(Expr x, bool partial, Expr f) { return Diff(x, partial, Expr::Integer(1), f); }
  // Partial derivative (order 1) by the symbol of that code of an atom.
  Expr Patom(std::int32_t symbol, Expr f) {
    return Fixed(ExprType::Patom, Expr::Symbol(symbol), Expr::Integer(1), f);
  }
  // The same with the code of a symbol node; another node is a programming
  // error ("invalid argument").
  Expr Patom2(Expr x, Expr f);

  // Integrals: Int4 with both bounds, Int3r upper only, Int3l lower only,
  // Int2 indefinite.
  Expr Int(Expr variable, std::optional<Expr> lower, std::optional<Expr> upper, Expr integrand);
  Expr Int4(Expr v, Expr lower, Expr upper, Expr f) {
    return Fixed(ExprType::Int4, v, lower, upper, f);
  }
  Expr Int3r(Expr v, Expr upper, Expr f) { return Fixed(ExprType::Int3r, v, upper, f); }
  Expr Int3l(Expr v, Expr lower, Expr f) { return Fixed(ExprType::Int3l, v, lower, f); }
  Expr Int2(Expr v, Expr f) { return Fixed(ExprType::Int2, v, f); }

  // Raw sums and products, operands as given: empty gives 0 (1), one operand
  // gives itself, more than kMaxOperands is not ok.
  std::pair<Expr, bool> AddL(std::span<const Expr> list) { return NaryL(ExprType::Add, 0, list); }
  std::pair<Expr, bool> MulL(std::span<const Expr> list) { return NaryL(ExprType::Mul, 1, list); }
  // At least two operands and ok, else a programming error (empty text).
  Expr Add(std::span<const Expr> list);
  Expr Add(std::initializer_list<Expr> list) { return Add(Span(list)); }
  Expr Mul(std::span<const Expr> list);
  Expr Mul(std::initializer_list<Expr> list) { return Mul(Span(list)); }
  // Matrix sums take at least two operands; matrix products keep their order
  // and return a single factor itself.
  std::pair<Expr, bool> MatAddL(std::span<const Expr> list);
  std::pair<Expr, bool> MatMulL(std::span<const Expr> list);
  Expr MatMul(std::span<const Expr> list);

  // -x: an integer negated; a product with a leading integer c gets -c in its
  // place (a new product); anything else becomes the product (-1, x).
  Expr Minus(Expr x);
  // x for a positive sign, Minus(x) for a negative one; 0 is a programming error.
  Expr PlusMinus(Expr x, int sign);
  // -M as a scalar multiple: (s, M) becomes (Minus(s), M), else (-1, x).
  Expr MinusMatrix(Expr x);
  // a - b as the raw sum (a, Minus(b)); Minus(b) when a is 0, a when b is 0.
  Expr Sub(Expr a, Expr b);
  // a + i*b as a raw sum, and cis(x) = cos x + i sin x.
  Expr Complex(Expr a, Expr b);
  Expr CIS(Expr x) {
    const Expr c = Cos(x);
    return Complex(c, Sin(x));
  }

  // Matrix literals of 1 to 10 rows and columns (at least two elements). A row
  // length of 0 or less, fewer than two elements or a count that is not a
  // multiple of the row length is a programming error ("invalid argument");
  // more than 10 rows or columns is not ok and appends nothing.
  std::pair<Expr, bool> Mat(int cols, std::span<const Expr> elements);
  std::pair<Expr, bool> Mat2(std::span<const std::vector<Expr>> rows);
  // The zero and identity literals, marked simplified.
  std::pair<Expr, bool> MatZero(int rows, int cols);
  std::pair<Expr, bool> MatOne(int n);

  // --- Formula constructors for functions without a node kind of their own --

  Expr Cot(Expr x);
  Expr Sec(Expr x);
  Expr Csc(Expr x);
  Expr Sinh(Expr x);
  Expr Cosh(Expr x);
  Expr Tanh(Expr x);
  Expr Coth(Expr x);
  Expr Sech(Expr x);
  Expr Csch(Expr x);
  Expr Asinh(Expr x);
  Expr Acosh(Expr x);
  Expr Atanh(Expr x);
  Expr ComplexSqrt(Expr x);
  Expr ComplexSin(Expr x);
  Expr ComplexCos(Expr x);
  Expr ComplexTan(Expr x);
  Expr ComplexCot(Expr x);
  Expr ComplexCsc(Expr x);
  Expr ComplexSec(Expr x);
  Expr ComplexAsin(Expr x);
  Expr ComplexAcos(Expr x);
  Expr ComplexAtan(Expr x);
  Expr ComplexSinh(Expr x);
  Expr ComplexCosh(Expr x);
  Expr ComplexTanh(Expr x);
  Expr ComplexCoth(Expr x);
  Expr ComplexCsch(Expr x);
  Expr ComplexSech(Expr x);
  Expr ComplexAsinh(Expr x);
  Expr ComplexAcosh(Expr x);
  Expr ComplexAtanh(Expr x);

  // --- Readers; a node of another kind is a programming error
  // ("invalid argument") ------------------------------------------------------

  // Name id and argument cells of SymN1 to SymN4.
  std::pair<SymbolName32, ExprList> TakeSymN(Expr x) const;
  LimParts TakeLim(Expr x) const;
  DiffAParts TakeDiffA(Expr x) const;
  DiffParts TakeDiff(Expr x) const;
  IntParts TakeInt(Expr x) const;

 private:
  static std::span<const Expr> Span(std::initializer_list<Expr> list) {
    return std::span<const Expr>(list.begin(), list.size());
  }

  // Reserves n cells at the end (growing the storage when needed) and
  // returns the index of the first; writes nothing.
  std::int32_t Claim(std::int64_t n) {
    if (n > capacity_ - length_) [[unlikely]]
      Grow(n);
    const std::int32_t first = length_;
    length_ += static_cast<std::int32_t>(n);
    return first;
  }
  void Grow(std::int64_t n);

  template <class... E>
  std::int32_t NewCells(E... cells) {
    const std::int32_t first = Claim(sizeof...(cells));
    Expr* p = cells_ + first;
    ((*p++ = cells), ...);
    return first;
  }
  template <class... E>
  Expr Fixed(ExprType type, E... operands) {
    return Expr{type, 0, 0, NewCells(operands...)};
  }
  // The quotient node itself, even over the integer 1 (unlike Div).
  Expr Quot(Expr a, Expr b) { return Fixed(ExprType::Div, a, b); }
  // (exp(x) + exp(-x)) / 2, or with the difference, for exp = Exp or Cexp.
  Expr HalfExpPair(Expr (Memory::*exp)(Expr), Expr x, bool difference);
  // Inline, as every node the rules build passes here: a few cells copied
  // into room that is there; growing is the out-of-line exception.
  std::int32_t Append(std::span<const Expr> list) {
    const std::size_t n = list.size();
    if (static_cast<std::int64_t>(n) > capacity_ - length_) [[unlikely]]
      return AppendGrowing(list);
    const std::int32_t first = length_;
    length_ += static_cast<std::int32_t>(n);
    CopyCells(cells_ + first, list.data(), n);
    return first;
  }
  [[gnu::noinline]] std::int32_t AppendGrowing(std::span<const Expr> list);
  // Most operand lists are two to four cells long: those are copied here,
  // where a library call would cost more than the copy.
  static void CopyCells(Expr* to, const Expr* from, std::size_t n) {
    switch (n) {
      case 4:
        to[3] = from[3];
        [[fallthrough]];
      case 3:
        to[2] = from[2];
        [[fallthrough]];
      case 2:
        to[1] = from[1];
        [[fallthrough]];
      case 1:
        to[0] = from[0];
        [[fallthrough]];
      case 0:
        break;
      default:
        std::memcpy(to, from, n * sizeof(Expr));
    }
  }
  std::int32_t Append(ExprList list);
  std::pair<Expr, bool> NaryL(ExprType type, std::int32_t empty, std::span<const Expr> list);

  static void CheckCompound(Expr x) {
    if (x.IsLeaf()) [[unlikely]]
      util::Panic("invalid argument");
  }
  template <int N>
  [[gnu::always_inline]] std::array<Expr, N> Take(Expr x) const {
    CheckCompound(x);
    if (!Holds(x.Value, N)) [[unlikely]]
      util::Panic("index out of range");
    std::array<Expr, N> out;
    for (int i = 0; i < N; ++i) out[i] = cells_[x.Value + i];
    return out;
  }

  Expr* cells_ = nullptr;
  std::int32_t length_ = 0;
  std::int64_t capacity_ = 0;
  std::int64_t limit_;
};

}  // namespace ng
