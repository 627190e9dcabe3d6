#!/usr/bin/python3
# Expected values of the numeric-integration tables (tests/ng/
# integration_grid_test.cpp): the 10-point Gauss-Legendre rule from the roots
# of P10 (mpmath.polyroots at 100 digits), rounded to 34 digits after the
# point, and grid points replayed in 34-digit decimal arithmetic with ties
# away from zero, checked against the exact points.
from decimal import Context, Decimal, ROUND_HALF_EVEN, ROUND_HALF_UP, getcontext
from fractions import Fraction
from math import comb

import mpmath

mpmath.mp.dps = 100
getcontext().prec = 120
n = 10
coeffs = [Fraction(0)] * (n + 1)
for k in range(n // 2 + 1):
    coeffs[n - 2 * k] += Fraction((-1) ** k * comb(n, k) * comb(2 * n - 2 * k, n), 2 ** n)
poly = [mpmath.mpf(c.numerator) / c.denominator for c in reversed(coeffs)]
roots = sorted(mpmath.re(r) for r in mpmath.polyroots(poly, maxsteps=500, extraprec=500))
dpoly = [c * (n - i) for i, c in enumerate(poly[:-1])]
q = Decimal(1).scaleb(-34)
nodes, weights = [], []
for r in roots:
    w = 2 / ((1 - r ** 2) * mpmath.polyval(dpoly, r) ** 2)
    nodes.append(Decimal(mpmath.nstr(r, 80)).quantize(q, ROUND_HALF_EVEN))
    weights.append(Decimal(mpmath.nstr(w, 80)).quantize(q, ROUND_HALF_EVEN))
    print('{"%s", "%s"},' % (nodes[-1], weights[-1]))
print('weight sum', sum(weights))

C = Context(prec=34, rounding=ROUND_HALF_UP)


def segments(h, panels, left, right, grid):
    half = C.divide(h, Decimal(2))
    s = [C.multiply(x, half) for x in nodes]
    lower, upper = [], []
    for _ in range(panels):
        cl, cr = C.subtract(left, half), C.add(right, half)
        lower += [C.add(cl, s[k]) for k in range(9, -1, -1)]
        upper += [C.add(cr, s[k]) for k in range(10)]
        left, right = C.subtract(left, h), C.add(right, h)
    grid += lower + upper
    return left, right


def exact(h, panels, left, right):
    lower, upper = [], []
    for p in range(panels):
        cl, cr = left - h / 2 - p * h, right + h / 2 + p * h
        lower += [cl + r * h / 2 for r in reversed(roots)]
        upper += [cr + r * h / 2 for r in roots]
    return lower + upper


grid = []
left = right = Decimal('0.5')
left, right = segments(C.divide(Decimal('0.5'), Decimal(32)), 31, left, right, grid)
segments(C.divide(Decimal('0.5'), Decimal(256)), 8, left, right, grid)
one = mpmath.mpf(1)
truth = exact(one / 64, 31, one / 2, one / 2) + exact(one / 512, 8, one / 64, 63 * one / 64)
print('points', len(grid), 'largest error', max(abs(mpmath.mpf(str(g)) - t) for g, t in zip(grid, truth)))
for i in (0, 1, 9, 10, 155, 309, 310, 311, 619, 620, 621, 699, 700, 701, 779):
    print('{%d, "%s"},' % (i, grid[i]))
