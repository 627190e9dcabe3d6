#!/usr/bin/python3
"""Writes tests/ng/limit_truth_table.h and tests/ng/local_repr_truth_table.h:
limits and series of engine expressions (in the S-expression form of
ng/text/sexpr.h) as SymPy computes them. Run once from tests/ng/gen; the output is
committed and the tests need no Python.

Limits: each row is (variable, point or "inf", direction -1/0/+1, body). The
expected outcome is SymPy's: a value in the S-expression form, or one of
"+inf", "-inf", "inf" (an infinity without sign) and "bounded" (oscillating).
A two-sided limit whose one-sided limits differ is "none". Rows where the
engine's rules give no result (or another one) carry that outcome in ENGINE
below, with SymPy's value kept beside it in the table.

Series: each row is (body, order, about) with about "0" or "inf"; about
infinity the body is rewritten in t = 1/x. The expected series is SymPy's
through the order: its start power and coefficients.
"""
import sys

import sympy
from sympy import (E, Abs, Integer, Rational, Symbol, acos, airyai, airyaiprime, airybi,
                   airybiprime, asin, atan, cos, exp, limit, log, oo, pi, series, sin, tan,
                   zoo)

x = Symbol("x", real=True)
t = Symbol("t", real=True)
a = Symbol("a", positive=True)
r = Symbol("r", real=True)
n = Symbol("n", integer=True)
R, C, V = Symbol("R", positive=True), Symbol("C", positive=True), Symbol("V", positive=True)
# m is negative: read as -mu for a positive mu, written back as (Mul -1 m).
mu = Symbol("mu", positive=True)
SYMBOLS = {"x": x, "t": t, "a": a, "r": r, "n": n, "R": R, "C": C, "V": V, "m": -mu}

# --- S-expressions -------------------------------------------------------------


def tokens(text):
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c.isspace():
            i += 1
        elif c in "()":
            out.append(c)
            i += 1
        else:
            j = i
            while j < len(text) and not text[j].isspace() and text[j] not in "()":
                j += 1
            out.append(text[i:j])
            i = j
    return out


def parse(text):
    toks = tokens(text)
    pos = [0]

    def form():
        tok = toks[pos[0]]
        pos[0] += 1
        if tok != "(":
            return atom(tok)
        head = toks[pos[0]]
        pos[0] += 1
        args = []
        while toks[pos[0]] != ")":
            args.append(form())
        pos[0] += 1
        return apply(head, args)

    return form()


def atom(tok):
    if tok == "e":
        return E
    if tok == "pi":
        return pi
    if tok.lstrip("-").isdigit():
        return Integer(int(tok))
    return SYMBOLS[tok]


def apply(head, args):
    if head == "Add":
        return sympy.Add(*args)
    if head == "Mul":
        return sympy.Mul(*args)
    if head == "Pow":
        b, k = args
        # Odd roots of a base that is negative at x = 0 are real, as the
        # engine takes them: b^(p/q) = (-1)^p (-b)^(p/q).
        if k.is_Rational and not k.is_integer and k.q % 2 == 1 and b.subs(x, 0).is_negative:
            return (-1) ** k.p * sympy.Pow(-b, k)
        return sympy.Pow(b, k)
    if head == "Div":
        return args[0] / args[1]
    if head == "Log":
        return log(args[1], args[0])
    funcs = {"Sin": sin, "Cos": cos, "Tan": tan, "Asin": asin, "Acos": acos, "Atan": atan, "Abs": Abs,
             "Ai": airyai, "Bi": airybi, "AiDiff": airyaiprime, "BiDiff": airybiprime}
    return funcs[head](*args)


