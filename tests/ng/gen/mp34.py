# The 34-digit decimal text of an mpmath value, as the test tables embed it.
from mpmath import nstr


def text(v):
    if v == 0:
        return "0"
    return nstr(v, 34, min_fixed=-1, max_fixed=-1, strip_zeros=False).replace("e", "E")
