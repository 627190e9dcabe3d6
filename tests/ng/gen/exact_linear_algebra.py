#!/usr/bin/python3
"""Writes tests/ng/exact_linear_algebra_table.h: random integer and rational
matrices up to 10 x 10 with their exact determinants, inverses and integer
powers by Python's fractions module.

The engine computes with 32-bit integers, so a matrix is kept only when
every entry that the elimination (first non-zero pivot, each entry reduced
as it is made) or the power (square and multiply) passes through has a
numerator and denominator below 46341, so that no way of adding two such
fractions can overflow, and the product of the pivots' numerators and
denominators stays below that bound too, so that no partial product of the
determinant's factors can. Run once; the output is committed.
"""
import random
from fractions import Fraction as F

rng = random.Random(20261215)
LIMIT = 46340


class Tracker:
    def __init__(self):
        self.worst = 0

    def see(self, x):
        self.worst = max(self.worst, abs(x.numerator), x.denominator)
        return x


def pivot(c, i):
    return next((j for j in range(i, len(c)) if c[j][i] != 0), None)


def inverse(a, t):
    n = len(a)
    c = [row[:] for row in a]
    d = [[F(int(i == j)) for j in range(n)] for i in range(n)]
    for i in range(n):
        j = pivot(c, i)
        if j is None:
            return None
        c[i], c[j] = c[j], c[i]
        d[i], d[j] = d[j], d[i]
        p = c[i][i]
        for m in (c, d):
            m[i] = [t.see(x / p) if x != 0 else x for x in m[i]]
        for k in range(n):
            f = -c[k][i]
            if k == i or f == 0:
                continue
            for m in (c, d):
                for l in range(n):
                    if m[i][l] != 0:
                        t.see(m[i][l] * f)
                        m[k][l] = t.see(m[k][l] + m[i][l] * f)
    return d


def determinant(a, t):
    n = len(a)
    c = [row[:] for row in a]
    factors = []
    for i in range(n):
        k = pivot(c, i)
        if k is None:
            return F(0)
        if k != i:
            c[i], c[k] = c[k], c[i]
            factors.append(F(-1))
        p = c[i][i]
        factors.append(p)
        c[i] = [t.see(x / p) if x != 0 else x for x in c[i]]
        for r in range(i + 1, n):
            f = -c[r][i]
            if f == 0:
                continue
            for l in range(n):
                if c[i][l] != 0:
                    t.see(c[i][l] * f)
                    c[r][l] = t.see(c[r][l] + c[i][l] * f)
    num = den = 1
    for x in factors:
        num *= abs(x.numerator)
        den *= x.denominator
    t.see(F(num, 1))
    t.see(F(1, den))
    result = F(1)
    for x in factors:
        result *= x
    return result


def multiply(a, b, t):
    out = []
    for row in a:
        out_row = []
        for j in range(len(b[0])):
            s = F(0)
            for l in range(len(b)):
                s = t.see(s + t.see(row[l] * b[l][j]))
            out_row.append(s)
        out.append(out_row)
    return out


def power(a, k, t):
    if k < 0:
        a = inverse(a, t)
        k = -k
    n = len(a)
    result = [[F(int(i == j)) for j in range(n)] for i in range(n)]
    base, first = a, True
    while k > 0:
        if not first:
            base = multiply(base, base, t)
        if k & 1:
            result = multiply(result, base, t)
        k >>= 1
        first = False
    return result


def text(m):
    return " ".join(str(x) for row in m for x in row)


def random_matrix(n, values):
    return [[F(rng.choice(values)) for _ in range(n)] for _ in range(n)]


INTEGERS = [-1, 0, 1]
SMALL = [-2, -1, 0, 0, 1, 2]
RATIONALS = [F(1, 2), F(-1, 2), 0, 0, 1, -1, F(2, 3)]


def draw(n, values, want):
    while True:
        a = random_matrix(n, values)
        t = Tracker()
        got = want(a, t)
        if got is not None and t.worst <= LIMIT:
            return a, got


det_cases, inv_cases, pow_cases = [], [], []
for n, values in [(2, SMALL), (3, SMALL), (4, RATIONALS), (5, SMALL), (6, RATIONALS),
                  (7, INTEGERS), (8, INTEGERS), (9, INTEGERS), (10, INTEGERS), (10, SMALL)]:
    a, d = draw(n, values, lambda a, t: determinant(a, t) or None)
    det_cases.append((n, text(a), str(d)))
    a, inv = draw(n, values, inverse)
    inv_cases.append((n, text(a), text(inv)))
