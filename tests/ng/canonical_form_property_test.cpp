// One canonical form: random expressions in x and y (real, as in a new
// document) of depth 3 to 5 over sums, products, quotients, integer and
// rational powers, roots, trigonometric and inverse trigonometric functions,
// exp, ln, log10, abs, π and e. For each expression E, under a random
// expansion and denominator policy and random rule switches:
//   - E − E simplifies to 0;
//   - the result is its own simplification, and its display form evaluated
//     again is shown the same (what a user meets who evaluates a shown
//     result again);
//   - E with the operands of every sum and product shuffled and regrouped
//     simplifies to the very same result (or fails the same way);
//   - the decimal value of the result equals that of E at rational points,
//     negative ones included, where both are defined and well conditioned.
// A failure is shrunk to a smallest expression that fails the same way.
//
// ZENTRIVO_CANONICAL_CASES=N runs N cases instead of the default 2000 (a
// few seconds under the sanitizers), from the seed ZENTRIVO_CANONICAL_SEED;
// the test prints how many cases met each fault, for a survey beyond the
// seeded run (ZENTRIVO_CANONICAL_REPORTS sets how many of each are shrunk
// and shown, 3 by default):
//   ZENTRIVO_CANONICAL_CASES=20000 test_ng --gtest_filter='CanonicalFormProperty.*'

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "df/complex.h"
#include "df/text.h"
#include "lcg.h"
#include "ng/display/display.h"
#include "ng/eval/entry.h"
#include "ng/numeric/eval_numeric.h"
#include "ng/run/error.h"
#include "ng/run/memory_context.h"
#include "ng/simplify/simplify.h"
#include "ng/store/structural_order.h"
#include "ng/text/sexpr.h"
#include "util/panic.h"

namespace ng::testing {
namespace canonical_property {

// An expression as a tree of texts, so that it can be reordered and shrunk.
struct Term {
  std::string Head;  // empty for a leaf
  std::string Leaf;
  std::vector<Term> Kids;

  std::string Text() const {
    if (Head.empty()) return Leaf;
    std::string s = "(" + Head;
    for (const Term& k : Kids) s += " " + k.Text();
    return s + ")";
  }
  int Size() const {
    int n = 1;
    for (const Term& k : Kids) n += k.Size();
    return n;
  }
};

Term leafTerm(std::string text) {
  return Term{"", std::move(text), {}};
}
Term nodeTerm(std::string head, std::vector<Term> kids) {
  return Term{std::move(head), "", std::move(kids)};
}

class TermGen {
 public:
  explicit TermGen(std::uint64_t seed) : r_(seed) {}

  // A term whose first operand path is exactly `depth` nodes deep.
  Term Any(int depth) {
    if (depth == 0) return Leaf();
    const auto first = [&] { return Any(depth - 1); };
    const auto other = [&] { return Any(r_.Below(depth)); };
    // The shapes of two levels, which the results that are not fixed points
    // came from: sums and products nested in each other, quotients with sums
    // on both sides, radicals of quotients.
    if (depth >= 2 && r_.Below(4) == 0) return TwoLevels(depth);
    switch (r_.Below(14)) {
      case 0:
      case 1:
      case 2: {
        std::vector<Term> kids{first()};
        for (int k = r_.Between(1, 2); k > 0; --k) kids.push_back(other());
        return nodeTerm(r_.Below(3) == 0 ? "Mul" : "Add", std::move(kids));
      }
      case 3:
      case 4: {
        std::vector<Term> kids{first()};
        for (int k = r_.Between(1, 2); k > 0; --k) kids.push_back(other());
        return nodeTerm("Mul", std::move(kids));
      }
      case 5:
        return r_.Below(2) ? nodeTerm("Div", {first(), other()})
                           : nodeTerm("Div", {other(), first()});
      case 6: {
        static constexpr std::array<int, 6> kPowers{-3, -2, -1, 2, 3, 4};
        return nodeTerm("Pow", {first(), leafTerm(std::to_string(kPowers[r_.Below(6)]))});
      }
      case 7: {
        // Roots and other rational powers.
        const int q = r_.Between(2, 3);
        int p = r_.Below(2) ? 1 : r_.Between(-3, 3);
        if (p == 0 || p % q == 0) p = 1;
        return nodeTerm("Pow", {first(), fraction(p, q)});
      }
      case 8: {
        static constexpr std::array<const char*, 3> kTrig{"Sin", "Cos", "Tan"};
        return nodeTerm(kTrig[r_.Below(3)], {first()});
      }
      case 9: {
        static constexpr std::array<const char*, 3> kArc{"Asin", "Acos", "Atan"};
        return nodeTerm(kArc[r_.Below(3)], {first()});
      }
      case 10:
        return nodeTerm("Pow", {leafTerm("e"), first()});
      case 11:
        return nodeTerm("Log", {leafTerm(r_.Below(2) ? "e" : "10"), first()});
      case 12:
        return nodeTerm("Abs", {first()});
      default:
        return nodeTerm("Add", {first(), other()});
    }
  }

