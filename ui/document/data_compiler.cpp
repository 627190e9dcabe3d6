/*
 * Assembles the compiler's configuration from a document's stored settings, with the constants
 * looked up by name and gathered as a set of keys.
 */
#include "ui/document/data_compiler.h"

#include <string>

#include "ui/compile/constants.h"

namespace ui {

std::array<ExprP, 3> DefaultVexilXYZ() {
  return {Expr0(ExprType::Symbol, "x"), Expr0(ExprType::Symbol, "y"),
          Expr0(ExprType::Symbol, "z")};
}

CompilerConfig LoadCompilerConfig(const Mode& mode, const ImagUnit& imagUnit,
                                  const std::vector<Constant>& constants) {
  std::vector<std::string> names;
  names.reserve(constants.size());
  // The lookup takes plain strings, so the texts are first copied out of their stored wrappers.
  for (const Constant& c : constants) names.push_back(c.V);
  CompilerConfig config;
  config.NumericOnly = mode.V == "numeric";
  config.ImagUnit = Load(imagUnit);
  config.VexilXYZ = DefaultVexilXYZ();
  config.Constants = LoadConstants(names);
  return config;
}

}  // namespace ui
