#!/usr/bin/python3
# Expected values of the primitive table (tests/ng/integral_primitive_table.h):
# for each integrand, SymPy's primitive G is evaluated at two points of the
# integrand's domain at 50 digits and G(b) - G(a) printed to 34 significant
# digits; the engine's primitive must give the same difference (and its
# derivative the integrand). Integrands SymPy integrates but the engine's
# rule set does not are marked; SymPy's value (by quadrature where it has no
# closed form) still checks numeric integration. Writes the header to stdout.
import sympy
from sympy import (E, I, Rational, airyai, airyaiprime, airybi, airybiprime, atan, cos, exp,
                   log, pi, sin, sqrt, symbols)

x = symbols("x", real=True)
p = symbols("p", positive=True)
q = symbols("q", negative=True)
a = Rational(3, 10)
b = Rational(17, 10)

# (engine text, variable, sympy integrand, lower point, upper point, has primitive)
CASES = [
    ("1", x, 1 + 0 * x, a, b, True),
    ("x", x, x, a, b, True),
    ("(Pow x 5)", x, x**5, a, b, True),
    ("(Add (Mul 2 x) -1)", x, 2 * x - 1, a, b, True),
    ("(Add (Mul 3 (Pow x 2)) (Mul -4 x) 7)", x, 3 * x**2 - 4 * x + 7, a, b, True),
    ("(Pow x (Div -1 2))", p, 1 / sqrt(p), a, b, True),
    ("(Pow x (Div 2 3))", p, p**Rational(2, 3), a, b, True),
    ("(Pow (Add (Mul 2 x) 1) 4)", x, (2 * x + 1)**4, a, b, True),
    # Away from the pole at 1/3 (across it the integral diverges).
    ("(Pow (Add 1 (Mul -3 x)) -2)", x, (1 - 3 * x)**-2, Rational(1, 2), b, True),
    ("(Div 1 x)", p, 1 / p, a, b, True),
    ("(Div 1 x)", q, 1 / q, -b, -a, True),
    ("(Div 1 x)", x, 1 / x, a, b, True),
    ("(Div 1 x)", x, 1 / x, -b, -a, True),
    ("(Div 5 (Add (Mul 2 x) 3))", x, 5 / (2 * x + 3), a, b, True),
    ("(Div 1 (Pow x 3))", x, x**-3, a, b, True),
    ("(Div 2 (Pow (Add x 1) (Div 1 2)))", x, 2 / sqrt(x + 1), a, b, True),
    ("(Pow e x)", x, exp(x), a, b, True),
    ("(Pow e (Mul 3 x))", x, exp(3 * x), a, b, True),
    ("(Div 4 (Pow e x))", x, 4 / exp(x), a, b, True),
    ("(Pow 2 x)", x, 2**x, a, b, True),
    ("(Pow 10 (Add (Mul -2 x) 1))", x, 10**(1 - 2 * x), a, b, True),
    ("(Mul y (Pow e (Mul y x)))", x, 2 * exp(2 * x), a, b, True),
    ("(Sin x)", x, sin(x), a, b, True),
    ("(Mul 3 (Sin (Add (Mul 2 x) 1)))", x, 3 * sin(2 * x + 1), a, b, True),
    ("(Cos (Div x 3))", x, cos(x / 3), a, b, True),
    ("(Add (Sin x) (Cos x))", x, sin(x) + cos(x), a, b, True),
    ("(Mul (Sin x) (Add x 1))", x, sin(x) * (x + 1), a, b, False),
    ("(Log e x)", p, log(p), a, b, True),
    ("(Log e (Add x 1))", x, log(x + 1), a, b, True),
    ("(Log e (Add (Mul 2 x) 1))", x, log(2 * x + 1), a, b, True),
    ("(Log 10 x)", p, log(p, 10), a, b, True),
    ("(Log 2 (Mul 3 x))", p, log(3 * p, 2), a, b, True),
    ("(Log x 2)", p, log(2) / log(p), Rational(13, 10), b, False),
    ("(Add x (Mul i (Pow x 2)))", x, x + I * x**2, a, b, True),
    ("(Mul i (Sin x))", x, I * sin(x), a, b, True),
    ("(Add (Pow e x) (Mul 2 i (Cos (Mul 2 x))))", x, exp(x) + 2 * I * cos(2 * x), a, b, True),
    ("(AiDiff x)", x, airyaiprime(x), a, b, True),
    ("(BiDiff (Mul 2 x))", x, airybiprime(2 * x), a, b, True),
    # Two sum factors: distribution takes only a product with one.
    ("(Mul (Add x 1) (Add x 2))", x, (x + 1) * (x + 2), a, b, False),
    ("(Mul 6 (Pow x 2) (Add x 3))", x, 6 * x**2 * (x + 3), a, b, True),
    ("(Div (Add (Pow x 2) 1) 4)", x, (x**2 + 1) / 4, a, b, True),
    ("(Div (Sin x) (Add y 1))", x, sin(x) / 3, a, b, True),
    ("(Pow (Sin x) 2)", x, sin(x)**2, a, b, False),
    ("(Mul x (Sin x))", x, x * sin(x), a, b, False),
    ("(Sin (Pow x 2))", x, sin(x**2), a, b, False),
    ("(Div 1 (Add 1 (Pow x 2)))", x, 1 / (1 + x**2), a, b, False),
    ("(Pow e (Pow x 2))", x, exp(x**2), a, b, False),
    ("(Mul x (Pow e x))", x, x * exp(x), a, b, False),
    ("(Pow x x)", p, p**p, a, b, False),
    # Sums with a logarithmic term, which the simplifier brings over one
    # denominator: integrated term by term all the same.
    ("(Add (Pow x 2) (Div 1 x))", p, p**2 + 1 / p, a, b, True),
    ("(Add 1 (Div 2 x))", p, 1 + 2 / p, a, b, True),
    ("(Add x (Div 1 x))", x, x + 1 / x, a, b, True),
    ("(Add x (Div 1 x))", x, x + 1 / x, -b, -a, True),
    ("(Add (Pow x 2) (Div 1 x))", q, q**2 + 1 / q, -b, -a, True),
    ("(Mul 3 (Add x (Div 1 x)))", p, 3 * (p + 1 / p), a, b, True),
    ("(Add (Mul y x) (Div y x))", p, 2 * p + 2 / p, a, b, True),
    ("(Div (Add (Pow x 2) (Mul 3 x) 1) (Pow x 2))", x, (x**2 + 3 * x + 1) / x**2, a, b, True),
    ("(Add (Div 3 (Add x 1)) (Pow e x))", x, 3 / (x + 1) + exp(x), a, b, True),
    ("(Add (Div 2 (Add x 1)) (Cos x))", x, 2 / (x + 1) + cos(x), a, b, True),
    ("(Add (Div 1 (Add (Mul 2 x) 1)) (Pow x 3) 5)", x, 1 / (2 * x + 1) + x**3 + 5, a, b, True),
    ("(Div (Pow x 2) (Add x 1))", x, x**2 / (x + 1), a, b, True),
    ("(Add (Div 1 x) (Div 1 (Add x 1)))", p, 1 / p + 1 / (p + 1), a, b, True),
    ("(Div 1 (Add (Pow x 2) -1))", x, 1 / (x**2 - 1), Rational(2), Rational(3), True),
    ("(Add (Div 1 (Add x -1)) (Div 3 (Add x 1)) x)", x, 1 / (x - 1) + 3 / (x + 1) + x,
     Rational(2), Rational(3), True),
    ("(Div (Pow x 3) (Add (Pow x 2) (Mul -3 x) 2))", x, x**3 / (x**2 - 3 * x + 2), Rational(3),
     Rational(4), True),
    ("(Add (Div 1 (Add (Mul 2 x) 1)) (Div 1 (Add (Mul 3 x) 1)))", x,
     1 / (2 * x + 1) + 1 / (3 * x + 1), a, b, True),
    # A term without a primitive keeps the whole sum unevaluated.
    ("(Add (Div 1 x) (Div (Log e x) x))", p, 1 / p + log(p) / p, a, b, False),
    ("(Div 1 (Pow (Add (Pow x 2) -1) 2))", x, 1 / (x**2 - 1)**2, Rational(2), Rational(3), False),
]

