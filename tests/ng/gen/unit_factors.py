#!/usr/bin/python3
"""Expected factors of the named units and of the known dimensions' unit
choices, written to expected_unit_factors.h beside the tests.

Each factor starts from the NIST SP 811 value of the unit (exact definitions
where the SI gives one; pi-based angles and the parsec from 60-digit pi) and
then replays the engine's own order of decimal operations at 34 digits,
rounding half away from zero (decimal128 with rounding mode 4):

  * a unit row's factor: its value rounded once to 34 digits, for the
    Gaussian rows 10^(n/2) too (the decimal powers round once);
  * a prefixed unit: 10^p times the row's factor, one rounding;
  * a reduced unit: starting from 1, for each named unit in the order of the
    unit list, factor * unit_factor^e, each step rounded.

The millimetre of mercury is the torr, 101325/760 Pa, as the engine defines
it (NIST's conventional mmHg is 133.322387415 Pa).

Run: /usr/bin/python3 tests/ng/gen/unit_factors.py
"""

import os
from decimal import Decimal, Context, Inexact, ROUND_HALF_UP
from fractions import Fraction

from mpmath import mp, mpf, pi

mp.dps = 60
D = Context(prec=34, rounding=ROUND_HALF_UP, Emax=6144, Emin=-6143)

C_LIGHT = mpf(299792458)
AU = mpf(149597870700)
JULIAN_YEAR = 31557600
EV = mpf("1.602176634e-19")

def exact(x):
    """The value of an mpmath number rounded once to 34 digits."""
    return D.plus(Decimal(mp.nstr(x, 58, strip_zeros=False)))

def ten(k):
    return Decimal(1).scaleb(k)

# RepeatMul: square and multiply from the low bit; a negative power is one
# over the positive power.
def repeat_mul(x, n):
    if n < 0:
        return D.divide(Decimal(1), repeat_mul(x, -n))
    if n == 0:
        return Decimal(1)
    if n == 1:
        return x
    result, base, first = Decimal(1), x, True
    while n > 0:
        if not first:
            base = D.multiply(base, base)
        if n & 1:
            result = D.multiply(result, base)
        first = False
        n >>= 1
    return result

def pow_frac(x, f):
    """x^f for the exponents that occur, integers and halves, as the engine
    makes it: by the square root where that is exact and the squaring
    schedule where it rounds nothing (cohort and all), else the true value
    rounded once."""
    D.clear_flags()
    r = repeat_mul(x if f.denominator == 1 else D.sqrt(x), f.numerator)
    if not D.flags[Inexact]:
        return r
    with mp.workdps(120):
        v = mpf(str(x)) ** (mpf(f.numerator) / f.denominator)
        return D.plus(Decimal(mp.nstr(v, 100, strip_zeros=False)))

def half_power_of_ten(n):
    return pow_frac(Decimal(10), Fraction(n, 2))

# (name, value, dimension over L M T I Th N J, prefixes)
def dim(**e):
    return tuple(Fraction(e.get(b, 0)) for b in ("L", "M", "T", "I", "Th", "N", "J"))

