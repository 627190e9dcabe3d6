#!/usr/bin/python3
"""Writes tests/ng/diff_truth_table.h: for each expression in the engine's
S-expression form, SymPy's derivative by x evaluated with mpmath at 60
digits at three random points, rounded to 34 significant digits.

The symbols a and b stand for the constants A and B below; x is drawn from
(0.15, 0.85) with 20 significant digits, a range where every expression is
real and defined. Run once; the output is committed.
"""
import random
import sys

import mpmath
import sympy

mpmath.mp.dps = 60
A = sympy.Rational(13, 10)
B = sympy.Rational(7, 10)
rng = random.Random(20240715)

EXPRESSIONS = [
    # polynomials
    "(Pow x 2)",
    "(Pow x 7)",
    "(Add (Mul 3 (Pow x 4)) (Mul -2 (Pow x 3)) x -5)",
    "(Mul (Add x 1) (Add x -2) (Add x 3))",
    "(Pow (Add (Mul 2 x) 1) 5)",
    "(Pow (Add (Pow x 2) (Mul -3 x) 1) 3)",
    "(Mul a (Pow x 3))",
    "(Add (Mul (Div 1 2) (Pow x 2)) (Mul (Div -2 3) x))",
    "(Mul (Pow x 2) (Pow (Add 1 (Mul -1 x)) 3))",
    "(Pow (Add x a) 4)",
    "(Add (Pow x 10) (Mul -1 (Pow x 9)))",
    "(Mul x (Add x (Mul x (Add x 1))))",
    "(Pow (Mul a x) 3)",
    "(Add (Mul b (Pow x 5)) (Mul a x))",
    "(Pow (Add 1 x (Pow x 2) (Pow x 3)) 2)",
    # rational functions
    "(Div 1 x)",
    "(Div 1 (Pow x 2))",
    "(Div x (Add x 1))",
    "(Div (Add x 1) (Add x -1))",
    "(Div (Pow x 2) (Add (Pow x 2) 1))",
    "(Div 3 (Mul 2 (Pow x 2)))",
    "(Div (Add (Mul 2 x) 3) (Add (Pow x 2) x 1))",
    "(Div 1 (Add 1 (Pow x 2)))",
    "(Div a (Add x b))",
    "(Div (Mul x a) (Pow (Add x 2) 3))",
    "(Div (Pow x 3) (Mul (Add x 1) (Add x 2)))",
    "(Div 1 (Pow (Add (Pow x 2) 1) 2))",
    "(Add x (Div 1 x))",
    "(Div (Add 1 (Mul -1 x)) (Add 1 x))",
    "(Div 5 (Pow (Add x 3) 4))",
    # radicals
    "(Pow x (Div 1 2))",
    "(Pow x (Div 1 3))",
    "(Pow x (Div -3 2))",
    "(Pow (Add 1 (Pow x 2)) (Div 1 2))",
    "(Div 1 (Pow (Add 1 x) (Div 1 2)))",
    "(Mul x (Pow (Add 1 (Mul -1 (Pow x 2))) (Div 1 2)))",
    "(Pow (Add (Mul 2 x) 3) (Div 2 3))",
    "(Div (Pow x (Div 1 2)) (Add 1 x))",
    "(Pow (Add x (Pow x (Div 1 2))) (Div 1 2))",
    "(Pow x (Div 5 2))",
    "(Div x (Pow (Add (Pow x 2) a) (Div 1 2)))",
    "(Pow (Div (Add 1 x) (Add 2 x)) (Div 1 2))",
    # exponentials
    "(Pow e x)",
    "(Pow e (Mul 2 x))",
    "(Pow e (Pow x 2))",
    "(Mul x (Pow e (Mul -1 x)))",
    "(Pow 2 x)",
    "(Pow a x)",
    "(Div 5 (Pow e x))",
    "(Div (Add (Pow e x) (Mul -1 (Pow e (Mul -1 x)))) 2)",
    "(Div 1 (Add 1 (Pow e (Mul -1 x))))",
    "(Pow e (Sin x))",
    # logarithms
    "(Log e x)",
    "(Log 2 x)",
    "(Log e (Add (Pow x 2) 1))",
    "(Mul x (Log e x))",
    "(Log 10 (Add x 3))",
    "(Div (Log e x) x)",
    "(Log e (Log e (Add x 2)))",
    "(Pow (Log e (Add 1 x)) 2)",
    "(Log e (Div (Add 1 x) (Add 1 (Mul -1 x))))",
    "(Log (Add x 2) 3)",
    # trigonometric functions
    "(Sin x)",
    "(Cos x)",
    "(Sin (Mul 3 x))",
    "(Mul (Sin x) (Cos x))",
    "(Pow (Sin x) 2)",
    "(Div (Sin x) (Cos x))",
    "(Div 1 (Cos x))",
    "(Div (Cos x) (Sin x))",
    "(Sin (Pow x 2))",
    "(Cos (Add (Mul 2 x) 1))",
    "(Mul x (Sin (Div 1 x)))",
    "(Pow (Cos x) 3)",
    "(Sin (Sin x))",
    "(Div (Sin x) x)",
    "(Mul (Pow e x) (Cos x))",
    "(Tan x)",
    "(Tan (Pow x 2))",
    "(Mul x (Tan x))",
    # inverse trigonometric functions
    "(Asin x)",
    "(Acos x)",
    "(Atan x)",
    "(Asin (Pow x 2))",
    "(Atan (Mul 2 x))",
    "(Acos (Div x 2))",
    "(Atan (Div 1 x))",
    "(Mul x (Asin x))",
    "(Atan (Pow e x))",
    "(Pow (Atan x) 2)",
    # Airy functions
    "(Ai x)",
    "(Bi x)",
    "(AiDiff x)",
    "(BiDiff x)",
    "(Ai (Mul 2 x))",
    "(Mul x (Bi x))",
    "(Ai (Pow x 2))",
    "(BiDiff (Mul -1 x))",
    "(Div (Ai x) (Bi x))",
    "(Ai (Sin x))",
    # nested compositions
    "(Pow (Sin (Mul (Pow e (Pow x 2)) (Log e (Add 1 x)))) 3)",
    "(Sin (Pow e (Cos x)))",
    "(Log e (Add 2 (Sin (Pow x 2))))",
    "(Pow e (Atan (Pow x (Div 1 2))))",
    "(Pow (Add 1 (Pow (Sin x) 2)) (Div 1 2))",
    "(Atan (Div (Sin x) (Add 2 (Cos x))))",
    "(Div (Pow e (Mul -1 (Pow x 2))) (Add 1 (Pow x 2)))",
    "(Asin (Div x (Pow (Add 1 (Pow x 2)) (Div 1 2))))",
    "(Cos (Log e (Add x 1)))",
    "(Pow (Log e (Add 2 (Pow e x))) 3)",
    "(Mul (Ai x) (Sin (Pow e x)))",
    "(Pow (Add x (Pow (Add x (Pow x (Div 1 2))) (Div 1 2))) (Div 1 2))",
    "(Div (Log e (Add 1 (Pow x 2))) (Pow (Add 1 x) (Div 1 3)))",
    "(Sin (Mul a (Cos (Mul b x))))",
    "(Pow e (Mul x (Sin x)))",
    "(AiDiff (Mul x (Cos x)))",
    # exponentials among other factors, integer powers and coefficients
    "(Mul (Pow x 2) (Pow e x) (Sin x))",
    "(Mul 3 x (Pow e (Mul a x)) (Cos (Mul b x)))",
    "(Mul (Pow e (Sin x)) (Pow (Add 1 x) 3) (Log e x))",
    "(Mul (Pow x -2) (Pow e (Pow x 2)))",
    "(Mul -2 (Pow e (Mul -1 x)) (Pow (Add x a) -3))",
]

