// Fixed formula trees for the functions that have no node kind of their own:
// reciprocal trigonometric, hyperbolic and complex elementary functions. Each
// call appends its own cells, so a formula that uses x twice builds two
// subtrees over the same x. Sub-results are named one by one so that the
// cells are appended in reading order.

#include "ng/store/builtin_symbols.h"
#include "ng/store/constant_exprs.h"
#include "ng/store/memory.h"

namespace ng {

namespace {


}  // namespace

// With difference set this is the sinh shape, without it the cosh shape. Only the handle of x goes
// into the two exponentials, so its operand cells are shared, not copied.
Expr Memory::HalfExpPair(Expr (Memory::*exp)(Expr), Expr x, bool difference) {
  const Expr up = (this->*exp)(x);
  const Expr down = (this->*exp)(Minus(x));
  return Quot(difference ? Sub(up, down) : Add({up, down}), kTwo);
}

Expr Memory::Cot(Expr x) {
  return Quot(kOne, Tan(x));
}
Expr Memory::Sec(Expr x) {
  return Quot(kOne, Cos(x));
}
Expr Memory::Csc(Expr x) {
  return Quot(kOne, Sin(x));
}

Expr Memory::Sinh(Expr x) {
  return HalfExpPair(&Memory::Exp, x, true);
}

Expr Memory::Cosh(Expr x) {
  return HalfExpPair(&Memory::Exp, x, false);
}

Expr Memory::Tanh(Expr x) {
  // C++ leaves the evaluation order of call arguments open, so Div(Sinh(x), Cosh(x)) could append
  // either subtree first. Naming s puts the numerator's cells before the denominator's.
  const Expr s = Sinh(x);
  return Div(s, Cosh(x));
}

// The tree is 1 / (sinh x / cosh x), whereas ComplexCoth divides cosh by sinh directly.
Expr Memory::Coth(Expr x) {
  return Div(kOne, Tanh(x));
}
Expr Memory::Sech(Expr x) {
  return Div(kOne, Cosh(x));
}
Expr Memory::Csch(Expr x) {
  return Div(kOne, Sinh(x));
}

// ln(x + sqrt(x^2 + 1)); x = 0 gives ln(0 + 1) = 0.
Expr Memory::Asinh(Expr x) {
  const Expr root = Sqrt(Add({Pow(x, kTwo), kOne}));
  return LogE(Add({x, root}));
}

Expr Memory::Acosh(Expr x) {
  const Expr root = Sqrt(Sub(Pow(x, kTwo), kOne));
  return LogE(Add({x, root}));
}

Expr Memory::Atanh(Expr x) {
  const Expr num = Add({kOne, x});
  // For x = 0, Sub returns the integer 1 itself, and Div then returns num without a quotient node.
  const Expr den = Sub(kOne, x);
  return Quot(LogE(Div(num, den)), kTwo);
}

// The root is exp(log(x) / 2), not a Pow node, so MatchSqrt does not recognise it.
Expr Memory::ComplexSqrt(Expr x) {
  return Cexp(Quot(Clog(x), kTwo));
}

Expr Memory::ComplexSin(Expr x) {
  const Expr up = Cexp(Mul({kI, x}));
  const Expr down = Cexp(Minus(Mul({kI, x})));
  const Expr diff = Sub(up, down);
  return Div(diff, Mul({kTwo, kI}));
}

Expr Memory::ComplexCos(Expr x) {
  const Expr up = Cexp(Mul({kI, x}));
  const Expr down = Cexp(Minus(Mul({kI, x})));
  return Quot(Add({up, down}), kTwo);
}

Expr Memory::ComplexTan(Expr x) {
  const Expr s = ComplexSin(x);
  return Div(s, ComplexCos(x));
}

Expr Memory::ComplexCot(Expr x) {
  const Expr c = ComplexCos(x);
  return Div(c, ComplexSin(x));
}

Expr Memory::ComplexCsc(Expr x) {
  return Div(kOne, ComplexSin(x));
}
Expr Memory::ComplexSec(Expr x) {
  return Div(kOne, ComplexCos(x));
}

// -i log(sqrt(1 - x^2) + ix); x = 0 gives -i log 1 = 0.
Expr Memory::ComplexAsin(Expr x) {
  const Expr root = ComplexSqrt(Sub(kOne, Pow(x, kTwo)));
  const Expr arg = Add({root, Mul({kI, x})});
  return Minus(Mul({kI, Clog(arg)}));
}

// -i log(x + i sqrt(1 - x^2)); x = 0 gives -i log i = pi/2.
Expr Memory::ComplexAcos(Expr x) {
  const Expr root = ComplexSqrt(Sub(kOne, Pow(x, kTwo)));
  const Expr arg = Add({x, Mul({kI, root})});
  return Minus(Mul({kI, Clog(arg)}));
}

// For x = 1 the quotient (1 + i) / (1 - i) is i, and log i / 2i = pi/4.
Expr Memory::ComplexAtan(Expr x) {
  const Expr num = Add({kOne, Mul({kI, x})});
  const Expr den = Sub(kOne, Mul({kI, x}));
  const Expr log = Clog(Div(num, den));
  return Div(log, Mul({kTwo, kI}));
}

Expr Memory::ComplexSinh(Expr x) {
  return HalfExpPair(&Memory::Cexp, x, true);
}

Expr Memory::ComplexCosh(Expr x) {
  return HalfExpPair(&Memory::Cexp, x, false);
}

Expr Memory::ComplexTanh(Expr x) {
  const Expr s = ComplexSinh(x);
  return Div(s, ComplexCosh(x));
}

Expr Memory::ComplexCoth(Expr x) {
  const Expr c = ComplexCosh(x);
  return Div(c, ComplexSinh(x));
}

Expr Memory::ComplexCsch(Expr x) {
  return Div(kOne, ComplexSinh(x));
}
Expr Memory::ComplexSech(Expr x) {
  return Div(kOne, ComplexCosh(x));
}

Expr Memory::ComplexAsinh(Expr x) {
  const Expr root = ComplexSqrt(Add({Pow(x, kTwo), kOne}));
  return Clog(Add({x, root}));
}

Expr Memory::ComplexAcosh(Expr x) {
  // The two roots must stay separate, because on principal values their product can differ from
  // sqrt(x^2 - 1). For x = -2 it is i * i sqrt 3 = -sqrt 3, while the single root would give +sqrt
  // 3 and so the other branch of the logarithm.
  const Expr plus = ComplexSqrt(Add({x, kOne}));
  const Expr minus = ComplexSqrt(Sub(x, kOne));
  return Clog(Add({x, Mul({plus, minus})}));
}

Expr Memory::ComplexAtanh(Expr x) {
  const Expr num = Add({kOne, x});
  const Expr den = Sub(kOne, x);
  return Quot(Clog(Div(num, den)), kTwo);
}

}  // namespace ng