def sexpr(v):
    """A SymPy value in the S-expression form."""
    if v.is_Integer:
        return str(int(v))
    if v.is_Rational:
        return "(Div %d %d)" % (v.p, v.q)
    if v == E:
        return "e"
    if v == pi:
        return "pi"
    if v == mu:
        return "(Mul -1 m)"
    if v.is_Symbol:
        return v.name
    if v.is_Add:
        return "(Add %s)" % " ".join(sexpr(a) for a in v.args)
    if v.is_Mul:
        return "(Mul %s)" % " ".join(sexpr(a) for a in v.args)
    if v.is_Pow:
        b, k = v.args
        if b == E:
            return "(Pow e %s)" % sexpr(k)
        if k.is_Rational and k < 0:
            return "(Div 1 %s)" % sexpr(b ** -k)
        return "(Pow %s %s)" % (sexpr(b), sexpr(k))
    if isinstance(v, exp):
        return "(Pow e %s)" % sexpr(v.args[0])
    if isinstance(v, log):
        return "(Log e %s)" % sexpr(v.args[0])
    names = {sin: "Sin", cos: "Cos", atan: "Atan", asin: "Asin", acos: "Acos",
             airyai: "Ai", airybi: "Bi", airyaiprime: "AiDiff", airybiprime: "BiDiff"}
    for f, name in names.items():
        if isinstance(v, f):
            return "(%s %s)" % (name, sexpr(v.args[0]))
    raise ValueError("no S-expression for %r" % v)


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


# --- Limits --------------------------------------------------------------------