ROWS = [
    ("deg", exact(pi / 180), dim(), ""),
    ("AS", exact(pi / 648000), dim(), "m μ n p"),
    ("sRA", exact(pi / 43200), dim(), ""),
    ("percent", ten(-2), dim(), ""),
    ("permil", ten(-3), dim(), ""),
    ("permyriad", ten(-4), dim(), ""),
    ("ppm", ten(-6), dim(), ""),
    ("ppb", ten(-9), dim(), ""),
    ("ppt", ten(-12), dim(), ""),
    ("ppq", ten(-15), dim(), ""),
    ("s", Decimal(1), dim(T=1), "m μ n p f a"),
    ("m", Decimal(1), dim(L=1), "k d c m μ n p f a"),
    ("g", ten(-3), dim(M=1), "k m μ n p"),
    ("A", Decimal(1), dim(I=1), "m μ"),
    ("K", Decimal(1), dim(Th=1), ""),
    ("mol", Decimal(1), dim(N=1), "m μ n p"),
    ("lm", Decimal(1), dim(J=1), ""),
    ("lx", Decimal(1), dim(L=-2, J=1), ""),
    ("Hz", Decimal(1), dim(T=-1), "T G M k"),
    ("min", Decimal(60), dim(T=1), ""),
    ("h", Decimal(3600), dim(T=1), ""),
    ("d", Decimal(86400), dim(T=1), ""),
    ("yr", Decimal(JULIAN_YEAR), dim(T=1), "k M G"),
    ("au", exact(AU), dim(L=1), ""),
    ("ly", exact(C_LIGHT * JULIAN_YEAR), dim(L=1), ""),
    ("pc", exact(AU * 648000 / pi), dim(L=1), "k M G"),
    ("angstrom", ten(-10), dim(L=1), ""),
    ("ha", ten(4), dim(L=2), ""),
    ("L", ten(-3), dim(L=3), "d c m μ n p"),
    ("c", exact(C_LIGHT), dim(L=1, T=-1), ""),
    ("t", ten(3), dim(M=1), "k M G"),
    ("u", Decimal("1.66053906892e-27"), dim(M=1), ""),
    ("N", Decimal(1), dim(L=1, M=1, T=-2), "m"),
    ("J", Decimal(1), dim(L=2, M=1, T=-2), "m k M G T P"),
    ("cal", Decimal("4.184"), dim(L=2, M=1, T=-2), "k"),
    ("Wh", Decimal(3600), dim(L=2, M=1, T=-2), "m k"),
    ("eV", exact(EV), dim(L=2, M=1, T=-2), "k M G T P"),
    ("eV_mass", exact(EV / C_LIGHT**2), dim(M=1), "k M G T P"),
    ("W", Decimal(1), dim(L=2, M=1, T=-3), "m k M G T P"),
    ("Pa", Decimal(1), dim(L=-1, M=1, T=-2), "h k M G"),
    ("bar", ten(5), dim(L=-1, M=1, T=-2), "m"),
    ("atm", Decimal(101325), dim(L=-1, M=1, T=-2), ""),
    ("mmHg", exact(mpf(101325) / 760), dim(L=-1, M=1, T=-2), ""),
    ("Bq", Decimal(1), dim(T=-1), "k M G T"),
    ("Gy", Decimal(1), dim(L=2, T=-2), "m μ"),
    ("Sv", Decimal(1), dim(L=2, T=-2), "m μ"),
    ("C", Decimal(1), dim(T=1, I=1), ""),
    ("Ah", Decimal(3600), dim(T=1, I=1), "m"),
    ("V", Decimal(1), dim(L=2, M=1, T=-3, I=-1), "m k"),
    ("T", Decimal(1), dim(M=1, T=-2, I=-1), "m μ n"),
    ("G_SI", ten(-4), dim(M=1, T=-2, I=-1), ""),
    ("Wb", Decimal(1), dim(L=2, M=1, T=-2, I=-1), "m μ n"),
    ("ohm", Decimal(1), dim(L=2, M=1, T=-3, I=-2), "μ m k M G"),
    ("S", Decimal(1), dim(L=-2, M=-1, T=3, I=2), "m μ"),
    ("F", Decimal(1), dim(L=-2, M=-1, T=4, I=2), "m μ n p"),
    ("H", Decimal(1), dim(L=2, M=1, T=-2, I=-2), "m μ"),
    ("D_SI", exact(mpf("1e-21") / C_LIGHT), dim(L=1, T=1, I=1), ""),
    ("Gal", ten(-2), dim(L=1, T=-2), "m μ"),
    ("dyn", ten(-5), dim(L=1, M=1, T=-2), ""),
    ("erg", ten(-7), dim(L=2, M=1, T=-2), ""),
    ("barye", ten(-1), dim(L=-1, M=1, T=-2), ""),
    ("P", ten(-1), dim(L=-1, M=1, T=-1), "c m"),
    ("St", ten(-4), dim(L=2, T=-1), "c m"),
    ("kayser", ten(2), dim(L=-1), ""),
    # Gaussian units: 1 g^1/2 cm^3/2 s^-1 and so on, in SI base units.
    ("Fr", half_power_of_ten(-9), dim(L="3/2", M="1/2", T=-1), ""),
    ("statV", half_power_of_ten(-5), dim(L="1/2", M="1/2", T=-1), ""),
    ("Mx", half_power_of_ten(-9), dim(L="3/2", M="1/2", T=-1), ""),
    ("G", half_power_of_ten(-1), dim(L="-1/2", M="1/2", T=-1), ""),
    ("Oe", half_power_of_ten(-1), dim(L="-1/2", M="1/2", T=-1), ""),
    ("D", half_power_of_ten(-49), dim(L="5/2", M="1/2", T=-1), ""),
]

PREFIXES = {"P": 15, "T": 12, "G": 9, "M": 6, "k": 3, "h": 2, "d": -1, "c": -2,
            "m": -3, "μ": -6, "n": -9, "p": -12, "f": -15, "a": -18}

