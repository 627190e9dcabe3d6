#!/usr/bin/python3
"""Writes ../elementary_table.h and ../airy_table.h: values of the elementary
and Airy functions from mpmath, rounded to 34 significant digits, halves away
from zero. The elementary functions and powers must be within a unit of the
34th digit; kelvo works in double-double arithmetic, so the Airy tests
compare within a wider tolerance. Each value is computed at 80 digits, or
more where an argument needs them (its digits beside a large exponent)."""
import decimal
import sys
from decimal import Decimal

import mpmath
from mpmath import mp

mp.dps = 80
sys.set_int_max_str_digits(0)
CTX = decimal.Context(prec=34, rounding=decimal.ROUND_HALF_UP, Emin=-6143, Emax=6144,
                      clamp=1, traps=[])


def std(d):
    sign, digits, exp = d.as_tuple()
    coeff = ''.join(map(str, digits)).lstrip('0') or '0'
    return ('-' if sign else '+') + coeff + 'E' + ('+' if exp >= 0 else '-') + str(abs(exp))


def dec34(v):
    return std(CTX.plus(Decimal(mpmath.nstr(v, 60, min_fixed=1, max_fixed=0))))


def arg(text):
    return mpmath.mpf(text)


def value(f, *texts):
    """f at the exact arguments, with digits to spare past their exponents."""
    exponent = max(abs(Decimal(t).adjusted()) for t in texts)
    with mp.workdps(80 + exponent):
        return dec34(f(*[arg(t) for t in texts]))


UNARY = {
    'Exp': (mpmath.exp, ['0.5', '1', '-1', '2.302585092994045684017991454684364', '1E-20',
                         '-7.25', '100', '-100', '1234.5678', '-6000', '14000', '3.3E-3']),
    'Log': (mpmath.log, ['2', '10', '0.5', '1E-300', '1E+6000', '1.0000001', '123456789.123',
                         '7E-6176', '0.999999999999', '3.1415926535897932384626433832795']),
    'Sin': (mpmath.sin, ['0.1', '1', '-3', '3.1', '100', '1E+6', '1E-10', '0.7853981633974483',
                         '-2.5', '12345.6789']),
    'Cos': (mpmath.cos, ['0.1', '1', '-3', '100', '1E+6', '1E-10', '1.5', '-0.5', '12345.6789']),
    'Tan': (mpmath.tan, ['0.1', '1', '-1.5', '1.57', '100', '1E-10', '0.25', '-3']),
    'Asin': (mpmath.asin, ['0.5', '-0.5', '0.9999', '1', '-1', '1E-10', '0.123456789', '0.75']),
    'Acos': (mpmath.acos, ['0.5', '-0.5', '0.9999', '-1', '0', '1E-10', '0.123456789', '-0.75']),
    'Atan': (mpmath.atan, ['0.5', '-0.5', '1', '1E+10', '-1E+10', '1E-10', '3', '-0.123456789']),
}

BINARY = {
    'Atan2': (mpmath.atan2, [('1', '1'), ('1', '-1'), ('-1', '-1'), ('-1', '1'), ('0.5', '2'),
                             ('3', '-4'), ('1E-20', '1'), ('1', '1E-20'), ('-2', '1E-5')]),
    'Pow': (mpmath.power, [('2', '0.5'), ('10', '-3.7'), ('1.0001', '12345.678'), ('0.5', '100'),
                           ('-8', '3'), ('-2', '-3'), ('3', '1.5'), ('1E+100', '0.01'),
                           ('7', '-0.3333333333333333333333333333333333'), ('2', '100')]),
}

# The whole range of each function, the places where the library's own
# functions lose digits (large arguments and results, arguments near 1) and
# the trigonometric functions up to 10^22 and beyond.
UNARY_WIDE = {
    'Exp': ['14149.38', '-14140', '-14200', '9.999999999999999999999999999999999E-21', '-1E-19',
            '0.6931471805599453094172321214581766', '-2.302585092994045684017991454684364',
            '1234.567890123456789012345678901234', '-0.0001234567890123456789012345678901',
            '-9876.54321'],
    'Log': ['1.000000000000000000000000000000068', '0.9999999999999999999999999999999999',
            '1.0001', '0.9990000000000000000000000000000001', '9.999999999999999999999999999999999E+6144',
            '1E-6176', '2.718281828459045235360287471352662', '1.000000000000000000000000000000001',
            '0.5000000000000000000000000000000001', '123456789012345678901234567890.1234'],
    'Sin': ['1E+22', '3.141592653589793238462643383279503', '6.283185307179586476925286766559006',
            '1234567890123456789012.345678901234', '-9.87654321E+21', '1E+300', '355',
            '1.234567890123456789012345678901234E+15', '9.999999999999999999999999999999999E+6144'],
    'Cos': ['1E+22', '1.570796326794896619231321691639751', '4.712388980384689857693965074919254',
            '-1234567890123456789012.345678901234', '2.5E+21', '1E+300', '1E-15'],
    'Tan': ['1E+22', '1.570796326794896619231321691639751', '3.141592653589793238462643383279503',
            '-7.777777777777777777777777777777777E+20', '0.7853981633974483096156608458198757', '11'],
    'Asin': ['0.9999999999999999999999999999999999', '-0.9999999999999999999999999999999',
             '0.5000000000000000000000000000000001', '1E-30', '-0.7071067811865475244008443621048490'],
    'Acos': ['0.9999999999999999999999999999999999', '-0.9999999999999999999999999999999999',
             '0.5000000000000000000000000000000001', '1E-39', '-0.25'],
    'Atan': ['1E+30', '0.9999999999999999999999999999999999', '-3.7E-25', '1.000000000000000000000000000000001',
             '-123456.789', '7E+35'],
}