# (variable, point, direction, body); point "inf" is -∞, +∞ or an infinity
# without sign by the direction.
LIMITS = [
    # 0/0 at a point
    ("x", "0", 0, "(Div (Sin x) x)"),
    ("x", "0", 0, "(Div (Add 1 (Mul -1 (Cos x))) (Pow x 2))"),
    ("x", "0", 0, "(Div (Add (Pow e x) -1) x)"),
    ("x", "0", 0, "(Div (Log e (Add 1 x)) x)"),
    ("x", "0", 0, "(Div (Add (Sin x) (Mul -1 x)) (Pow x 3))"),
    ("x", "0", 0, "(Div (Tan x) x)"),
    ("x", "1", 0, "(Div (Add (Pow x 2) -1) (Add x -1))"),
    ("x", "2", 0, "(Div (Add (Pow x 3) -8) (Add x -2))"),
    ("x", "0", 0, "(Div (Sin (Mul 3 x)) (Sin (Mul 5 x)))"),
    ("x", "0", 0, "(Div (Add x (Mul -1 (Sin x))) (Add x (Mul -1 (Tan x))))"),
    ("x", "0", 0, "(Div (Add (Pow a x) -1) x)"),
    ("x", "0", 0, "(Div (Add (Pow (Add 1 x) (Div 1 2)) -1) x)"),
    ("x", "0", 0, "(Div (Add (Pow (Add 1 x) (Div 1 3)) -1) x)"),
    ("x", "0", 0, "(Div (Add 1 (Mul -1 (Cos x))) x)"),
    ("x", "0", 0, "(Div (Asin x) x)"),
    ("x", "0", 0, "(Div (Atan x) x)"),
    ("x", "0", 0, "(Div (Add (Asin x) (Mul -1 x)) (Pow x 3))"),
    ("x", "0", 0, "(Div (Add (Pow e x) (Mul -1 (Pow e (Mul -1 x)))) (Mul 2 x))"),
    ("x", "0", 0, "(Div (Log e (Cos x)) (Pow x 2))"),
    ("x", "0", 0, "(Div x (Add (Pow e x) -1))"),
    ("x", "0", 0, "(Div (Add (Pow x 2) x) x)"),
    ("x", "1", 0, "(Div (Add x -1) (Log e x))"),
    ("x", "1", 0, "(Div (Log e x) (Add x -1))"),
    ("x", "0", 0, "(Div (Add (Pow e x) -1 (Mul -1 x)) (Pow x 2))"),
    ("x", "0", 0, "(Div (Add (Tan x) (Mul -1 (Sin x))) (Pow x 3))"),
    ("x", "0", 0, "(Div (Add (Pow 2 x) (Mul -1 (Pow 3 x))) x)"),
    ("x", "0", 0, "(Div (Add 1 (Mul -1 (Cos (Mul 2 x)))) (Mul x (Sin x)))"),
    ("x", "0", 0, "(Div (Log e (Add 1 (Mul 3 x))) (Sin (Mul 2 x)))"),
    # powers of sines of x/b: the leading terms decide, not the terms that
    # a series of the quotient would need beyond them
    ("x", "0", 0, "(Div (Pow x 2) (Pow (Sin (Div x 2)) 2))"),
    ("x", "0", 0, "(Div (Pow x 2) (Add 1 (Mul -1 (Cos (Div x 2)))))"),
    ("x", "0", 0, "(Div (Mul x (Sin (Mul 2 x))) (Pow (Sin (Div x 4)) 2))"),
    ("x", "0", 0, "(Div (Mul x (Sin (Mul 3 x))) (Pow (Sin (Div x 3)) 2))"),
    ("x", "0", 1, "(Div x (Pow (Sin (Mul (Div 1 2) x)) 2))"),
    ("x", "0", 0, "(Div (Pow x 2) (Pow (Sin (Div x 2)) 4))"),
    ("x", "0", 0, "(Div (Pow (Sin (Div x 2)) 2) (Pow x 2))"),
    ("x", "0", 0, "(Div x (Sin (Div x 4)))"),
    ("x", "0", 0, "(Div (Pow x 2) (Pow (Sin x) 2))"),
    ("x", "0", 0, "(Div (Pow x 12) (Pow (Add 1 (Mul -1 (Cos (Div x 3)))) 6))"),
    ("x", "0", 1, "(Div (Sin x) (Pow (Add 1 (Mul -1 (Cos x))) (Div 1 2)))"),
    ("x", "0", -1, "(Div (Sin x) (Pow (Add 1 (Mul -1 (Cos x))) (Div 1 2)))"),
    ("x", "-1", 0, "(Div (Add (Pow x (Mul 2 n)) -1) (Add (Pow x 2) -1))"),
    ("x", "-1", 0, "(Div (Add (Pow x (Mul 2 n)) -1) (Add x 1))"),
    # ∞ - ∞
    ("x", "0", 0, "(Add (Div 1 x) (Mul -1 (Div 1 (Sin x))))"),
    ("x", "0", 0, "(Add (Div 1 x) (Mul -1 (Div 1 (Add (Pow e x) -1))))"),
    ("x", "0", 0, "(Add (Div 1 (Log e (Add 1 x))) (Mul -1 (Div 1 x)))"),
    ("x", "0", 1, "(Add (Div 1 (Pow x 2)) (Mul -1 (Div 1 x)))"),
    ("x", "inf", 1, "(Add x (Mul -1 (Log e x)))"),
    ("x", "inf", 1, "(Add (Pow (Add (Pow x 2) 1) (Div 1 2)) (Mul -1 x))"),
    ("x", "inf", 1, "(Add (Log e (Add x 1)) (Mul -1 (Log e x)))"),
    ("x", "inf", 1, "(Add (Log e (Mul 2 x)) (Mul -1 (Log e x)))"),
    # 0 · ∞
    ("x", "0", 1, "(Mul x (Log e x))"),
    ("x", "0", 1, "(Mul (Pow x 2) (Log e x))"),
    ("x", "0", 1, "(Mul (Pow x (Div 1 2)) (Log e x))"),
    ("x", "inf", 1, "(Mul x (Add (Pow e (Div 1 x)) -1))"),
    ("x", "inf", 1, "(Mul x (Log e (Add 1 (Div 1 x))))"),
    ("x", "inf", 1, "(Mul (Pow x 2) (Add 1 (Mul -1 (Cos (Div 1 x)))))"),
    ("x", "inf", 1, "(Mul x (Sin (Div 1 x)))"),
    ("x", "0", 1, "(Mul x (Pow e (Div 1 x)))"),
    ("x", "0", -1, "(Mul x (Pow e (Div 1 x)))"),
    # ∞ / ∞ and growth at infinity
    ("x", "inf", 1, "(Div x (Add x 1))"),
    ("x", "inf", 1, "(Div (Add (Mul 2 (Pow x 2)) 3) (Add (Pow x 2) -1))"),
    ("x", "inf", 1, "(Div (Add (Pow x 3) 1) (Pow x 2))"),
    ("x", "inf", 1, "(Div (Log e x) x)"),
    ("x", "inf", 1, "(Mul (Pow x 2) (Pow e (Mul -1 x)))"),
    ("x", "inf", 1, "(Div (Pow e x) (Pow x 3))"),
    ("x", "inf", 1, "(Div (Log e x) (Log e (Mul 2 x)))"),
    ("x", "inf", 1, "(Div (Log e x) (Pow x a))"),
    ("x", "inf", 1, "(Div (Log e x) (Pow x 2))"),
    ("x", "inf", 1, "(Div (Pow (Log e x) 2) x)"),
    ("x", "inf", 1, "(Div (Add x (Sin x)) x)"),
    ("x", "inf", 1, "(Div x (Pow (Add (Pow x 2) 1) (Div 1 2)))"),
    ("x", "inf", -1, "(Div (Add (Mul 3 x) 1) (Add x 2))"),
    ("x", "inf", 0, "(Div (Add x 1) (Add x -1))"),
    # 1^∞
    ("x", "inf", 1, "(Pow (Add 1 (Div 1 x)) x)"),
    ("x", "0", 0, "(Pow (Add 1 x) (Div 1 x))"),
    ("x", "inf", 1, "(Pow (Add 1 (Div 2 x)) x)"),
    ("x", "inf", 1, "(Pow (Add 1 (Mul -1 (Div 1 x))) x)"),
    ("x", "0", 0, "(Pow (Cos x) (Div 1 (Pow x 2)))"),
    ("x", "0", 0, "(Pow (Add (Pow e x) x) (Div 1 x))"),
    ("x", "0", 1, "(Pow (Add 1 x) (Div 1 x))"),
    ("x", "0", 0, "(Pow (Add 1 (Sin x)) (Div 1 x))"),
    ("x", "inf", 1, "(Pow (Add 1 (Div (Div 1 a) x)) x)"),
    ("x", "inf", 1, "(Pow (Add 1 (Div a x)) x)"),
    ("x", "0", 0, "(Pow (Add 1 (Mul (Div 1 a) x)) (Div 1 x))"),
    ("x", "inf", 1, "(Pow (Add (Cos x) 2) (Div 1 x))"),
    # 0^0 and ∞^0
    ("x", "0", 1, "(Pow x x)"),
    ("x", "0", 1, "(Pow (Sin x) x)"),
    ("x", "0", 1, "(Pow x (Sin x))"),
    ("x", "0", 1, "(Pow x (Pow x 2))"),
    ("x", "0", 1, "(Pow (Sin x) (Sin x))"),
    ("x", "inf", 1, "(Pow x (Div 1 x))"),
    ("x", "inf", 1, "(Pow (Div 1 x) (Div 1 x))"),
    ("x", "0", 1, "(Pow (Div 1 x) x)"),
    # one-sided limits, poles and signs
    ("x", "0", 1, "(Div 1 x)"),
    ("x", "0", -1, "(Div 1 x)"),
    ("x", "0", 0, "(Div 1 x)"),
    ("x", "0", 0, "(Div 1 (Pow x 2))"),
    ("x", "0", -1, "(Div 1 (Pow x 3))"),
    ("x", "1", 1, "(Div 1 (Add x -1))"),
    ("x", "1", -1, "(Div 1 (Add x -1))"),
    ("x", "0", 1, "(Pow e (Div 1 x))"),
    ("x", "0", -1, "(Pow e (Div 1 x))"),
    ("x", "0", 0, "(Pow e (Mul -1 (Div 1 (Pow x 2))))"),
    ("x", "0", 1, "(Atan (Div 1 x))"),
    ("x", "0", -1, "(Atan (Div 1 x))"),
    ("x", "0", 1, "(Pow x (Div 1 3))"),
    ("x", "0", 1, "(Pow x (Div 1 x))"),
    ("x", "0", 1, "(Log e x)"),
    ("x", "0", -1, "(Pow x 3)"),
    # oscillation
    ("x", "0", 0, "(Sin (Div 1 x))"),
    ("x", "0", 0, "(Cos (Div 1 x))"),
    ("x", "0", 0, "(Mul x (Sin (Div 1 x)))"),
    ("x", "inf", 1, "(Sin x)"),
    ("x", "inf", 1, "(Div (Sin x) x)"),
    ("x", "inf", 1, "(Mul (Pow e (Mul -1 x)) (Sin x))"),
    ("x", "inf", 1, "(Div (Abs (Sin x)) x)"),
    ("x", "0", 0, "(Div x (Add 2 (Sin (Div 1 x))))"),
    ("x", "0", 0, "(Div 1 (Add 2 (Sin (Div 1 x))))"),
    ("x", "0", 0, "(Pow (Sin (Div 1 x)) 2)"),
    ("x", "inf", 1, "(Abs (Cos x))"),
    ("x", "(Div pi 2)", 1, "(Div (Tan x) (Pow (Add (Pow (Tan x) 2) 1) (Div 1 2)))"),
    ("x", "(Div pi 2)", -1, "(Div (Tan x) (Pow (Add (Pow (Tan x) 2) 1) (Div 1 2)))"),
    # functions at infinity and at points
    ("x", "inf", 1, "(Atan x)"),
    ("x", "inf", -1, "(Atan x)"),
    ("x", "inf", 1, "(Ai x)"),
    ("x", "inf", 1, "(Bi x)"),
    ("x", "inf", -1, "(Bi x)"),
    ("x", "inf", 1, "(AiDiff x)"),
    ("x", "inf", 1, "(BiDiff x)"),
    ("x", "0", 0, "(Acos x)"),
    ("x", "3", 0, "(Pow x 2)"),
    ("x", "0", 0, "(Add 1 (Pow e x))"),
    ("x", "2", 0, "(Div (Add x 1) (Add x -1))"),
]

