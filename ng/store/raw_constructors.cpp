// Raw constructors and readers of Memory: nodes exactly as given, no sorting
// and no simplification.

#include <limits>

#include "ng/store/builtin_symbols.h"
#include "ng/store/constant_exprs.h"
#include "ng/store/memory.h"

namespace ng {

namespace {

// A symbol is a leaf without arena cells, so one constant serves every Memory.
const Expr kE = Expr::Symbol(kSymE);

}  // namespace

Expr Memory::Exp(Expr x) {
  return Pow(kE, x);
}

// The root is written as the power x^(1/2), its exponent a quotient of two integer literals.
Expr Memory::Sqrt(Expr x) {
  const Expr half = Quot(Expr::Integer(1), Expr::Integer(2));
  return Pow(x, half);
}

Expr Memory::LogE(Expr x) {
  return Log(kE, x);
}

// Claims one cell for the name and one per argument, name first, as TakeSymN reads them. The type
// is computed as FuncName + n, so the SymN types must directly follow FuncName in the enum: two
// arguments take three cells and get FuncName + 2.
Expr Memory::SymN(SymbolName32 name, std::span<const Expr> arguments) {
  const std::size_t n = arguments.size();
  util::Assert(name != 0 && n >= 1 && n <= 4, "invalid argument");
  const std::int32_t first = Claim(static_cast<std::int64_t>(n) + 1);
  cells_[first] = Expr::Name(name);
  for (std::size_t i = 0; i < n; ++i) cells_[first + 1 + i] = arguments[i];
  return Expr{static_cast<ExprType>(static_cast<int>(ExprType::FuncName) + n), 0, 0, first};
}

// Only the sign of sign counts: positive is the right-hand limit, negative the left-hand one, 0
// the two-sided one. The direction and the absence of a point live in the node type alone, from
// which TakeLim recovers them; a sign of 5 comes back as 1.
Expr Memory::Lim(Expr variable, int sign, std::optional<Expr> point, Expr body) {
  if (point) {
    const ExprType t = sign >= 1 ? ExprType::Lim3r : sign < 0 ? ExprType::Lim3l : ExprType::Lim3;
    return Fixed(t, variable, *point, body);
  }
  const ExprType t = sign >= 1 ? ExprType::Lim2r : sign < 0 ? ExprType::Lim2l : ExprType::Lim2;
  return Fixed(t, variable, body);
}

Expr Memory::Patom2(Expr x, Expr f) {
  util::Assert(x.Type == ExprType::Symbol, "invalid argument");
  return Patom(x.Value, f);
}

// Each combination of present bounds has its own type, so a missing bound takes no operand and
// TakeInt can tell which one is absent: Int3l has only the lower, Int3r only the upper.
Expr Memory::Int(Expr variable, std::optional<Expr> lower, std::optional<Expr> upper,
                 Expr integrand) {
  if (lower && upper) return Int4(variable, *lower, *upper, integrand);
  if (upper) return Int3r(variable, *upper, integrand);
  if (lower) return Int3l(variable, *lower, integrand);
  return Int2(variable, integrand);
}

// Short lists collapse: none gives the integer empty, one gives that element itself, so a node
// built here has at least two operands. A list over kMaxOperands gives false and an Expr that must
// not be used.
std::pair<Expr, bool> Memory::NaryL(ExprType type, std::int32_t empty, std::span<const Expr> list) {
  if (list.empty()) return {Expr::Integer(empty), true};
  if (list.size() == 1) return {list[0], true};
  // Must precede the cast, since the operand count is kept in the 16-bit Size.
  if (list.size() > kMaxOperands) return {Expr{}, false};
  const auto n = static_cast<std::int16_t>(list.size());
  return {Expr{type, 0, n, Append(list)}, true};
}

// For callers that know the list fits: a refusal that AddL reports in its bool fails the assertion
// here.
Expr Memory::Add(std::span<const Expr> list) {
  util::Assert(list.size() >= 2, "");
  const auto [x, ok] = AddL(list);
  util::Assert(ok, "");
  return x;
}

Expr Memory::Mul(std::span<const Expr> list) {
  util::Assert(list.size() >= 2, "");
  const auto [x, ok] = MulL(list);
  util::Assert(ok, "");
  return x;
}

std::pair<Expr, bool> Memory::MatAddL(std::span<const Expr> list) {
  util::Assert(list.size() >= 2, "");
  return NaryL(ExprType::MatAdd, 0, list);
}

// Unlike MatAddL this accepts a single factor, which NaryL returns as it is. The assertion
// excludes the empty list, so the 0 passed for it is not used.
std::pair<Expr, bool> Memory::MatMulL(std::span<const Expr> list) {
  util::Assert(!list.empty(), "");
  return NaryL(ExprType::MatMul, 0, list);
}

Expr Memory::MatMul(std::span<const Expr> list) {
  util::Assert(list.size() >= 2, "");
  const auto [x, ok] = MatMulL(list);
  util::Assert(ok, "");
  return x;
}

// Puts the sign into an integer or a leading integer factor where there is one, and otherwise
// multiplies by -1: 3 becomes -3, 2*x becomes -2*x, x becomes (-1)*x. Nothing is simplified, so
// (-1)*x becomes 1*x, with the 1 kept.
Expr Memory::Minus(Expr x) {
  if (x.Type == ExprType::Integer) {
    // Engine integers exclude the one value whose negation overflows.
    util::Assert(x.Value != std::numeric_limits<std::int32_t>::min(), "");
    return Expr::Integer(-x.Value);
  }
  if (x.Type == ExprType::Mul) {
    const ExprList factors = List(x);
    const Expr c = factors[0];
    if (c.Type == ExprType::Integer) {
      util::Assert(c.Value != std::numeric_limits<std::int32_t>::min(), "");
      // The factors are copied before the first is overwritten, because other expressions may
      // share the cells of x.
      const std::int32_t first = Append(factors);
      cells_[first] = Expr::Integer(-c.Value);
      return Expr{ExprType::Mul, 0, x.Size, first};
    }
  }
  return Mul({Expr::Integer(-1), x});
}

Expr Memory::PlusMinus(Expr x, int sign) {
  util::Assert(sign != 0, "");
  return sign > 0 ? x : Minus(x);
}

// Negates the scalar of an existing SclMul instead of nesting a second one: 2*M becomes (-2)*M.
Expr Memory::MinusMatrix(Expr x) {
  if (x.Type == ExprType::SclMul) {
    const auto [s, m] = Take2(x);
    return SclMul(Minus(s), m);
  }
  return SclMul(Expr::Integer(-1), x);
}

// A zero operand leaves no sum behind. With a zero the result is Minus(b), so 0 - 0 is the integer
// 0.
Expr Memory::Sub(Expr a, Expr b) {
  if (IsZero(a)) return Minus(b);
  if (IsZero(b)) return a;
  return Add({a, Minus(b)});
}

Expr Memory::Complex(Expr a, Expr b) {
  const Expr ib = Mul({kI, b});
  return Add({a, ib});
}

// Elements are listed row by row and the row count follows from them: 6 elements in 3 columns make
// 2 rows. A single element is refused as an argument error, while a side that is too long is
// reported by false.
std::pair<Expr, bool> Memory::Mat(int cols, std::span<const Expr> elements) {
  const std::size_t n = elements.size();
  util::Assert(cols > 0 && n >= 2 && n % static_cast<std::size_t>(cols) == 0, "invalid argument");
  const std::size_t rows = n / static_cast<std::size_t>(cols);
  // Both sides are packed into the 16-bit Size, hence a limit on each.
  if (rows > kMaxMatrixSide || cols > kMaxMatrixSide) return {Expr{}, false};
  const std::int16_t shape = EncodeSize2(static_cast<int>(rows), cols);
  return {Expr{ExprType::Mat, 0, shape, Append(elements)}, true};
}

// Every row must be as long as the first, which sets the column count.
std::pair<Expr, bool> Memory::Mat2(std::span<const std::vector<Expr>> rows) {
  util::Assert(!rows.empty(), "");
  std::vector<Expr> elements;
  for (const std::vector<Expr>& row : rows) elements.insert(elements.end(), row.begin(), row.end());
  return Mat(static_cast<int>(rows[0].size()), elements);
}

std::pair<Expr, bool> Memory::MatZero(int rows, int cols) {
  // Checked as Mat would check the list of rows * cols zeros, without making
  // the list first.
  const std::int64_t n = std::int64_t{rows} * cols;
  // With cols positive, a product of at least 2 also implies that rows is positive.
  util::Assert(cols > 0 && n >= 2, "invalid argument");
  if (rows > kMaxMatrixSide || cols > kMaxMatrixSide) return {Expr{}, false};
  const std::int32_t first = Claim(n);
  for (std::int64_t i = 0; i < n; ++i) cells_[first + i] = Expr::Integer(0);
  return {Expr{ExprType::Mat, kFlagSimplified, EncodeSize2(rows, cols), first}, true};
}

std::pair<Expr, bool> Memory::MatOne(int n) {
  util::Assert(n != 1, "invalid argument");
  util::Assert(n > 0, "");
  if (n > kMaxMatrixSide) return {Expr{}, false};
  const std::int32_t first = Claim(std::int64_t{n} * n);
  for (int r = 0; r < n; ++r) {
    // Row-major order: for n = 3 the ones land at offsets 0, 4 and 8.
    for (int c = 0; c < n; ++c) cells_[first + r * n + c] = Expr::Integer(r == c ? 1 : 0);
  }
  return {Expr{ExprType::Mat, kFlagSimplified, EncodeSize2(n, n), first}, true};
}

// Arity counts the name cell too, so a function of two arguments has n = 3 and the returned list
// covers the n - 1 cells after the name.
std::pair<SymbolName32, ExprList> Memory::TakeSymN(Expr x) const {
  util::Assert(x.Type >= ExprType::SymN1 && x.Type <= ExprType::SymN4, "invalid argument");
  const int n = Arity(x.Type);
  const Expr name = At(x.Value);
  util::Assert(name.Type == ExprType::FuncName, "");
  At(x.Value + n - 1);  // bounds of the last argument
  return {name.Value, ExprList(&cells_, x.Value + 1, n - 1)};
}

LimParts Memory::TakeLim(Expr x) const {
  switch (x.Type) {
    case ExprType::Lim3:
    case ExprType::Lim3l:
    case ExprType::Lim3r: {
      const auto [v, p, b] = Take3(x);
      const int sign = x.Type == ExprType::Lim3 ? 0 : x.Type == ExprType::Lim3l ? -1 : 1;
      return {v, sign, p, b};
    }
    case ExprType::Lim2:
    case ExprType::Lim2l:
    case ExprType::Lim2r: {
      const auto [v, b] = Take2(x);
      const int sign = x.Type == ExprType::Lim2 ? 0 : x.Type == ExprType::Lim2l ? -1 : 1;
      return {v, sign, std::nullopt, b};
    }
    default:
      util::Panic("invalid argument");
  }
}

// The three derivative types share one operand layout, and the two bools tell them apart: false,
// false for Diff, true, false for Pdiff and true, true for Patom. The range test relies on Diff
// and Patom enclosing them in the enum.
DiffAParts Memory::TakeDiffA(Expr x) const {
  util::Assert(x.Type >= ExprType::Diff && x.Type <= ExprType::Patom, "invalid argument");
  const auto [v, n, f] = Take3(x);
  return {v, x.Type != ExprType::Diff, x.Type == ExprType::Patom, n, f};
}

// The bool is true for Pdiff alone. Patom reads like Diff here, so a caller that must distinguish
// them uses TakeDiffA.
DiffParts Memory::TakeDiff(Expr x) const {
  util::Assert(x.Type >= ExprType::Diff && x.Type <= ExprType::Patom, "invalid argument");
  const auto [v, n, f] = Take3(x);
  return {v, x.Type == ExprType::Pdiff, n, f};
}

IntParts Memory::TakeInt(Expr x) const {
  switch (x.Type) {
    case ExprType::Int4: {
      const auto [v, lo, hi, f] = Take4(x);
      return {v, lo, hi, f};
    }
    case ExprType::Int3r: {
      const auto [v, hi, f] = Take3(x);
      return {v, std::nullopt, hi, f};
    }
    case ExprType::Int3l: {
      const auto [v, lo, f] = Take3(x);
      return {v, lo, std::nullopt, f};
    }
    case ExprType::Int2: {
      const auto [v, f] = Take2(x);
      return {v, std::nullopt, std::nullopt, f};
    }
    default:
      util::Panic("invalid argument");
  }
}

}  // namespace ng
