#!/usr/bin/env python3
"""Writes the document files of tests/ui/document/files/ in the layout every
document is written in: Python's json.dumps with a tab per level and UTF-8
text, no line end after the closing brace.

  new_document.vexil   a new document holding one blank line
  rich_document.vexil  every record with non-zero members

Run from the repository root: python3 tests/ui/gen/document_files.py
"""
import json

NEW = {
    "version": 10010,
    "mode": "hybrid",
    "imag_unit": "small_i",
    "var_opt": {"defaults": {"range_scalar": "real",
                             "range_matrix": {"row": 3, "column": 1, "element": "real"}}},
    "adv_opt": {"expand_policy": "auto_expand",
                "denominator_policy": "common_base_gcd_dispatch",
                "chain_rule_on_fallback_deps": True,
                "diff_into_integral": True},
    "constants": ["elementary_charge"],
    "round_num_digits": 8,
    "lines": [{"expr": "?"}],
}

RICH = {
    "version": 10010,
    "mode": "numeric",
    "imag_unit": "large_j",
    "var_opt": {
        "items": [
            {"var_key": {"name": "(# v y :)"},
             "dim": "$1.0$kg,1,1",
             "range_scalar": "real_plus",
             "range_matrix": {"row": 1, "column": 1, "element": "real"}},
            {"var_key": {"name": "a", "arity": 2},
             "dim": "$1.0$m,1,1",
             "range_scalar": "integer_plus",
             "range_matrix": {"row": 2, "column": 3, "element": "complex"},
             "deps": [{"name": "t"}, {"name": "(# x (& p q) :)"}]},
            {"var_key": {"name": "matrixA"},
             "dim": "$1.0$m,1,1$s,-1,1",
             "range_default": True,
             "range_matrix": {"row": 4, "column": 4, "element": "complex"}},
        ],
        "defaults": {"range_scalar": "complex",
                     "range_matrix": {"row": 2, "column": 1, "element": "complex"}},
    },
    "adv_opt": {
        "prefer_sin_squared": True,
        "expand_policy": "always_expand",
        "denominator_policy": "common_base_dispatch",
        "chain_rule_on_fallback_deps": True,
        "numeric_integral_enabled": True,
        "diff_into_integral": True,
        "calculus_on_unknown_power": True,
        "casual_subst": True,
        "always_merge_power": True,
        "cancel_arc_trig": True,
    },
    "constants": ["speed_of_light", "planck_constant", "molar_gas_volume_stp"],
    "round_num_digits": 12,
    "lines": [
        {"expr": "(= (# v y :) (/ x t))"},
        {"expr": "$9.81$m,1,1$s,-2,1", "unit": "$1.0$km,1,1$h,-2,1"},
        {"expr": "(+ (# x : 2) 1)"},
    ],
    "approx_list": [
        {"var": "x", "input": "(sin : x)", "cond": "large", "order": 5, "pole": True},
    ],
    "graph_list": [
        {"items": [
            {"fn": "(sin : x)", "line_style": "dashed_list", "color": "2354,422,910,17",
             "hidden": True, "desc": "正弦波 \U0001F30A \"quoted\"\ttab"},
            {"fn": "(cos : x)", "line_style": "dotted_line", "color": "120,1000,500,0",
             "desc": "余弦"},
        ],
         "var": "x",
         "var_offset": "-125E+1",
         "fn_offset": "+25E-1",
         "var_scale": -3,
         "fn_scale": 7,
         "var_dim": "$1.0$m,1,1",
         "fn_dim": "$1.0$s,1,1",
         "var_unit": "$1.0$km,1,1",
         "fn_unit": "$1.0$ms,1,1",
         "config": {"line_width": 3, "bg_color": "0,0,1000,0", "show_axis": True,
                    "show_grid": True}},
    ],
}

for name, doc in (("new_document", NEW), ("rich_document", RICH)):
    with open("tests/ui/document/files/%s.vexil" % name, "w", encoding="utf-8",
              newline="") as out:
        out.write(json.dumps(doc, indent="\t", ensure_ascii=False))