X = sympy.Symbol("x")
SYMBOLS = {"x": X, "a": A, "b": B, "e": sympy.E, "pi": sympy.pi}
HEADS = {
    "Add": lambda *a: sympy.Add(*a),
    "Mul": lambda *a: sympy.Mul(*a),
    "Pow": lambda b, p: b**p,
    "Div": lambda n, d: n / d,
    "Log": lambda b, u: sympy.log(u) / sympy.log(b),
    "Sin": sympy.sin,
    "Cos": sympy.cos,
    "Tan": sympy.tan,
    "Asin": sympy.asin,
    "Acos": sympy.acos,
    "Atan": sympy.atan,
    "Ai": sympy.airyai,
    "Bi": sympy.airybi,
    "AiDiff": sympy.airyaiprime,
    "BiDiff": sympy.airybiprime,
}


AIRY = {
    "airyai": mpmath.airyai,
    "airybi": mpmath.airybi,
    "airyaiprime": lambda z: mpmath.airyai(z, derivative=1),
    "airybiprime": lambda z: mpmath.airybi(z, derivative=1),
}


def parse(text):
    tokens = text.replace("(", " ( ").replace(")", " ) ").split()
    pos = 0

    def form():
        nonlocal pos
        t = tokens[pos]
        pos += 1
        if t != "(":
            if t in SYMBOLS:
                return SYMBOLS[t]
            return sympy.Integer(int(t))
        head = tokens[pos]
        pos += 1
        args = []
        while tokens[pos] != ")":
            args.append(form())
        pos += 1
        return HEADS[head](*args)

    out = form()
    assert pos == len(tokens), text
    return out


def point():
    digits = rng.randrange(15 * 10**18, 85 * 10**18)
    return "0." + str(digits).rjust(20, "0")


def main(path):
    rows = []
    for text in EXPRESSIONS:
        d = sympy.diff(parse(text), X)
        f = sympy.lambdify(X, d, [AIRY, "mpmath"])
        for _ in range(3):
            x = point()
            v = f(mpmath.mpf(x))
            assert mpmath.im(v) == 0, (text, x)
            rows.append((text, x, mpmath.nstr(mpmath.re(v), 34)))
    with open(path, "w") as out:
        out.write("#pragma once\n")
        out.write("// Generated by tests/ng/gen/diff_sympy.py: SymPy's derivatives by x,\n")
        out.write("// evaluated with mpmath at 60 digits, rounded to 34 (a = 13/10, b = 7/10).\n\n")
        out.write("namespace ng::testing {\n\n")
        out.write("struct DiffTruthCase {\n  const char* expr;\n  const char* x;\n")
        out.write("  const char* derivative;\n};\n\n")
        out.write("inline constexpr DiffTruthCase kDiffTruth[] = {\n")
        for text, x, v in rows:
            out.write(f'    {{"{text}", "{x}", "{v}"}},\n')
        out.write("};\n\n}  // namespace ng::testing\n")
    print(len(EXPRESSIONS), "expressions,", len(rows), "rows")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "tests/ng/diff_truth_table.h")
