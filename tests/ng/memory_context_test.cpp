/*
 * Exercises the constructors and the run state of MemoryContext on top of a shared arena. Operands
 * are written as text, turned into expressions by the fixture, passed to ctx, and the result is
 * compared as text or by its handle. Many tests record m.Length() first, because an unchanged
 * length proves that a call appended no cells. The later tests cover errors, definitions and
 * temporaries, and then invalidation, which must stop a run without damaging the arena.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine_fixture.h"
#include "support/expect_panic.h"

namespace ng {
namespace {

// Adds to the engine fixture a way to build an operand list from texts, kept in the order given.
class CanonicalConstructors : public testing::EngineTest {
 protected:
  std::vector<Expr> Xs(std::initializer_list<const char*> texts) {
    std::vector<Expr> out;
    for (const char* t : texts) out.push_back(X(t));
    return out;
  }
};

TEST_F(CanonicalConstructors, SumsAndProductsDropNeutralsAndSort) {
  // The flag sum picks AddL or MulL for the row, so both share one loop.
  struct Case {
    bool sum;
    std::initializer_list<const char*> operands;
    const char* want;
  };
  // y is registered before x here, so only the text order puts x first.
  X("y");
  // A trailing ! marks an expression as already simplified; such a 0 or 1 must still drop out. In
  // the fifth row the 0 goes, and the other four operands are sorted as number, symbol, product,
  // function. An empty sum is 0, and a single remaining operand is returned without a node around
  // it.
  const Case cases[] = {
      {true, {"0", "0"}, "0"},
      {true, {}, "0"},
      {true, {"0!", "x"}, "x"},
      {true, {"y", "x"}, "(Add x y)"},
      {true, {"(Sin x)", "3", "x", "0", "(Mul 2 x)"}, "(Add 3 x (Mul 2 x) (Sin x))"},
      {true, {"(Add b a)", "a"}, "(Add a (Add b a))"},  // not flattened
      {false, {"1", "1"}, "1"},
      {false, {"1!", "y"}, "y"},
      {false, {"y", "2", "x", "1"}, "(Mul 2 x y)"},
      {false, {"x", "x"}, "(Mul x x)"},  // not merged
  };
  for (const Case& c : cases) {
    const std::vector<Expr> list = Xs(c.operands);
    const Expr x = c.sum ? ctx.AddL(list) : ctx.MulL(list);
    EXPECT_EQ(Show(x), c.want);
  }
}

TEST_F(CanonicalConstructors, NothingIsAppendedWhenNothingIsLeft) {
  const std::int32_t length = m.Length();
  const Expr zero = ctx.AddL(std::vector<Expr>{Expr::Integer(0), Expr::Integer(0)});
  EXPECT_TRUE(IsZero(zero));
  const Expr x = X("x");
  // Reading x adds no cells, so the length taken before it still holds.
  EXPECT_EQ(m.Length(), length);
  EXPECT_EQ(ctx.MulL(std::vector<Expr>{Expr::Integer(1), x}), x);
  EXPECT_EQ(m.Length(), length);
}

TEST_F(CanonicalConstructors, EqualOperandsKeepTheirOrder) {
  // The two 2s differ only in their flags, which makes the order of equal operands visible: b was
  // passed first and must stay first.
  const Expr a = X("2"), b = X("2!");
  const Expr sum = ctx.Add({b, X("x"), a});
  EXPECT_EQ(m.List(sum)[0].Flags, kFlagSimplified);
  EXPECT_EQ(m.List(sum)[1].Flags, 0);
  const std::vector<Expr> list = {X("z"), X("y")};
  // Mul2L puts the single operand before the list and Mul2R after it; sorting makes both results
  // alike.
  EXPECT_EQ(Show(ctx.Mul2L(X("x"), list)), "(Mul x y z)");
  EXPECT_EQ(Show(ctx.Mul2R(list, X("x"))), Show(ctx.Mul2L(X("x"), list)));
  // The operands come from a list stored in the same arena that the product is appended to.
  EXPECT_EQ(Show(ctx.MulL(m.List(X("(Add y 1 x)")))), "(Mul x y)");
}

TEST_F(CanonicalConstructors, TooManyOperandsIsError1) {
  // One more than 32767, the largest list accepted below.
  std::vector<Expr> many(32768, X("x"));
  const std::int32_t length = m.Length();
  try {
    ctx.AddL(many);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.Type, ErrorType::TooManyOperands);
    EXPECT_TRUE(e.Expr.empty());
  }
  EXPECT_THROW(ctx.MulL(many), Error);
  EXPECT_THROW(ctx.MatAddL(many), Error);
  EXPECT_THROW(ctx.MatMulL(many), Error);
  // NewSortedL reports the excess through Ok instead of throwing.
  const auto sorted = ctx.NewSortedL(many);
  EXPECT_FALSE(sorted.Ok);
  // Each refusal above must come before any cell is written.
  EXPECT_EQ(m.Length(), length);
  many.pop_back();
  EXPECT_EQ(ctx.AddL(many).Size, 32767);
  // Too few operands here is a panic, not an Error. AddL, in contrast, takes an empty list and
  // returns 0.
  EXPECT_PANIC(ctx.Add({X("x")}), "");
  EXPECT_PANIC(ctx.MatAddL({}), "");
}

TEST_F(CanonicalConstructors, SmallQuotientsAreShared) {
  const Expr two = Expr::Integer(2), four = Expr::Integer(4);
  const Expr q = ctx.Div(two, four);
  EXPECT_EQ(Show(q), "(Div 2 4)");  // not reduced
  const std::int32_t length = m.Length();
  // Comparing Value compares the cell position, so equality means the stored quotient was reused
  // and not merely built alike.
  EXPECT_EQ(ctx.Div(two, four).Value, q.Value);
  // A flag on an operand must not prevent the stored quotient from being found.
  EXPECT_EQ(ctx.Div(two.WithFlags(kFlagSimplified), four).Value, q.Value);
  EXPECT_EQ(m.Length(), length);
  EXPECT_EQ(ctx.Div(two, Expr::Integer(1)), two);
  // A zero denominator is kept as written; the constructor raises no error for it.
  EXPECT_EQ(Show(ctx.Div(Expr::Integer(-999), Expr::Integer(0))), "(Div -999 0)");
  const Expr big = ctx.Div(Expr::Integer(1000), Expr::Integer(3));
  // With numerator 1000 nothing is shared, so each call appends cells of its own.
  EXPECT_NE(ctx.Div(Expr::Integer(1000), Expr::Integer(3)).Value, big.Value);
  EXPECT_EQ(Show(ctx.Div(X("x"), X("y"))), "(Div x y)");
  EXPECT_EQ(ctx.Div(X("x"), Expr::Integer(1)), X("x"));
}

TEST_F(CanonicalConstructors, MatrixAndVectorProducts) {
  // Registers B before A, so the sorted results below cannot come from registration order.
  X("B");
  const Expr a = X("A"), b = X("B");
  EXPECT_EQ(Show(ctx.MatAdd({b, a})), "(MatAdd A B)");
  EXPECT_EQ(ctx.MatAdd({b}), b);
  // Matrix factors do not commute, so their order is kept, unlike in MatAdd and Dot.
  EXPECT_EQ(Show(ctx.MatMulL(std::vector<Expr>{b, a})), "(MatMul B A)");
  EXPECT_EQ(Show(ctx.Dot(b, a)), "(Dot A B)");
  EXPECT_EQ(Show(ctx.Crs(a, b)), "(Crs A B)");
  // Swapping the operands of a cross product changes its sign, so sorting them must add the factor
  // -1.
  EXPECT_EQ(Show(ctx.Crs(b, a)), "(SclMul -1 (Crs A B))");
  // Equal operands are not reduced to zero at this level.
  EXPECT_EQ(Show(ctx.Crs(a, a)), "(Crs A A)");
  // Returns the position of the first of two neighbouring cells, written in sorted order.
  const std::int32_t first = ctx.NewSorted2(b, a);
  EXPECT_EQ(m.At(first), a);
  EXPECT_EQ(m.At(first + 1), b);
}

TEST_F(CanonicalConstructors, MatrixLiterals) {
  // A vector is a matrix with one column, so each element forms its own row.
  EXPECT_EQ(Show(ctx.Vec(std::vector<Expr>{X("a"), X("b")})), "(Mat [a] [b])");
  EXPECT_EQ(Show(ctx.MatZero(1, 2)), "(Mat [0 0])");
  EXPECT_EQ(Show(ctx.MatOne(2, 2)), "(Mat [1 0] [0 1])");
  // An identity matrix must be square.
  EXPECT_PANIC(ctx.MatOne(2, 3), "invalid arguments");
  // Eleven rows are refused, here and for Vec below.
  EXPECT_PANIC(ctx.MatZero(11, 1), "");
  const std::vector<Expr> eleven(11, X("a"));
  EXPECT_PANIC(ctx.Vec(eleven), "");
  const std::vector<std::vector<Expr>> rows = {{X("a"), X("b")}, {X("c"), X("d")}};
  EXPECT_EQ(Show(ctx.Mat2(rows)), "(Mat [a b] [c d])");
}

class RunContext : public testing::EngineTest {};

TEST_F(RunContext, ErrorsCarryTheirQuotedExpressions) {
  const Expr x = X("x");
  try {
    ctx.Error1(ErrorType::DivisionByZero, x);
  } catch (const Error& e) {
    EXPECT_EQ(e.Type, ErrorType::DivisionByZero);
    EXPECT_EQ(e.Expr, std::vector<Expr>{x});
    // The text carries the number of the error type.
    EXPECT_STREQ(e.what(), "error 3");
  }
  try {
    ctx.Error2(ErrorType::PartialNotConcrete, x, Expr::Integer(1));
  } catch (const Error& e) {
    EXPECT_EQ(e.Expr.size(), 2u);
  }
  EXPECT_THROW(ctx.Error(ErrorType::ZeroOverZero), Error);
}

TEST_F(RunContext, DefinitionsAndTemporaries) {
  const std::int32_t x = Code("x");
  EXPECT_FALSE(ctx.Defined(x));
  ctx.defs[x] = Expr::Integer(3);
  EXPECT_TRUE(ctx.Defined(x));
  const std::int32_t t = ctx.Temp();
  EXPECT_TRUE(IsTempSymbol(t));
  // Checked before the next Temp call, which would add a second entry.
  EXPECT_EQ(tmp.tmpList(), std::vector<std::int32_t>{t});
  EXPECT_NE(ctx.Temp(), t);
  const std::int32_t q = ctx.TempQty(Quantity{df::Two().Complex(), EmptyUnit()});
  // A temporary made for a quantity is listed in qtyList, apart from the plain ones.
  EXPECT_EQ(tmp.qtyList(), std::vector<std::int32_t>{q});
  // x already has a symbolic definition; numeric ones are kept separately in defsN.
  EXPECT_FALSE(ctx.DefinedN(x));
  ctx.defsN[x] = Numeric{0, 0, EmptyUnit(), {df::One().Complex()}, {}};
  EXPECT_TRUE(ctx.DefinedN(x));
}

TEST_F(RunContext, AnInvalidatedRunLeavesTheArenaAlone) {
  // Built before the invalidation, since afterwards ctx can no longer construct it.
  const Expr x = X("x"), s = ctx->Sin(x);
  EXPECT_FALSE(ctx.Invalid());
  ctx.Invalidate();
  EXPECT_TRUE(ctx.Invalid());
  const std::int32_t length = m.Length();
  EXPECT_THROW(ctx->Cos(x), RunCancelled);
  EXPECT_THROW(ctx.AddL(std::vector<Expr>{x, s}), RunCancelled);
  // An empty sum would append nothing, yet it throws too: the check does not depend on whether
  // cells are needed.
  EXPECT_THROW(ctx.AddL(std::vector<Expr>{}), RunCancelled);
  EXPECT_THROW(ctx.Div(Expr::Integer(1), Expr::Integer(2)), RunCancelled);
  EXPECT_THROW(ctx.Compare(x, s), RunCancelled);
  // Plain reads through ctx-> are stopped as well, not only calls that append.
  EXPECT_THROW(ctx->Take1(s), RunCancelled);
  EXPECT_THROW(ctx.Shrink({}), RunCancelled);
  EXPECT_EQ(m.Length(), length);
  // The arena itself still serves a fresh run.
  MemoryContext next(m, symbols, tmp, Options{});
  EXPECT_EQ(next->Take1(s), x);
}

// Also run under ThreadSanitizer (see tests/ng/CMakeLists.txt).
TEST_F(RunContext, CancellationFromAnotherThread) {
  const Expr x = X("x");
  std::atomic<bool> started{false};
  // A plain integer suffices because the main thread reads it only after joining the worker.
  std::int32_t lengthAtCancel = -1;
  std::thread worker([&] {
    try {
      // The loop has no exit of its own; only RunCancelled ends it.
      for (;;) {
        const Expr s = ctx->Sin(x);
        ctx.MulL(std::vector<Expr>{s, x});
        lengthAtCancel = m.Length();
        // The release store pairs with the acquire load below, so cancellation comes after at
        // least one full round.
        started.store(true, std::memory_order_release);
      }
    } catch (const RunCancelled&) {
    }
  });
  while (!started.load(std::memory_order_acquire)) std::this_thread::yield();
  // A third thread cancels, so Invalidate runs while the worker may be in the middle of a call.
  std::thread watchdog([&] { ctx.Invalidate(); });
  watchdog.join();
  worker.join();
  EXPECT_TRUE(ctx.Invalid());
  const std::int32_t length = m.Length();
  // The worker may stop between Sin and MulL, after cells were appended but before the length was
  // recorded, so the arena can be longer than noted.
  EXPECT_GE(length, lengthAtCancel);
  EXPECT_THROW(ctx->Sin(x), RunCancelled);
  EXPECT_EQ(m.Length(), length);
}

}  // namespace
}  // namespace ng