# From below and at -∞, where ε is negative: absolute values and even powers
# under radicals of a negative base, with the neighbouring verdicts.
NEGATIVE_SIGNS = [
    ("x", "0", -1, "(Div (Sin x) (Abs x))"),
    ("x", "inf", -1, "(Div (Add (Mul 2 x) 1) (Pow (Add (Pow x 2) 3) (Div 1 2)))"),
    ("x", "inf", -1, "(Add (Pow (Add (Pow x 2) x) (Div 1 2)) x)"),
    ("x", "0", -1, "(Div (Abs x) x)"),
    ("x", "0", 1, "(Div (Abs x) x)"),
    ("x", "0", 0, "(Div (Abs x) x)"),
    ("x", "inf", 0, "(Div (Abs x) x)"),
    ("x", "inf", -1, "(Div x (Pow (Add (Pow x 2) 1) (Div 1 2)))"),
    ("x", "inf", -1, "(Div (Pow (Add (Mul 4 (Pow x 2)) 1) (Div 1 2)) x)"),
    ("x", "inf", -1, "(Add (Pow (Add (Pow x 2) 1) (Div 1 2)) (Mul -1 x))"),
    ("x", "inf", -1, "(Add (Pow (Add (Pow x 2) (Mul 2 x)) (Div 1 2)) x)"),
    ("x", "inf", -1, "(Mul x (Add (Pow (Add (Pow x 2) 1) (Div 1 2)) x))"),
    ("x", "0", -1, "(Div (Add 1 (Mul -1 (Cos x))) (Mul x (Abs x)))"),
    ("x", "inf", -1, "(Div (Mul x (Abs x)) (Add (Pow x 2) 1))"),
    ("x", "0", -1, "(Div (Pow (Pow x 2) (Div 1 2)) (Sin x))"),
    ("x", "inf", -1, "(Add x (Abs x))"),
    ("x", "inf", 1, "(Add x (Abs x))"),
    ("x", "0", -1, "(Div 1 (Abs x))"),
    ("x", "0", -1, "(Div x (Pow (Abs x) 3))"),
    ("x", "inf", -1, "(Div (Pow (Add (Pow x 4) x) (Div 1 2)) (Pow x 2))"),
]