# y stands for 2 where it appears (a factor independent of x).


def value(f, var, lo, hi):
    G = sympy.integrate(f, var)
    if G.has(sympy.Integral):
        # No closed form: the definite integral by quadrature.
        import mpmath
        mpmath.mp.dps = 50
        g = sympy.lambdify(var, f, "mpmath")
        d = sympy.sympify(mpmath.quad(g, [lo, hi]))
    else:
        d = (G.subs(var, hi) - G.subs(var, lo)).evalf(50)
    return sympy.re(d), sympy.im(d)


def exact(v):
    v = Rational(v)
    return "(Div %d %d)" % (v.p, v.q)


def format_float(v):
    import mpmath
    mpmath.mp.dps = 50
    return mpmath.nstr(mpmath.mpf(sympy.Float(v, 50)._to_mpmath(170)), 34, min_fixed=-5,
                       max_fixed=5)


print("// Generated by gen/primitives_sympy.py from SymPy; do not edit.")
print("#pragma once")
print()
print("namespace integral_primitive_table {")
print()
print("// y stands for 2; p is positive, q negative, other symbols real.")
print("struct Case {")
print("  const char* integrand;")
print("  const char* variable;")
print("  const char* lower;  // two points of the integrand's domain")
print("  const char* upper;")
print("  const char* lowerExact;  // the same points as exact quotients")
print("  const char* upperExact;")
print("  bool primitive;     // within the engine's rule set")
print("  const char* re;     // G(upper) - G(lower) of SymPy's primitive G")
print("  const char* im;")
print("};")
print()
print("inline const Case kCases[] = {")
for (t, var, f, lo, hi, has) in CASES:
    re, im = value(f, var, lo, hi)
    print('    {"%s", "%s", "%s", "%s", "%s", "%s", %s, "%s", "%s"},' %
          (t, var, format_float(lo), format_float(hi), exact(lo), exact(hi),
           "true" if has else "false",
           format_float(re), format_float(im)))
print("};")
print()
print("}  // namespace integral_primitive_table")
