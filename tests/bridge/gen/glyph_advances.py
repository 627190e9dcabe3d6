#!/usr/bin/env python3
"""Prints the table of glyph_runs_test.cpp (run once, with Debian's
python3-fonttools): for each character of "abc" in
DejaVu Sans, its glyph index and its advance at 20 px (hmtx advance width
x 20 / unitsPerEm), from the font file itself."""
from fontTools.ttLib import TTFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
PIXELS = 20

font = TTFont(FONT)
units = font["head"].unitsPerEm
cmap = font.getBestCmap()
order = font.getGlyphOrder()
for ch in "abc":
    name = cmap[ord(ch)]
    advance = font["hmtx"][name][0]
    print(f"    {{'{ch}', {order.index(name)}u, {advance * PIXELS / units!r}}},"
          f"  // {name}: {advance} of {units}")
