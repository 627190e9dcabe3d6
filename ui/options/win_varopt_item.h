#pragma once
// How a variable key is shown where the variable options name one (their
// item windows, the dependency lists, the dimension quick fix of a failure
// message): the name with one "?" per numeric subscript, and its spoken text.
// Pure functions: the evaluation worker builds them into messages.

#include <string>

#include "ui/document/data_var.h"
#include "ui/typeset/typesetting1.h"

namespace ui {

// The typeset name; with an arity, a subscript of that many "?" separated by
// commas. The arity is taken as the engine takes it, 0 to 4, so a
// hand-edited document cannot make a huge node.
NodeP varKeyN(const VarKey& key);
// "変数名:<name>,数字の添字:<arity>個" for a key the engine can read, else "".
std::string varKeyAltText(const VarKey& key);

}  // namespace ui