  Lcg& Random() { return r_; }

 private:
  Term TwoLevels(int depth) {
    const auto first = [&] { return Any(depth - 2); };
    const auto other = [&] { return Any(r_.Below(depth - 1)); };
    const auto pair = [&](const char* head, Term a) {
      return nodeTerm(head, {std::move(a), other()});
    };
    switch (r_.Below(4)) {
      case 0: {
        // A sum of products, or a product of sums.
        const bool sum = r_.Below(2);
        const char* inner = sum ? "Mul" : "Add";
        std::vector<Term> kids{pair(inner, first())};
        for (int k = r_.Between(1, 2); k > 0; --k) {
          kids.push_back(r_.Below(2) ? pair(inner, other()) : other());
        }
        return nodeTerm(sum ? "Add" : "Mul", std::move(kids));
      }
      case 1:
        return nodeTerm("Div", {pair("Add", first()), pair("Add", other())});
      case 2: {
        const int q = r_.Between(2, 3);
        const int p = r_.Below(2) ? 1 : (r_.Below(2) ? -1 : q + 1);
        return nodeTerm("Pow", {nodeTerm("Div", {first(), other()}), fraction(p, q)});
      }
      default:
        // A sum with a quotient among its terms over a sum.
        return nodeTerm("Add", {nodeTerm("Div", {first(), pair("Add", other())}), other()});
    }
  }

  static Term fraction(int p, int q) {
    return nodeTerm("Div", {leafTerm(std::to_string(p)), leafTerm(std::to_string(q))});
  }
  Term Leaf() {
    switch (r_.Below(10)) {
      case 0:
        return leafTerm(std::to_string(r_.Below(2) ? r_.Between(1, 5) : -r_.Between(1, 5)));
      case 1:
        return fraction(r_.Below(2) ? r_.Between(1, 5) : -r_.Between(1, 5), r_.Between(2, 5));
      case 2:
        return leafTerm(r_.Below(2) ? "pi" : "e");
      case 3:
      case 4:
      case 5:
        return leafTerm("y");
      default:
        return leafTerm("x");
    }
  }