BINARY_WIDE = {
    'Atan2': [('1E-6000', '-1'), ('-3', '-4'), ('1E+40', '1E-5'), ('2', '-1E-30'),
              ('-1E-300', '1E-320'), ('3.333333333333333333333333333333333', '-0.1')],
    'Pow': [('1.0001', '10000'), ('1.000001', '1000000'), ('1.5', '12345.6789'),
            ('0.999999', '-999999.5'), ('10', '0.3333333333333333333333333333333333'),
            ('1.000000000000000000000000000000001', '1E+30'), ('123.456', '-1234.5678'),
            ('2', '3322.5'), ('-2', '101'), ('7.7', '1E-30'), ('0.3', '0.3'),
            ('9.999999999999999999999999999999999', '6144')],
}

# PowN: integer exponents up to 10^6 and beyond, where the squaring schedule
# rounds many times over.
POWN = [('1.0001', 10000), ('1.000001', 1000000), ('0.5', -20000), ('-1.5', -77),
        ('1.23456789', 12345), ('-0.999', 999999), ('0.99', 100000), ('1.1', -7777),
        ('3.141592653589793238462643383279503', 2000), ('1.000000000000000000000000000000001', 2147483647)]

# PowF: rational exponents p/q, q not 1, through the roots.
POWF = [('2', 1, 3), ('1E+6000', 1, 3), ('7', 2, 3), ('3', -5, 2), ('2', 7, 2),
        ('1.0001', 999999, 1000), ('12345.6789', -7, 9), ('-8', 5, 3), ('-2', 1, 5),
        ('10', -9, 2), ('0.7', 1000001, 2)]

AIRY_ARGS = ['0', '0.5', '1', '-1', '2', '-2', '2.5', '-2.5', '3.75', '-3.75', '5', '-5', '10',
             '-10', '-15.5', '20', '-50', '50', '-123.456', '100', '1E-10', '-1E-10',
             '0.1234567890123456789012345678901234', '-0.7', '7.5']
AIRY = {
    'Ai': lambda x: mpmath.airyai(x),
    'Bi': lambda x: mpmath.airybi(x),
    'AiDiff': lambda x: mpmath.airyai(x, derivative=1),
    'BiDiff': lambda x: mpmath.airybi(x, derivative=1),
}


def main():
    with open('../elementary_table.h', 'w') as f:
        f.write('// Generated by gen/transcendental.py from mpmath; do not edit.\n')
        f.write('#pragma once\n\n#include "df/elementary.h"\n\nnamespace elementary_table {\n\n')
        f.write('struct Unary {\n  df::Real (*f)(df::Real, bool*);\n  const char* name;\n'
                '  const char* x;\n  const char* expected;\n};\n\n')
        f.write('inline const Unary kUnary[] = {\n')
        for name, (fn, args) in UNARY.items():
            for a in args + UNARY_WIDE[name]:
                f.write(f'    {{df::{name}, "{name}", "{a}", "{value(fn, a)}"}},\n')
        f.write('};\n\n')
        f.write('struct Binary {\n  df::Real (*f)(df::Real, df::Real, bool*);\n'
                '  const char* name;\n  const char* x;\n  const char* y;\n'
                '  const char* expected;\n};\n\n')
        f.write('inline const Binary kBinary[] = {\n')
        for name, (fn, args) in BINARY.items():
            for a, b in args + BINARY_WIDE[name]:
                f.write(f'    {{df::{name}, "{name}", "{a}", "{b}", "{value(fn, a, b)}"}},\n')
        f.write('};\n\n')
        f.write('struct IntegerPower {\n  const char* x;\n  int n;\n  const char* expected;\n};\n\n')
        f.write('inline const IntegerPower kPowN[] = {\n')
        for a, n in POWN:
            f.write(f'    {{"{a}", {n}, "{value(lambda x: mpmath.power(x, n), a)}"}},\n')
        f.write('};\n\n')
        f.write('struct RationalPower {\n  const char* x;\n  int p;\n  int q;\n'
                '  const char* expected;\n};\n\n')
        f.write('inline const RationalPower kPowF[] = {\n')
        for a, p, q in POWF:
            def root(x, p=p, q=q):
                r = mpmath.power(abs(x), mpmath.mpf(p) / q)
                return -r if x < 0 and p % 2 else r
            f.write(f'    {{"{a}", {p}, {q}, "{value(root, a)}"}},\n')
        f.write('};\n\n}  // namespace elementary_table\n')
    with open('../airy_table.h', 'w') as f:
        f.write('// Generated by gen/transcendental.py from mpmath; do not edit.\n')
        f.write('#pragma once\n\nnamespace airy_table {\n\n')
        f.write('struct Row {\n  const char* x;\n  const char* ai;\n  const char* bi;\n'
                '  const char* aiDiff;\n  const char* biDiff;\n};\n\n')
        f.write('inline constexpr Row kRows[] = {\n')
        for a in AIRY_ARGS:
            x = arg(a)
            vals = [dec34(AIRY[n](x)) for n in ('Ai', 'Bi', 'AiDiff', 'BiDiff')]
            f.write('    {"' + a + '", ' + ', '.join(f'"{v}"' for v in vals) + '},\n')
        f.write('};\n\n}  // namespace airy_table\n')


main()