# Exponentials against powers at the infinities and at poles, and sums of
# exponentials, which behave as their largest term.
GROWTH = [
    ("x", "inf", -1, "(Mul (Pow x 2) (Pow e x))"),
    ("x", "inf", 1, "(Pow (Add (Pow 2 x) (Pow 5 x)) (Div 1 x))"),
    ("x", "inf", -1, "(Mul x (Pow e x))"),
    ("x", "inf", -1, "(Mul (Pow x 3) (Pow e x))"),
    ("x", "inf", 1, "(Mul (Pow x 10) (Pow e (Mul -1 x)))"),
    ("x", "inf", 1, "(Div (Pow e x) (Pow x 10))"),
    ("x", "inf", -1, "(Div (Pow e x) x)"),
    ("x", "inf", 1, "(Div (Pow 2 x) (Pow x 3))"),
    ("x", "inf", 1, "(Div (Pow x 3) (Pow 3 x))"),
    ("x", "inf", 1, "(Div (Add (Pow 2 x) (Pow 5 x)) (Pow 5 x))"),
    ("x", "inf", 1, "(Pow (Add (Pow 3 x) (Pow 2 x)) (Div 1 x))"),
    ("x", "inf", 1, "(Div (Log e (Add (Pow 2 x) (Pow 5 x))) x)"),
    ("x", "inf", -1, "(Pow (Add (Pow 2 x) (Pow 5 x)) (Div 1 x))"),
    ("x", "inf", -1, "(Div (Log e (Add (Pow 2 x) (Pow 5 x))) x)"),
    ("x", "inf", -1, "(Add (Pow 2 x) (Pow 5 x))"),
    ("x", "inf", 1, "(Pow (Add (Pow 5 x) (Mul -1 (Pow 2 x))) (Div 1 x))"),
    ("x", "0", -1, "(Div (Pow e (Div 1 x)) (Pow x 2))"),
    ("x", "0", 1, "(Mul (Pow e (Div -1 x)) (Pow x -5))"),
    ("x", "inf", 1, "(Mul (Pow x 100) (Pow 2 (Mul -1 x)))"),
    ("x", "inf", -1, "(Mul (Pow x 2) (Pow e (Mul -1 x)))"),
    ("x", "inf", 1, "(Div (Add (Pow e x) x) (Add (Pow e x) (Pow x 2)))"),
    ("x", "inf", 1, "(Pow (Add x (Pow e x)) (Div 1 x))"),
    ("x", "inf", 1, "(Div (Add (Pow 2 x) (Pow 3 x) (Pow 5 x)) (Add (Pow 4 x) (Pow 5 x)))"),
    ("x", "inf", 1, "(Div (Add (Pow 2 x) (Pow 5 x)) (Pow 3 x))"),
    ("x", "inf", 1, "(Div (Pow 2 x) (Add (Pow 3 x) (Pow 5 x)))"),
    ("x", "inf", 1, "(Mul x (Pow (Add (Pow 2 x) (Pow 5 x)) (Div 1 x)))"),
    ("x", "inf", 1, "(Mul (Pow x (Div 1 2)) (Pow e (Mul -1 (Pow x (Div 1 2)))))"),
    ("x", "inf", 1, "(Div (Pow (Log e x) 5) (Pow x (Div 1 10)))"),
    ("x", "inf", -1, "(Div (Pow 2 x) (Pow 3 x))"),
    # a constant and a decaying exponential: the simplifier writes
    # 1 - e^(-x) as (e^x - 1) / e^x
    ("x", "inf", 1, "(Add 1 (Mul -1 (Pow e (Mul -1 x))))"),
    ("x", "inf", 1, "(Add 2 (Mul -1 (Pow e (Mul -1 x))))"),
    ("x", "inf", 1, "(Add 1 (Mul -1 (Pow 2 (Mul -1 x))))"),
    ("t", "inf", 1, "(Mul V (Add 1 (Mul -1 (Pow e (Div (Mul -1 t) (Mul R C))))))"),
    ("x", "inf", 1, "(Add 1 (Pow e (Mul -1 x)))"),
    ("x", "inf", 1, "(Mul -1 (Pow e (Mul -1 x)))"),
    ("x", "inf", 1, "(Div (Add (Pow e (Mul -1 x)) -1) x)"),
    ("x", "inf", -1, "(Div (Mul x (Pow e x)) (Add (Pow e x) -1))"),
    ("x", "inf", 1, "(Div (Pow (Add (Pow 4 (Add x 1)) 1) (Div 1 2)) (Pow 2 x))"),
]