  Lcg r_;
};

// The same value-level structure: every sum's and product's operands
// shuffled, nested sums and products spliced into their parent and
// neighbouring operands grouped into a nested node of the same kind.
Term reordered(const Term& t, Lcg& r) {
  if (t.Head.empty()) return t;
  std::vector<Term> kids;
  for (const Term& k : t.Kids) kids.push_back(reordered(k, r));
  if (t.Head != "Add" && t.Head != "Mul") return nodeTerm(t.Head, std::move(kids));
  std::vector<Term> flat;
  for (Term& k : kids) {
    if (k.Head == t.Head && r.Below(2)) {
      for (Term& g : k.Kids) flat.push_back(std::move(g));
    } else {
      flat.push_back(std::move(k));
    }
  }
  for (int i = static_cast<int>(flat.size()) - 1; i > 0; --i)
    std::swap(flat[i], flat[r.Below(i + 1)]);
  if (flat.size() >= 3 && r.Below(2)) {
    const int at = r.Below(static_cast<int>(flat.size()) - 1);
    Term group = nodeTerm(t.Head, {flat[at], flat[at + 1]});
    flat.erase(flat.begin() + at, flat.begin() + at + 2);
    flat.insert(flat.begin() + r.Below(static_cast<int>(flat.size()) + 1), std::move(group));
  }
  return nodeTerm(t.Head, std::move(flat));
}

// The options of one case.
Options caseOptions(Lcg& r) {
  Options o;
  o.ExpandPolicy = r.Below(3);
  o.DenominatorPolicy = r.Below(3);
  // Half of the cases with every switch off, the others with random ones.
  if (r.Below(2)) {
    o.IndependentTangent = r.Below(2);
    o.PreferSineSquared = r.Below(2);
    o.AlwaysMergePower = r.Below(2);
    o.CancelArcTrig = r.Below(2);
  }
  return o;
}

std::string describe(const Options& o) {
  std::string s = "expand " + std::to_string(o.ExpandPolicy) + ", denominator " +
                  std::to_string(o.DenominatorPolicy);
  if (o.IndependentTangent) s += ", tangent";
  if (o.PreferSineSquared) s += ", sinesquared";
  if (o.AlwaysMergePower) s += ", mergepower";
  if (o.CancelArcTrig) s += ", arctrig";
  return s;
}

// Real scalars, as in a new document.
SymbolConfig documentSymbols() {
  SymbolConfig c;
  c.MatrixPrefix = "mat";
  if (const auto error = ReadDeclarations("(DefaultRange real)", c)) {
    util::Panic("cannot declare the document's ranges: " + error->Text());
  }
  return c;
}

// One fresh run over its own arena.
class CaseRun {
 public:
  CaseRun(const SymbolConfig& config, const Options& o)
      : symbols_(config), tmp_(symbols_), ctx_(m_, symbols_, tmp_, o) {}

  MemoryContext& Ctx() { return ctx_; }
  Expr Read(const std::string& text) {
    SexprReader reader(m_, tmp_);
    const SexprResult<Expr> r = reader.Read(text);
    if (!r.Ok()) util::Panic("unreadable " + text + ": " + r.Error.Text());
    return *r.Value;
  }
  std::string Show(Expr x) const { return PrintExpr(m_, &symbols_, x); }

  // The simplified form's text, or the failure: "error N" for an engine
  // failure, "stop: ..." for a programming error.
  std::string Outcome(const std::function<Expr()>& f, Expr* result = nullptr) {
    try {
      const Expr r = f();
      if (result) *result = r;
      return Show(r);
    } catch (const Error& e) {
      return "error " + std::to_string(static_cast<int>(e.Type));
    } catch (const util::ProgrammingError& e) {
      return std::string("stop: ") + e.what();
    }
  }

