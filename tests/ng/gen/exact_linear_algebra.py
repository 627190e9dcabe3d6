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

# Beyond the old bound: matrices whose elimination passes through entries
# that leave 32 bits while the determinant and every entry of the inverse
# fit them (the intermediates are exact integers of any size now), and
# matrices whose result itself does not fit (error 2). Drawn by a generator
# of their own, so that the cases above stay as they were.
wide_rng = random.Random(20260301)
INT32 = 2**31 - 1
WIDE_RATIONALS = [F(1, 2), F(-1, 2), F(2, 3), F(-3, 4), F(1, 5), F(-4, 7), 0, 1, -1, 2, -3]


def fits(x):
    return abs(x.numerator) <= INT32 and x.denominator <= INT32


def wide_matrix(n, values):
    return [[F(wide_rng.choice(values)) for _ in range(n)] for _ in range(n)]


def draw_wide(n, values, count):
    found = []
    while len(found) < count:
        a = wide_matrix(n, values)
        t = Tracker()
        d = determinant(a, t)
        if d == 0 or t.worst <= LIMIT:
            continue
        inv = inverse(a, Tracker())
        if all(fits(x) for row in inv for x in row) and fits(d):
            found.append(a)
    return found


def hilbert(n):
    return [[F(1, i + j + 1) for j in range(n)] for i in range(n)]


ISSUE = [[3, 1, -2, 0, 1, 2, -1, 3], [1, -3, 2, 1, 0, -2, 2, 1], [2, 2, -3, 1, -1, 0, 1, -2],
         [-1, 0, 1, 3, 2, -1, -3, 2], [0, 1, -1, 2, -3, 1, 2, 0], [2, -1, 0, -2, 1, 3, -1, 1],
         [1, 3, -2, 0, -1, 2, -3, 2], [-2, 1, 3, -1, 2, 0, 1, -3]]
wide = [[[F(x) for x in row] for row in ISSUE]]
wide += draw_wide(5, WIDE_RATIONALS, 3)
wide += draw_wide(8, list(range(-3, 4)), 2)
wide += [hilbert(5), hilbert(6)]
def det_text(a):
    d = determinant(a, Tracker())
    return str(d) if fits(d) else "error 2"


wide_cases = [(len(a), text(a), det_text(a), text(inverse(a, Tracker()))) for a in wide]

# Results that do not fit: the inverse of the Hilbert matrices from 8 on and
# their determinants, a 10 x 10 integer matrix whose determinant leaves 32
# bits.
overflow = [hilbert(8), hilbert(10)]
while True:
    a = wide_matrix(10, list(range(-9, 10)))
    if not fits(determinant(a, Tracker())):
        overflow.append(a)
        break
overflow_cases = [(len(a), text(a), "true" if fits(determinant(a, Tracker())) else "false")
                  for a in overflow]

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
out += ["};", "", "// Results that fit, intermediates that do not.",
        "struct WideCase {", "  int n;", "  const char* a;",
        "  const char* det;  // \"error 2\" where it leaves 32 bits",
        "  const char* inverse;", "};", "inline constexpr WideCase kWideCases[] = {"]
out += ['    {%d, "%s", "%s", "%s"},' % c for c in wide_cases]
out += ["};", "", "// An inverse entry leaves 32 bits; the determinant may as well.",
        "struct OverflowCase {", "  int n;", "  const char* a;", "  bool detFits;", "};",
        "inline constexpr OverflowCase kOverflowCases[] = {"]
out += ['    {%d, "%s", %s},' % c for c in overflow_cases]
out += ["};", "", "}  // namespace ng::testing"]
print("\n".join(out))