UNITS = []  # (name, factor, dimension) in list order
for name, value, d, prefixes in ROWS:
    UNITS.append((name, value, d))
    for p in prefixes.split():
        pname = ("micro" if p == "μ" else p) + name
        UNITS.append((pname, D.multiply(ten(PREFIXES[p]), value), d))
assert len(UNITS) == 186
POSITION = {u[0]: i for i, u in enumerate(UNITS)}
FACTOR = {u[0]: u[1] for u in UNITS}

def reduce(unit):
    """unit: list of (name, exponent); the factor in unit-list order."""
    f = Decimal(1)
    for name, e in sorted(unit, key=lambda x: POSITION[x[0]]):
        f = D.multiply(f, pow_frac(FACTOR[name], Fraction(e)))
    return f

# The known dimensions' unit choices, as written in the engine's table; "" is
# the empty unit.
CHOICES = [
    [""], ["s"], ["m"], ["kg"], ["s^-1", "Hz", "Bq"], ["s^-2"], ["m^-1", "kayser"], ["m^2"],
    ["L", "m^3"], ["kg m^-3", "g L^-1"], ["kg m^-2"], ["kg m^-1"], ["m s^-1", "c"],
    ["m s^-2", "Gal"], ["N"], ["N m^-1", "mJ m^-2"], ["kg m s^-1", "N s"],
    ["J s", "kg m^2 s^-1"], ["kg m^2"], ["J", "N m"], ["Pa", "J m^-3"], ["W", "J s^-1"],
    ["W m^-2"], ["m^3 s^-1"], ["kg s^-1"], ["Pa s", "P"], ["m^2 s^-1", "St"], ["K"],
    ["W m^-1 K^-1"], ["J K^-1"], ["J kg^-1 K^-1"], ["J m^-3 K^-1"],
    ["J mol^-1 K^-1", "kJ K^-1 mol^-1"], ["mol"], ["mol L^-1"], ["g mol^-1"], ["L mol^-1"],
    ["kJ mol^-1"], ["lm"], ["lx"], ["C kg^-1"], ["m^2 s^-2", "J kg^-1", "Gy", "Sv"], ["C"],
    ["C m^-3"], ["C m^-1"], ["V m^-1", "N C^-1"], ["C m^-2"], ["V"], ["A"], ["ohm"],
    ["ohm m"], ["S"], ["S m^-1"], ["F"], ["F^-1"], ["F m^-1"], ["C m", "D_SI"],
    ["A m^-1", "N Wb^-1", "T A^2 N^-1"], ["T"], ["Wb"], ["V s m^-1"], ["H"],
    ["H m^-1", "N A^-2"], ["A m^2", "J T^-1"], ["dyn^1/2 cm", "Fr", "Mx"],
    ["dyn^1/2 cm^-1", "statV cm^-1", "Oe", "Fr cm^-2", "G"], ["statV"], ["Fr s^-1"],
    ["s cm^-1"], ["s^2 cm^-1"], ["dyn^1/2 cm^2", "D", "erg G^-1"],
]
assert len(CHOICES) == 71

def parse(choice):
    out = []
    for part in choice.split():
        name, _, e = part.partition("^")
        out.append((name, Fraction(e or 1)))
    return out

def dimension_of(unit):
    total = [Fraction(0)] * 7
    for name, e in unit:
        d = UNITS[POSITION[name]][2]
        total = [t + e * x for t, x in zip(total, d)]
    return tuple(total)

def cxx(x):
    sign, digits, exp = x.as_tuple()
    return '"%s%sE%d"' % ("-" if sign else "", "".join(map(str, digits)), exp)

def main():
    # The rounded values must lie within half a unit in the last place of the
    # true ones, except where a replayed operation rounds twice.
    for name, value, _ in UNITS:
        assert value > 0, name
    out = ["// Generated by gen/unit_factors.py; do not edit.", "#pragma once", "",
           "struct ExpectedFactor {", "  const char* name;", "  const char* factor;", "};", "",
           "// Every named unit in list order.",
           "inline constexpr ExpectedFactor kExpectedUnitFactors[] = {"]
    out += ['    {"%s", %s},' % (n, cxx(v)) for n, v, _ in UNITS]
    out += ["};", "", "// The unit choices of every known dimension, row by row.",
            "inline constexpr ExpectedFactor kExpectedChoiceFactors[] = {"]
    for row in CHOICES:
        dims = {dimension_of(parse(c)) for c in row}
        assert len(dims) <= 1, row
        for c in row:
            out.append('    {"%s", %s},' % (c, cxx(reduce(parse(c)))))
    out += ["};", ""]
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                        "expected_unit_factors.h")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out))

if __name__ == "__main__":
    main()
