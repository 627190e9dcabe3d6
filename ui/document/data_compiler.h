#pragma once
// The compiler's configuration from a document: the calculation mode, the
// imaginary-unit letter and the enabled physical constants.

#include <array>
#include <vector>

#include "ui/compile/compiler_config.h"
#include "ui/document/data.h"

namespace ui {

// New plain symbols x, y and z: the coordinates of the del operators.
std::array<ExprP, 3> DefaultVexilXYZ();

// Numeric only exactly for "numeric" (any other mode is hybrid, silently);
// unknown imaginary-unit texts and constant names are reported, each time.
CompilerConfig LoadCompilerConfig(const Mode& mode, const ImagUnit& imagUnit,
                                  const std::vector<Constant>& constants);

}  // namespace ui
