#!/usr/bin/python3
"""A second opinion on limits_sympy.py: every limit and series row computed
by Maxima in one batch and compared with the committed tables (SymPy's
values). Prints the rows that differ. Run from tests/ng/gen; needs maxima.
"""
import re
import subprocess
import sys

import sympy

import limits_sympy as g

def mx(text):
    toks = g.tokens(text); pos = [0]
    def form():
        tok = toks[pos[0]]; pos[0] += 1
        if tok != "(":
            return {"e": "%e", "pi": "%pi"}.get(tok, tok)
        head = toks[pos[0]]; pos[0] += 1
        args = []
        while toks[pos[0]] != ")":
            args.append(form())
        pos[0] += 1
        if head == "Add": return "(" + "+".join(args) + ")"
        if head == "Mul": return "(" + "*".join(args) + ")"
        if head == "Pow": return "((%s)^(%s))" % tuple(args)
        if head == "Div": return "((%s)/(%s))" % tuple(args)
        if head == "Log": return "(log(%s)/log(%s))" % (args[1], args[0])
        f = {"Sin": "sin", "Cos": "cos", "Tan": "tan", "Asin": "asin", "Acos": "acos", "Atan": "atan",
             "Ai": "airy_ai", "Bi": "airy_bi", "AiDiff": "airy_dai", "BiDiff": "airy_dbi"}[head]
        return "%s(%s)" % (f, args[0])
    return form()


def run_maxima(lines):
    with open("/tmp/limits_maxima.mac", "w") as f:
        f.write("\n".join(lines) + "\n")
    return subprocess.run(["maxima", "--very-quiet", "-b", "/tmp/limits_maxima.mac"],
                          capture_output=True, text=True, timeout=600).stdout


def limits():
    lines = ["display2d:false$", "assume(a>0)$"]
    for var, point, d, body in g.LIMITS:
        e = mx(body)
        if point == "inf":
            p = {1: "inf", -1: "minf", 0: "infinity"}[d]
            lines.append("print(\"ROW\", limit(%s, %s, %s))$" % (e, var, p))
        else:
            side = {1: ", plus", -1: ", minus", 0: ""}[d]
            lines.append("print(\"ROW\", limit(%s, %s, %s%s))$" % (e, var, mx(point), side))
    out = run_maxima(lines)
    rows = [l.split("ROW", 1)[1].strip() for l in out.splitlines() if l.startswith("ROW")]
    print(len(rows), len(g.LIMITS))
    table = {}
    src = open("../limit_truth_table.h").read()
    for m in re.finditer(r'\{"(\w+)", "([^"]+)", (-?\d), "([^"]+)", "([^"]+)", (nullptr|"[^"]*")\}', src):
        table[(m.group(1), m.group(2), int(m.group(3)), m.group(4))] = m.group(5)
    for (row, r) in zip(g.LIMITS, rows):
        exp = table.get(row)
        word = {"inf": "+inf", "minf": "-inf", "infinity": "inf", "ind": "bounded", "und": "none"}.get(r)
        if word is None:
            try:
                v = sympy.sympify(r.replace("%pi", "pi").replace("%e", "E").replace("^", "**"), locals=g.SYMBOLS)
                ok = exp not in ("+inf", "-inf", "inf", "bounded", "none") and abs(complex(sympy.N(v - g.parse(exp)))) < 1e-12
            except Exception as ex:
                ok = False
        else:
            ok = word == exp
        if not ok:
            print("DIFF", row, "sympy:", exp, "maxima:", r)


def series():
    lines = ["display2d:false$", "assume(t>0)$"]
    for body, n, about in g.SERIES:
        e = mx(body)
        if about == "inf":
            e = "subst(1/t, x, %s)" % e
            v = "t"
        else:
            v = "x"
        lines.append("block([s:taylor(%s, %s, 0, %d)], print(\"ROW\", makelist(ratcoef(expand(ratdisrep(s)*%s^20), %s, k+20), k, -12, %d)))$" % (e, v, n, v, v, n))
    out = run_maxima(lines)
    rows = [l.split("ROW", 1)[1].strip() for l in out.splitlines() if l.startswith("ROW")]
    print(len(rows), len(g.SERIES))
    for (body, n, about), r in zip(g.SERIES, rows):
        start, coeffs = g.sympy_series(body, n, about)
        got = [sympy.sympify(c.replace("%pi", "pi").replace("%e", "E").replace("^", "**"), locals=g.SYMBOLS) for c in r.strip("[]").split(",")]
        exp = {}
        for j, c in enumerate(coeffs):
            exp[start + j] = g.parse(c)
        bad = []
        for k, c in zip(range(-12, n + 1), got):
            want = exp.get(k, 0)
            if sympy.simplify(c - want) != 0:
                bad.append((k, c, want))
        if bad:
            print("DIFF", body, n, about, bad[:3])


if __name__ == "__main__":
    limits()
    series()