# Rows where the engine's rules give another outcome than SymPy (the Parts'
# answer is kept): body -> (outcome, why).
ENGINE = {
    ("x", "inf", -1, "(Div (Pow 2 x) (Pow 3 x))"):
        ("+inf", "(2/3)^x = (3/2)^(-x) grows without bound at -∞, where SymPy 1.14 answers 0"),
}


def sympy_limit(var, point, d, body):
    f = parse(body)
    v = SYMBOLS[var]
    if point == "inf":
        if d == 0:
            lo = limit(f, v, -oo)
            hi = limit(f, v, oo)
            return lo if lo == hi else None
        return limit(f, v, oo if d > 0 else -oo)
    p = parse(point)
    if d == 0:
        lo = limit(f, v, p, "-")
        hi = limit(f, v, p, "+")
        if lo == hi:
            return lo
        if lo.is_infinite and hi.is_infinite:
            return zoo
        return None
    return limit(f, v, p, "+" if d > 0 else "-")


def outcome(v):
    if v is None:
        return "none"
    if v == oo:
        return "+inf"
    if v == -oo:
        return "-inf"
    if v == zoo:
        return "inf"
    if isinstance(v, sympy.AccumBounds) or v.has(sympy.AccumBounds):
        return "bounded"
    return sexpr(sympy.nsimplify(v) if v.is_Float else v)


