#!/usr/bin/python3
"""Outside truths of the typesetter's palettes, printed as C++ table rows for
tests/ui/typeset/palette_test.cpp:

- the default colours: each key's HSLuv value converted by python3-hsluv
  (channels clamped to 0..1, times 255, halves rounded away from zero);
- advances and left bearings, at 1000 units per em, of the glyphs the
  metrics test measures, read from the source fonts of the Debian packages
  fonts-katex and fonts-cmu with python3-fonttools.

Run with Debian's python3: tests/ui/gen/palette_truths.py
"""

import decimal

import hsluv
from fontTools.pens.boundsPen import BoundsPen
from fontTools.ttLib import TTFont

COLORS = [  # key, hue (tenths of a degree), saturation, lightness (per mille)
    (1, 0, 0, 997), (2, 0, 0, 345), (3, 122, 518, 518), (4, 0, 0, 361), (5, 0, 0, 212),
    (6, 2659, 711, 424), (7, 0, 0, 361), (8, 0, 0, 212), (9, 635, 950, 575),
    (10, 950, 850, 361), (11, 950, 850, 212), (12, 0, 0, 583), (13, 0, 0, 336),
    (14, 0, 0, 583), (15, 122, 767, 462), (16, 122, 767, 462), (17, 0, 0, 997),
    (18, 0, 0, 842), (19, 122, 767, 462), (20, 194, 854, 565), (21, 0, 0, 137),
    (22, 0, 0, 137), (23, 0, 0, 681), (24, 51, 834, 517), (25, 2697, 886, 381),
    (26, 543, 616, 953), (27, 2659, 898, 821), (28, 796, 984, 882), (29, 122, 935, 586),
    (30, 122, 767, 462), (31, 0, 0, 885), (32, 0, 0, 840), (33, 2354, 422, 910),
    (34, 2560, 870, 500),
]


def channel(x):
    x = min(max(x, 0.0), 1.0) * 255
    return int(decimal.Decimal(repr(x)).quantize(decimal.Decimal(1), decimal.ROUND_HALF_UP))


print('// key, 0xRRGGBB')
for key, h, s, l in COLORS:
    r, g, b = (channel(c) for c in hsluv.hsluv_to_rgb([h / 10, s / 10, l / 10]))
    print(f'    {{{key}, 0x{r:02x}{g:02x}{b:02x}}},')

GLYPHS = [
    ('symbolic-italic', '/usr/share/fonts/truetype/katex/KaTeX_Math-Italic.ttf', 'x'),
    ('symbolic', '/usr/share/fonts/truetype/katex/KaTeX_Main-Regular.ttf', '1'),
    ('numeric', '/usr/share/fonts/truetype/cmu/cmunorm.ttf', 'm'),
]
print('// font, character, advance, left bearing (units of 1/1000 em)')
for font, path, char in GLYPHS:
    f = TTFont(path)
    glyphs = f.getGlyphSet()
    name = f.getBestCmap()[ord(char)]
    pen = BoundsPen(glyphs)
    glyphs[name].draw(pen)
    print(f'    {{"{font}", "{char}", {glyphs[name].width}, {pen.bounds[0]:g}}},')
