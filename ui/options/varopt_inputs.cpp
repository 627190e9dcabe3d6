/*
 * Builds the States behind the inputs of the variable windows. Each function binds form widgets to
 * an initial value, and where several widgets make up one value, a derived State joins them so
 * that callers watch a single result. In the key input the entered name also decides whether the
 * arity box counts.
 */
#include "ui/options/varopt_inputs.h"

#include <functional>

#include "qt/control_bindings.h"
#include "qt/derived_state.h"

namespace ui {

bool takesArity(const ExprP& name) {
  // A null name is treated like a blank one, and testing it first keeps the type reads from
  // dereferencing null.
  return !name || name->type == ExprType::Blank || name->type == ExprType::Symbol;
}

qt::State<VarKey> SetupVarKeyInput(qt::Widget nameWidget, qt::SpinBox arity, qt::Label arityLabel,
                                   const VarKey& initial, const qt::State<Style>& style,
                                   const VarOptFields& fields, const qt::Pkg& pkg) {
  const qt::State<ExprP> name = fields.Name(nameWidget, initial.Name, style, pkg);
  name.Watch(pkg, [name, arity, arityLabel] {
    const bool on = takesArity(name.Val());
    arity.SetEnabled(on);
    arityLabel.SetEnabled(on);
  });
  const qt::State<std::int32_t> count = qt::BindSpinBox<std::int32_t>(arity, initial.Arity, pkg);
  return qt::UseState2(name, count, {}, pkg, [name, count] {
    const ExprP n = name.Val();
    // With 2 in the box, a plain symbol gives arity 2 and a name of another type gives 0. The box
    // is not reset, so 2 counts again once the name is a symbol.
    return VarKey{n, takesArity(n) ? count.Val() : 0};
  });
}

qt::State<ScalarRange> SetupScalarRangeSelect(qt::ComboBox box, const ScalarRange& initial,
                                              const qt::Pkg& pkg) {
  return qt::BindComboBox<ScalarRange>(box, pkg, initial,
                                       {{"複素数", {"complex"}},
                                        {"実数", {"real"}},
                                        {"実数（＋）", {"real_plus"}},
                                        {"整数", {"integer"}},
                                        {"整数（＋）", {"integer_plus"}}});
}

qt::State<MatrixRange> SetupMatrixRangeInput(qt::SpinBox rows, qt::SpinBox columns,
                                             qt::ComboBox element, const MatrixRange& initial,
                                             const qt::Pkg& pkg) {
  const auto r = qt::BindSpinBox<std::int32_t>(rows, initial.Row, pkg);
  const auto c = qt::BindSpinBox<std::int32_t>(columns, initial.Column, pkg);
  const auto e = qt::BindComboBox<MatrixElementRange>(
      element, pkg, initial.Element, {{"複素数", {"complex"}}, {"実数", {"real"}}});
  // A size of 1 × 1 passes through here unchanged; rejecting it is left to the validity tests.
  return qt::UseState3(r, c, e, {}, pkg, [r, c, e] {
    return MatrixRange{r.Val(), c.Val(), e.Val()};
  });
}

}  // namespace ui