def write_limits(out):
    out.write("// Generated by gen/limits_sympy.py from SymPy %s; do not edit.\n" % sympy.__version__)
    out.write("#pragma once\n\nnamespace limit_truth_table {\n\n")
    out.write("struct Case {\n")
    out.write("  const char* variable;\n")
    out.write("  const char* point;  // \"inf\" for an infinity\n")
    out.write("  int direction;\n")
    out.write("  const char* body;\n")
    out.write("  const char* sympy;  // SymPy's outcome\n")
    out.write("  const char* engine;  // the engine's outcome where its rules differ, else null\n")
    out.write("};\n\n")
    for name, rows in (("kCases", LIMITS), ("kNegativeSigns", NEGATIVE_SIGNS),
                       ("kGrowth", GROWTH)):
        out.write("inline const Case %s[] = {\n" % name)
        for row in rows:
            var, point, d, body = row
            got = outcome(sympy_limit(var, point, d, body))
            engine = ENGINE.get(row)
            if engine:
                out.write("    // The engine's rules: %s.\n" % engine[1])
            out.write("    {%s, %s, %d, %s, %s, %s},\n" % (
                c_string(var), c_string(point), d, c_string(body), c_string(got),
                c_string(engine[0]) if engine else "nullptr"))
        out.write("};\n\n")
    out.write("}  // namespace limit_truth_table\n")


# --- Series --------------------------------------------------------------------

# (body in x, order, about).
SERIES = [
    ("(Sin x)", 8, "0"),
    ("(Cos x)", 8, "0"),
    ("(Pow e x)", 8, "0"),
    ("(Log e (Add 1 x))", 6, "0"),
    ("(Div 1 (Add 1 (Mul -1 x)))", 6, "0"),
    ("(Div 1 (Add 1 (Pow x 2)))", 8, "0"),
    ("(Atan x)", 9, "0"),
    ("(Asin x)", 9, "0"),
    ("(Acos x)", 5, "0"),
    ("(Pow (Add 1 x) (Div 1 2))", 5, "0"),
    ("(Pow (Add 1 x) (Div 1 3))", 4, "0"),
    ("(Mul (Pow e x) (Sin x))", 8, "0"),
    ("(Div (Sin x) x)", 6, "0"),
    ("(Div x (Sin x))", 6, "0"),
    ("(Div 1 (Sin x))", 5, "0"),
    ("(Div 1 (Mul x (Add 1 x)))", 4, "0"),
    ("(Div (Cos x) (Pow x 2))", 4, "0"),
    ("(Tan x)", 7, "0"),
    ("(Div (Cos x) (Sin x))", 5, "0"),
    ("(Pow e (Sin x))", 6, "0"),
    ("(Sin (Add (Pow e x) -1))", 5, "0"),
    ("(Log e (Cos x))", 8, "0"),
    ("(Div 1 (Cos x))", 8, "0"),
    ("(Pow e (Pow x 2))", 10, "0"),
    ("(Div (Log e (Add 1 x)) (Pow x 2))", 3, "0"),
    ("(Pow (Add 1 x) x)", 5, "0"),
    ("(Pow (Sin x) 2)", 8, "0"),
    ("(Div 1 (Add 1 (Mul -1 x) (Mul -1 (Pow x 2))))", 8, "0"),
    ("(Div (Atan x) x)", 6, "0"),
    ("(Div (Add (Pow e x) -1) x)", 6, "0"),
    ("(Pow 2 x)", 4, "0"),
    ("(Log 2 (Add 1 x))", 3, "0"),
    ("(Sin (Add (Mul 2 x) 1))", 3, "0"),
    ("(Cos (Add x 1))", 3, "0"),
    ("(Pow e (Add 1 x))", 3, "0"),
    ("(Log e (Add 2 x))", 3, "0"),
    ("(Div 1 (Add 2 x))", 4, "0"),
    ("(Add (Pow x 3) (Mul 2 x))", 5, "0"),
    ("(Div (Pow x 2) (Add 1 (Mul -1 (Cos x))))", 4, "0"),
    ("(Div 1 (Add (Sin x) (Mul -1 x)))", 2, "0"),
    ("(Div 1 (Pow (Sin x) 2))", 4, "0"),
    ("(Mul (Pow e x) (Log e (Add 1 x)))", 5, "0"),
    ("(Asin (Sin x))", 7, "0"),
    ("(Div (Add x 1) x)", 3, "inf"),
    ("(Div x (Add (Pow x 2) 1))", 5, "inf"),
    ("(Div (Pow x 2) (Add x -1))", 3, "inf"),
    ("(Sin (Div 1 x))", 5, "inf"),
    ("(Pow e (Div 1 x))", 5, "inf"),
    ("(Log e (Add 1 (Div 1 x)))", 5, "inf"),
    ("(Mul x (Pow e (Div 1 x)))", 4, "inf"),
    ("(Div 1 (Add (Pow x 2) x))", 5, "inf"),
    ("(Pow (Add 1 (Div 1 x)) (Div 1 2))", 4, "inf"),
    ("(Mul x (Sin (Div 1 x)))", 5, "inf"),
    ("(Div (Add (Pow x 2) 1) (Pow x 3))", 4, "inf"),
    ("(Atan (Div 1 x))", 5, "inf"),
    # powers without a logarithm: of a negative constant term, of a series
    # that vanishes at 0, of a pole
    ("(Pow (Add m x) 2)", 3, "0"),
    ("(Pow (Add m x) -2)", 3, "0"),
    ("(Pow (Add m x) (Div 1 3))", 3, "0"),
    ("(Mul (Add m x) (Add m x))", 3, "0"),
    ("(Abs (Add (Mul -1 a) x))", 3, "0"),
    ("(Pow (Add -2 x) 2)", 3, "0"),
    ("(Pow (Add r x) 2)", 3, "0"),
    ("(Pow (Asin x) 3)", 6, "0"),
    ("(Pow (Sin x) 14)", 15, "0"),
    ("(Div 1 (Pow (Atan x) 2))", 5, "0"),
    ("(Pow (Add 1 (Mul -1 (Cos (Div x 8)))) 4)", 9, "0"),
    ("(Div (Pow x 2) (Pow (Sin (Div x 2)) 2))", 1, "0"),
    ("(Pow (Mul (Atan x) (Cos x)) 2)", 5, "0"),
]