for n, values, k in [(2, SMALL, 7), (3, RATIONALS, 3), (4, SMALL, -2), (5, INTEGERS, 4),
                     (6, RATIONALS, -1), (8, INTEGERS, 3), (10, INTEGERS, 2), (10, INTEGERS, -1)]:
    a, p = draw(n, values, lambda a, t, k=k: power(a, k, t) if k > 0 or inverse(a, Tracker())
                else None)
    pow_cases.append((n, k, text(a), text(p)))

# For the simplifier as it is: L·U with unit triangular L and U, the last
# pivot p, so that the elimination divides by 1 until the last column (det p,
# inverse entries integers over p); and positive powers of integer matrices,
# which only add and multiply.
def unit_lu(n, last):
    l = [[F(int(i == j)) if j >= i else F(rng.choice(INTEGERS)) for j in range(n)] for i in range(n)]
    u = [[F(int(i == j)) if j <= i else F(rng.choice(INTEGERS)) for j in range(n)] for i in range(n)]
    u[n - 1][n - 1] = F(last)
    return multiply(l, u, Tracker())


def unit_pivots(a):
    c = [row[:] for row in a]
    n = len(c)
    for i in range(n - 1):
        if c[i][i] != 1:
            return False
        for k in range(i + 1, n):
            f = -c[k][i]
            c[k] = [x + y * f for x, y in zip(c[k], c[i])]
    return True


rule_cases = []
for n, last, k in [(3, 1, -1), (4, 2, -1), (5, 1, -2), (6, 3, -1), (8, 1, -1), (10, 2, -1),
                   (10, 1, -2)]:
    while True:
        a = unit_lu(n, last)
        t = Tracker()
        p = power(a, k, t)
        if unit_pivots(a) and t.worst <= LIMIT:
            break
    rule_cases.append((n, k, text(a), text(p), str(determinant(a, Tracker()))))
for n, values, k in [(3, SMALL, 5), (6, SMALL, 3), (10, INTEGERS, 2), (10, INTEGERS, 3)]:
    a, p = draw(n, values, lambda a, t, k=k: power(a, k, t))
    rule_cases.append((n, k, text(a), text(p), str(determinant(a, Tracker()))))

# Singular matrices: a row repeated, or a multiple of another row.
singular = []
for n in (3, 6, 10):
    a = random_matrix(n, SMALL)
    a[n - 1] = [2 * x for x in a[0]]
    singular.append((n, text(a)))

out = ["#pragma once",
       "// Generated by gen/exact_linear_algebra.py from Python's fractions; do not edit.",
       "// Matrices are written row by row, entries \"p\" or \"p/q\" separated by blanks.",
       "", "namespace ng::testing {", "",
       "struct ExactDetCase {", "  int n;", "  const char* a;", "  const char* det;", "};",
       "inline constexpr ExactDetCase kExactDetCases[] = {"]
out += ['    {%d, "%s", "%s"},' % c for c in det_cases]
out += ["};", "", "struct ExactInverseCase {", "  int n;", "  const char* a;",
        "  const char* inverse;", "};", "inline constexpr ExactInverseCase kExactInverseCases[] = {"]
out += ['    {%d, "%s", "%s"},' % c for c in inv_cases]
out += ["};", "", "struct ExactPowerCase {", "  int n;", "  int k;", "  const char* a;",
        "  const char* power;", "};", "inline constexpr ExactPowerCase kExactPowerCases[] = {"]
out += ['    {%d, %d, "%s", "%s"},' % c for c in pow_cases]
out += ["};", "", "// Through the simplifier's rules: a^k and det a.",
        "struct RuleCase {", "  int n;", "  int k;", "  const char* a;", "  const char* power;",
        "  const char* det;", "};", "inline constexpr RuleCase kRuleCases[] = {"]
out += ['    {%d, %d, "%s", "%s", "%s"},' % c for c in rule_cases]
out += ["};", "", "struct SingularCase {", "  int n;", "  const char* a;", "};",
        "inline constexpr SingularCase kSingularCases[] = {"]
out += ['    {%d, "%s"},' % c for c in singular]
out += ["};", "", "}  // namespace ng::testing"]
print("\n".join(out))
