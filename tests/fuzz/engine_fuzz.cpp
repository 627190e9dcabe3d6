// Well-formed ng-eval sessions made from the input's bytes: each byte picks
// the next command, kind, operand or leaf, so that the fuzzer explores the
// engine behind the reader rather than the reader's refusals.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_target.h"
#include "ng/store/expr.h"
#include "ng/text/sexpr.h"

namespace fuzz {

namespace {

// Turns raw fuzz bytes into a short ng-eval session of well-formed lines. One picker is passed by
// reference through command and the recursive expr, so each choice uses up the next byte and
// shifts the meaning of those after it. When the bytes run out, every choice becomes 0, which
// selects the first alternative and ends the recursion. The joined lines then go to AnswerAll,
// which runs them in a single session, so definitions and settings can affect later commands.
class picker {
 public:
  picker(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool Empty() const { return pos_ == size_; }
  // 0 to n - 1; 0 once the bytes run out.
  int Pick(int n) { return Empty() ? 0 : data_[pos_++] % n; }
  template <std::size_t N>
  std::string_view From(const std::array<std::string_view, N>& list) {
    return list[Pick(static_cast<int>(N))];
  }

 private:
  // Not owned: the input must outlive the picker.
  const std::uint8_t* data_;
  std::size_t size_;
  // Never passes size_, because Pick advances it only while bytes remain.
  std::size_t pos_ = 0;
};

constexpr std::array<std::string_view, 6> kVariables = {"x", "y", "z", "t", "n", "k"};
constexpr std::array<std::string_view, 10> kNames = {"x", "y", "z", "t",       "n",
                                                     "k", "a", "b", "matrixA", "matrixB"};
// Some leaves are whole forms in parentheses, so an expression can nest deeper than the depth
// given to expr.
constexpr std::array<std::string_view, 16> kLeaves = {"0",
                                                      "1",
                                                      "2",
                                                      "-1",
                                                      "3",
                                                      "-2",
                                                      "10",
                                                      "e",
                                                      "i",
                                                      "pi",
                                                      "0.5",
                                                      "1.5e3",
                                                      "(Qty 9.8 m s^-2)",
                                                      "(Qty 2 km)",
                                                      "(Div 1 2)",
                                                      "(Pow 2 (Div 1 2))"};
constexpr std::array<std::string_view, 7> kRanges = {"complex",  "real",  "integer", "real+",
                                                     "integer+", "real-", "integer-"};
constexpr std::array<std::string_view, 12> kSettings = {
    "declare (DefaultRange complex)",
    "declare (Depends y x)",
    "declare (Depends a x y)",
    "declare (Dimension x L)",
    "declare (Dimension t T)",
    "declare (Range matrixA (Matrix real 2 2))",
    "option expand 2",
    "option expand 0",
    "option denominator 0",
    "option tangent on",
    "option numericintegral on",
    "option mergepower on",
};

// Builds one expression at most depth levels above its leaves. A leaf is chosen at depth 0 or when
// the pick is 0, so an exhausted input closes every open form with leaves instead of growing
// further.
std::string expr(picker& p, int depth) {
  if (depth == 0 || p.Pick(4) == 0) {
    return std::string(p.Pick(2) == 0 ? p.From(kNames) : p.From(kLeaves));
  }
  // Every compound kind: 3 (SymN1) to the last.
  const auto type = static_cast<ng::ExprType>(3 + p.Pick(ng::kExprTypeCount - 3));
  std::string out = "(" + std::string(ng::KindName(type));
  if (type == ng::ExprType::Mat) {
    const int rows = 1 + p.Pick(3);
    // A single row gets 2 or 3 columns, so a 1 by 1 matrix is never made; with more rows, 1 to 3
    // columns are allowed.
    const int cols = rows == 1 ? 2 + p.Pick(2) : 1 + p.Pick(3);
    for (int r = 0; r < rows; ++r) {
      out += " [";
      for (int c = 0; c < cols; ++c) out += (c ? " " : "") + expr(p, depth - 1);
      out += "]";
    }
    return out + ")";
  }
  const int arity = ng::Arity(type);
  // A negative arity marks a kind with a variable number of operands, which gets 2 to 4 of them.
  const int count = arity < 0 ? 2 + p.Pick(3) : arity;
  // Roles are looked up only for a positive arity, where k stays below that arity.
  const ng::ChildLayout& roles = ng::Layout(type);
  for (int k = 0; k < count; ++k) {
    out += ' ';
    // The last operand of Patom must be a bare variable; the ones before it are chosen like those
    // of other kinds.
    const bool atom = type == ng::ExprType::Patom && k == count - 1;
    // The first operand of SymN1 to SymN4 is a function name. The range test needs these four
    // kinds to stay adjacent in the enum.
    if (k == 0 && type >= ng::ExprType::SymN1 && type <= ng::ExprType::SymN4) {
      out += p.Pick(2) ? "f" : "g";
    } else if (atom || (arity > 0 && ng::Var(roles[k]))) {
      out += p.From(kVariables);
    } else {
      out += expr(p, depth - 1);
    }
  }
  return out + ")";
}

std::string command(picker& p) {
  // The ten outcomes are weighted: four give exact, two give numeric, and approx, def, range and a
  // setting get one each.
  switch (p.Pick(10)) {
    case 0:
    case 1:
    case 2:
    case 3:
      return "exact " + expr(p, 4);
    case 4:
    case 5:
      return "numeric " + expr(p, 4);
    case 6: {
      std::string out =
          "approx " + std::string(p.From(kVariables)) + " " + std::to_string(p.Pick(6));
      if (p.Pick(2)) out += " large";
      if (p.Pick(2)) out += " pole";
      return out + " " + expr(p, 4);
    }
    case 7:
      return "def " + std::string(p.From(kNames)) + " " + expr(p, 3);
    case 8:
      return "range " + std::string(p.From(kNames)) + " " + std::string(p.From(kRanges));
    default:
      return std::string(p.From(kSettings));
  }
}

}  // namespace

int EngineForms(const std::uint8_t* data, std::size_t size) {
  picker p(data, size);
  std::string lines;
  // A command starts only if a byte is left, but may run out midway: the single byte 6 gives
  // "approx x 0 x". Empty input gives no lines at all.
  for (int n = 0; n < 8 && !p.Empty(); ++n) lines += command(p) + "\n";
  // To see what an input stands for (a timeout has no finding text).
  if (std::getenv("FUZZ_SHOW") != nullptr) std::fputs(lines.c_str(), stderr);
  AnswerAll(lines);
  return 0;
}

}  // namespace fuzz