def sympy_series(body, n, about):
    f = parse(body)
    if about == "inf":
        f = f.subs(x, 1 / t)
        v = t
    else:
        v = x
    s = series(f, v, 0, n + 1).removeO()
    s = sympy.expand(s)
    poly = {}
    for term in sympy.Add.make_args(s):
        c, k = term.as_coeff_exponent(v)
        poly[int(k)] = poly.get(int(k), 0) + c
    powers = [k for k, c in poly.items() if sympy.simplify(c) != 0 and k <= n]
    if not powers:
        return 0, ["0"]
    lo = min(powers)
    coeffs = [sexpr(sympy.nsimplify(sympy.simplify(poly.get(k, 0)))) for k in range(lo, n + 1)]
    while len(coeffs) > 1 and coeffs[-1] == "0":
        coeffs.pop()
    return lo, coeffs


def write_series(out):
    out.write("// Generated by gen/limits_sympy.py from SymPy %s; do not edit.\n" % sympy.__version__)
    out.write("#pragma once\n\nnamespace local_repr_truth_table {\n\n")
    out.write("struct Case {\n")
    out.write("  const char* body;  // in x\n")
    out.write("  int order;\n")
    out.write("  bool large;  // about infinity: the series in t = 1/x\n")
    out.write("  int start;\n")
    out.write("  const char* coefficients[32];  // through the order\n")
    out.write("};\n\n")
    out.write("inline const Case kCases[] = {\n")
    for body, n, about in SERIES:
        start, coeffs = sympy_series(body, n, about)
        out.write("    {%s, %d, %s, %d, {%s}},\n" % (
            c_string(body), n, "true" if about == "inf" else "false", start,
            ", ".join(c_string(c) for c in coeffs)))
    out.write("};\n\n}  // namespace local_repr_truth_table\n")


if __name__ == "__main__":
    with open("../limit_truth_table.h", "w") as f:
        write_limits(f)
    with open("../local_repr_truth_table.h", "w") as f:
        write_series(f)
    sys.stdout.write("written\n")
