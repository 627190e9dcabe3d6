#pragma once
// How variable keys and their ranges are shown where the variable options
// name them (their item windows and rows, the dependency lists, the dimension
// quick fix of a failure message): the name with one "?" per numeric
// subscript, the range as the engine describes it, and their spoken texts.
// Pure functions: the evaluation worker builds them into messages.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/document/data_var.h"
#include "ui/document/var_range.h"
#include "ui/typeset/typesetting1.h"

namespace ui {

// The typeset name; with an arity, a subscript of that many "?" separated by
// commas. The arity is taken as the engine takes it, 0 to 4, so a
// hand-edited document cannot make a huge node.
NodeP varKeyN(const VarKey& key);
// "変数名:<name>,数字の添字:<arity>個" for a key the engine can read, else "".
std::string varKeyAltText(const VarKey& key);

// The keys separated by commas; no key gives a grid without cells.
NodeP depsN(const std::vector<VarKey>& keys);

// The engine's description of the range, in the message font.
NodeP scalarRangeN(const ScalarRange& range);
NodeP matrixRangeN(std::int32_t rows, std::int32_t columns, const MatrixElementRange& element);
// Nothing for the default ranges; else the matrix range of a matrix key and
// the scalar range of any other.
NodeP rangeN(const VarKey& key, bool rangeDefault, const ScalarRange& scalar, std::int32_t rows,
             std::int32_t columns, const MatrixElementRange& element);
// "既定値" for the default ranges; else the text rangeN shows.
std::string rangeAltText(const VarKey& key, bool rangeDefault, const ScalarRange& scalar,
                         std::int32_t rows, std::int32_t columns,
                         const MatrixElementRange& element);

}  // namespace ui
