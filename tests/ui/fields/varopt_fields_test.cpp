/*
 * Checks that the functions from ui::TypesetVarOptFields set up a name field and a dimension field
 * on given widgets, each returning a state that starts with the value passed in.
 */
#include "ui/fields/varopt_fields.h"

#include <gtest/gtest.h>

#include "ui/expr/expr_text.h"
#include "ui/fields/field_fixture.h"

namespace {

class VarOptTypesetFields : public fieldtest::FieldTest {};

TEST_F(VarOptTypesetFields, TheNameAndDimensionFieldsOverPlainWidgets) {
  const ui::VarOptFields fields = ui::TypesetVarOptFields();
  const qt::State<ui::ExprP> name = fields.Name(field, ui::ParseExpr("x").value, style, pkg);
  EXPECT_EQ(ui::exprS(name.Val()), "x");
  EXPECT_EQ(field.getPropString("accessibleName"), "欄 変数エディター");

  // A second widget, since each field sets the accessible name of the widget it is given.
  const qt::Widget other = Make("QWidget", top);
  const ng::Dimension velocity = ng::dim2(ng::kBaseLength, 1, ng::kBaseTime, -1);
  const qt::State<ng::Dimension> dim = fields.Dimension(other, velocity, style, pkg);
  EXPECT_EQ(dim.Val(), velocity);
  EXPECT_EQ(other.getPropString("accessibleName"), "次元切り替えボタン");
  EXPECT_EQ(other.getPropInt("minimumWidth"), 150);
}

}  // namespace
