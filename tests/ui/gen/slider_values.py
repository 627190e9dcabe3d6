#!/usr/bin/env python3
"""Writes tests/ui/quantity/slider_table.h: the significand text of each of
the quantity popup's slider positions 0..999 (0.01 + n * 0.01, computed in
exact decimal and written in the program's number text: positional, at least
one fraction digit, no trailing zeros beyond it)."""
from decimal import Decimal, getcontext
import pathlib

getcontext().prec = 50


def text(v: Decimal) -> str:
    s = format(v.normalize(), "f")
    if "." not in s:
        s += ".0"
    return s


rows = []
for n in range(1000):
    v = Decimal("0.01") + n * (Decimal("10.00") - Decimal("0.01")) / 999
    rows.append(f'"{text(v)}",')

out = pathlib.Path(__file__).resolve().parent.parent / "quantity" / "slider_table.h"
lines = ["#pragma once", "// Made by tests/ui/gen/slider_values.py: the significand of each slider",
         "// position, in exact decimal.", "", "inline constexpr const char* kSliderSignificands[1000] = {"]
for i in range(0, 1000, 10):
    lines.append("    " + " ".join(rows[i:i + 10]))
lines.append("};")
out.write_text("\n".join(lines) + "\n")
