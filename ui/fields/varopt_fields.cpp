/*
 * Supplies two factories, one for a name field and one for a dimension field, that hand the
 * widget, initial value, style and scope on to the set-up functions. They capture nothing, so they
 * can be called at any time.
 */
#include "ui/fields/varopt_fields.h"

#include "ui/fields/dim_field.h"
#include "ui/fields/var_field.h"

namespace ui {

namespace {

// Variable names: numeric subscripts are counted by the arity box.
constexpr InputMethod kVarNameMethod = 2;

}  // namespace

VarOptFields TypesetVarOptFields() {
  return {[](qt::Widget widget, const ExprP& initial, const qt::State<Style>& style,
             const qt::Pkg& pkg) { return SetupVarField(widget, pkg, kVarNameMethod, initial, style); },
          [](qt::Widget widget, const ng::Dimension& initial, const qt::State<Style>& style,
             const qt::Pkg& pkg) {
            return SetupDimField(widget, pkg, DimField{initial, kDimPopupBelow, style});
          }};
}

}  // namespace ui