 private:
  Memory m_;
  SymbolContext symbols_;
  Scope tmp_;
  MemoryContext ctx_;
};

enum Fault {
  kNone,
  kStop,
  kNotZero,
  kNotFixed,
  kShownNotFixed,
  kOrderDependent,
  kWrongValue,
  kFaults
};
constexpr std::array<const char*, kFaults> kFaultNames{"none",
                                                       "stopped",
                                                       "E - E not 0",
                                                       "not a fixed point",
                                                       "shown form not a fixed point",
                                                       "order-dependent",
                                                       "wrong value"};

bool failed(const std::string& outcome) {
  return outcome.starts_with("error ") || outcome.starts_with("stop: ");
}

// Rational points (x, y), negative ones included.
constexpr std::array<std::array<int, 4>, 6> kPoints{
    {{7, 5, 2, 3}, {-3, 2, 5, 4}, {1, 3, -7, 2}, {5, 2, -2, 7}, {-2, 7, -3, 5}, {3, 1, 1, 2}}};

df::Complex rationalValue(int p, int q) {
  return df::DivC(df::fromInt32(p).Complex(), df::fromInt32(q).Complex(), nullptr);
}

ComplexList listOfValues(const std::vector<df::Complex>& values) {
  ComplexListBuilder b(static_cast<int>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) b[static_cast<int>(i)] = values[i];
  return std::move(b).Done();
}

// The values of x at the points, each coordinate multiplied by the factor.
std::vector<df::Complex> valuesAt(CaseRun& run, Expr x, const df::Complex& factor) {
  std::vector<df::Complex> xs, ys;
  for (const auto& p : kPoints) {
    xs.push_back(df::MulC(rationalValue(p[0], p[1]), factor, nullptr));
    ys.push_back(df::MulC(rationalValue(p[2], p[3]), factor, nullptr));
  }
  const int n = static_cast<int>(xs.size());
  const NumericBindings bindings =
      NumericBindings()
          .Inserted(run.Read("x").Value, Numeric::Scalar(EmptyUnit(), listOfValues(xs)))
          .Inserted(run.Read("y").Value, Numeric::Scalar(EmptyUnit(), listOfValues(ys)));
  const Numeric v = EvalN2(run.Ctx(), x, bindings, n);
  std::vector<df::Complex> out(n, df::NaN_C);
  if (!v.Value) return out;
  for (int i = 0; i < n; ++i) out[i] = v.Value[i];
  return out;
}

double magnitude(const df::Complex& z) {
  return df::AbsC(z, nullptr).Float64();
}
double gap(const df::Complex& a, const df::Complex& b) {
  return magnitude(df::SubC(a, b, nullptr));
}

// Whether the result's value differs from E's at a point where both are
// defined and E is well conditioned (a relative change of 1e-20 in the point,
// either way, moves it by less than 1e-14 of its size). Both ways, as a point
// can be a pole where the decimal quotient is +inf and E jumps, as
// atan(4/(x - 3)) does at x = 3.
bool valueDiffers(CaseRun& run, Expr e, Expr result) {
  const df::Complex one = df::OneC;
  const df::Complex tiny = df::ComplexXY(df::MustLoad("1e-20"), df::Zero);
  const std::vector<df::Complex> want = valuesAt(run, e, one);
  const std::vector<df::Complex> above = valuesAt(run, e, df::AddC(one, tiny, nullptr));
  const std::vector<df::Complex> below = valuesAt(run, e, df::SubC(one, tiny, nullptr));
  const std::vector<df::Complex> got = valuesAt(run, result, one);
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (want[i].Bad() || got[i].Bad() || above[i].Bad() || below[i].Bad()) continue;
    const double scale = std::max(1.0, magnitude(want[i]));
    if (!(scale < 1e30) || gap(want[i], above[i]) > 1e-14 * scale ||
        gap(want[i], below[i]) > 1e-14 * scale) {
      continue;
    }
    if (gap(want[i], got[i]) > 1e-10 * scale) return true;
  }
  return false;
}

struct Finding {
  Fault Kind = kNone;
  std::string Detail;
};

// The first fault of E under the options; `reorderSeed` picks the
// reorderings tried.
Finding examine(const SymbolConfig& config, const Options& o, const Term& e,
                std::uint64_t reorderSeed, int reorderings) {
  CaseRun run(config, o);
  MemoryContext& ctx = run.Ctx();
  const std::string text = e.Text();
  Expr result;
  const std::string once = run.Outcome([&] { return Simplify(ctx, run.Read(text)); }, &result);
  if (once.starts_with("stop: ")) return {kStop, once};
  Lcg r(reorderSeed);
  for (int k = 0; k < reorderings; ++k) {
    const std::string other = reordered(e, r).Text();
    const std::string again = run.Outcome([&] { return Simplify(ctx, run.Read(other)); });
    if (again.starts_with("stop: ")) return {kStop, other + ": " + again};
    if (again != once) return {kOrderDependent, once + "\n  but " + other + "\n  gives " + again};
  }
  if (failed(once)) return {};
  const std::string difference = run.Outcome(
      [&] { return Simplify(ctx, run.Read("(Add " + text + " (Mul -1 " + text + "))")); });
  if (difference != "0") return {kNotZero, "E - E gives " + difference};
  const std::string twice = run.Outcome([&] { return Simplify(ctx, run.Read(once)); });
  if (twice != once) return {kNotFixed, once + "\n  simplifies to " + twice};
  const std::string shownText = run.Outcome([&] { return Display(ctx, result); });
  if (!failed(shownText)) {
    const std::string shownAgain =
        run.Outcome([&] { return Display(ctx, Simplify(ctx, run.Read(shownText))); });
    if (shownAgain != shownText) {
      return {kShownNotFixed, "shown as " + shownText + "\n  which gives " + shownAgain};
    }
  }
  // These two switches cancel and merge without the domain test: their
  // results may take another value by design.
  const bool keepsValues = !o.AlwaysMergePower && !o.CancelArcTrig;
  if (keepsValues && valueDiffers(run, run.Read(text), result)) {
    return {kWrongValue, "value of " + once};
  }
  return {};
}

// Smaller terms to try in place of t: each operand, a leaf, and t without one
// operand of a sum or product.
std::vector<Term> smallerThan(const Term& t) {
  std::vector<Term> out;
  if (t.Head.empty()) {
    if (t.Leaf != "x" && t.Leaf != "1") out.push_back(leafTerm("1"));
    return out;
  }
  for (const Term& k : t.Kids) out.push_back(k);
  out.push_back(leafTerm("x"));
  out.push_back(leafTerm("1"));
  if ((t.Head == "Add" || t.Head == "Mul") && t.Kids.size() > 2) {
    for (std::size_t i = 0; i < t.Kids.size(); ++i) {
      Term less = t;
      less.Kids.erase(less.Kids.begin() + static_cast<std::ptrdiff_t>(i));
      out.push_back(std::move(less));
    }
  }
  return out;
}

// Every term that replaces one node of t by a smaller one.
void shrinkSteps(const Term& t, std::vector<Term>& out) {
  for (Term& s : smallerThan(t)) out.push_back(std::move(s));
  for (std::size_t i = 0; i < t.Kids.size(); ++i) {
    std::vector<Term> inner;
    shrinkSteps(t.Kids[i], inner);
    for (Term& s : inner) {
      Term whole = t;
      whole.Kids[i] = std::move(s);
      out.push_back(std::move(whole));
    }
  }
}

// A smallest term that still shows the fault, greedily.
Term shrunk(const Term& start, const std::function<bool(const Term&)>& stillFails) {
  Term t = start;
  for (bool smaller = true; smaller;) {
    smaller = false;
    std::vector<Term> steps;
    shrinkSteps(t, steps);
    for (const Term& s : steps) {
      if (s.Size() < t.Size() && stillFails(s)) {
        t = s;
        smaller = true;
        break;
      }
    }
  }
  return t;
}

int envInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

TEST(CanonicalFormProperty, OneResultForOneStructure) {
  const int cases = envInt("ZENTRIVO_CANONICAL_CASES", 2000);
  const auto seed = static_cast<std::uint64_t>(envInt("ZENTRIVO_CANONICAL_SEED", 20261216));
  const SymbolConfig config = documentSymbols();
  std::array<int, kFaults> counts{};
  std::array<int, kFaults> reported{};
  // Past these, a fault is counted but not shrunk and printed.
  const int reportedPerFault = envInt("ZENTRIVO_CANONICAL_REPORTS", 3);
  TermGen gen(seed);
  for (int c = 0; c < cases; ++c) {
    const Term e = gen.Any(3 + c % 3);
    const Options o = caseOptions(gen.Random());
    const std::uint64_t reorderSeed = seed * 1000003u + static_cast<std::uint64_t>(c);
    const Finding f = examine(config, o, e, reorderSeed, 1);
    ++counts[f.Kind];
    if (f.Kind == kNone || reported[f.Kind]++ >= reportedPerFault) continue;
    // The reorderings of the shrinking are others than the case's own: try a
    // few, so that an order-dependent part keeps showing.
    const auto stillFails = [&](const Term& t) {
      return examine(config, o, t, reorderSeed, 4).Kind == f.Kind;
    };
    const Term small = stillFails(e) ? shrunk(e, stillFails) : e;
    const Finding g = examine(config, o, small, reorderSeed, 4);
    ADD_FAILURE() << kFaultNames[f.Kind] << " under " << describe(o) << ":\n  " << small.Text()
                  << "\n  gives " << (g.Kind == f.Kind ? g.Detail : f.Detail) << "\n  (case " << c
                  << ": " << e.Text() << ")";
  }
  std::cout << cases << " cases from seed " << seed << ":";
  for (int k = kStop; k < kFaults; ++k)
    std::cout << " " << kFaultNames[k] << " " << counts[k] << ";";
  std::cout << "\n";
}

// Sums whose shown result depended on the order of their operands, or
// changed when it was evaluated again, as in a new document (expand 1,
// denominator 2): each written twice, in two orders.
struct OrderCase {
  const char* written;
  const char* reordered;
  const char* shown;
};
constexpr OrderCase kOrderCases[] = {
    {"(Add (Add (Pow (Add 1 y) 4) (Mul (Div 1 y) 1)) (Pow (Pow e (Div 1 y)) (Div 1 2)))",
     "(Add (Pow (Pow e (Div 1 y)) (Div 1 2)) (Add (Mul 1 (Div 1 y)) (Pow (Add y 1) 4)))",
     "(Add (Pow e (Div 1 (Mul 2 y))) (Pow (Add 1 y) 4) (Div 1 y))"},
    {"(Add (Mul (Asin -3) (Mul (Div 1 5) -3)) (Pow (Add (Div 3 2) x) 3) (Log 10 (Pow x 4)))",
     "(Add (Log 10 (Pow x 4)) (Pow (Add x (Div 3 2)) 3) (Mul (Mul (Div 1 5) -3) (Asin -3)))",
     "(Add (Mul (Pow (Add 3 (Mul 2 x)) 3) (Div 1 8)) (Mul (Div 3 5) (Asin 3)) (Log 10 (Pow x 4)))"},
    {"(Add (Mul x (Add 4 (Mul -1 x))) (Mul -1 (Div y (Mul (Add x (Mul -1 4)) (Abs y)))))",
     "(Add (Mul -1 (Div y (Mul (Abs y) (Add (Mul -1 4) x)))) (Mul (Add (Mul -1 x) 4) x))",
     "(Add (Mul -1 (Div (Mul 8 (Pow x 2)) (Add 4 (Mul -1 x)))) "
     "(Div y (Mul (Pow (Pow y 2) (Div 1 2)) (Add 4 (Mul -1 x)))) (Div (Pow x 3) (Add 4 (Mul -1 "
     "x))) "
     "(Div (Mul 16 x) (Add 4 (Mul -1 x))))"},
};

TEST(CanonicalFormProperty, ShownResultsOfReorderedSums) {
  Options o;
  o.ExpandPolicy = 1;
  o.DenominatorPolicy = 2;
  const SymbolConfig config = documentSymbols();
  for (const OrderCase& c : kOrderCases) {
    CaseRun run(config, o);
    const auto exact = [&](const std::string& text) {
      int stage = 0;
      return run.Outcome([&] { return EvalSymbolic(run.Ctx(), run.Read(text), stage); });
    };
    EXPECT_EQ(exact(c.written), c.shown);
    EXPECT_EQ(exact(c.reordered), c.shown);
    EXPECT_EQ(exact(c.shown), c.shown) << "evaluated again";
  }
}

// Sums of powers of e whose common factor would be, or would leave, a
// negative power of e, which the power rules move into a denominator: the
// terms keep their powers, so that the result is its own simplification.
struct FixedPointCase {
  int policy;
  const char* in;
  const char* out;
};
constexpr FixedPointCase kCommonPowerCases[] = {
    {0, "(Mul (Add (Div y (Pow e x)) e) e)", "(Add (Pow e 2) (Mul y (Pow e (Add 1 (Mul -1 x)))))"},
    {2, "(Mul e (Add (Pow e (Mul -2 x)) x))", "(Add (Pow e (Add 1 (Mul -2 x))) (Mul e x))"},
    {1, "(Add (Pow e (Add -3 (Pow y -2))) e)",
     "(Add e (Pow e (Div (Add 1 (Mul -3 (Pow y 2))) (Pow y 2))))"},
};

TEST(CanonicalFormProperty, CommonPowersOfEKeepTheFixedPoint) {
  const SymbolConfig config = documentSymbols();
  for (const FixedPointCase& c : kCommonPowerCases) {
    Options o;
    o.ExpandPolicy = c.policy;
    CaseRun run(config, o);
    const auto simplified = [&](const std::string& text) {
      return run.Outcome([&] { return Simplify(run.Ctx(), run.Read(text)); });
    };
    EXPECT_EQ(simplified(c.in), c.out) << "under " << c.policy;
    EXPECT_EQ(simplified(c.out), c.out) << "simplified again, under " << c.policy;
  }
}

}  // namespace canonical_property
}  // namespace ng::testing
