/*
 * Checks how document variable settings become engine settings. The first group turns keys into
 * engine names and arities, and back from names into expression nodes. The second group fills a
 * whole option set with items and compares the range, dimension and dependency presets that
 * loading gives. Both rest on the same key rules, so a key that fails to load in the first group
 * is the kind that the items and dependency lists of the second group drop.
 */
#include <gtest/gtest.h>

#include "ui/document/data_var.h"
#include "ui/document/var_dim.h"
#include "ui/expr/expr_text.h"

namespace {

using ui::VarKey;

ui::ExprP sym(const char* name) {
  return ui::Expr0(ui::ExprType::Symbol, name);
}

VarKey key(const char* text, int arity = 0) {
  return VarKey{ui::ParseExpr(text).value, arity};
}

TEST(VarKeyLoad, NamesAndArities) {
  // The arity is clamped to 0 through 4, so 7 loads as 4 and -1 as 0, while a subscripted name
  // loads with arity 0 even when 3 or 5 is given. The a_1,2 row is built by hand to make its
  // digits symbols, since a number as a subscript is rejected.
  const struct {
    VarKey key;
    const char* name;  // null: not a valid key
    int arity;
  } rows[] = {
      {key("a", 2), "a", 2},
      {key("a", 7), "a", 4},
      {key("a", -1), "a", 0},
      {key("(# a x :)", 3), "a_x", 0},
      {key("(# a (& x y) :)"), "a_x,y", 0},
      {VarKey{ui::Expr3(ui::ExprType::Scripts, sym("a"), ui::ExprN(ui::ExprType::List, sym("1"),
                                                                   sym("2")), nullptr), 5},
       "a_1,2", 0},
      // Reserved index letters and numbers are no name parts.
      {key("(# a n :)"), nullptr, 0},
      {key("(# a (& x 1) :)"), nullptr, 0},
      {key("(# a x 2)"), nullptr, 0},
      {key("(# (+ a b) x :)"), nullptr, 0},
      {key("?"), nullptr, 0},
      {VarKey{nullptr, 0}, nullptr, 0},
  };
  for (const auto& row : rows) {
    const std::optional<ng::SymbolKey> loaded = ui::LoadVarKey(row.key);
    const std::string text = ui::String(row.key.Name);
    if (!row.name) {
      EXPECT_FALSE(loaded) << text;
      EXPECT_EQ(ui::String(row.key), "[invalid]");
      continue;
    }
    ASSERT_TRUE(loaded) << text;
    EXPECT_EQ(loaded->Name, row.name) << text;
    EXPECT_EQ(loaded->Arity, row.arity) << text;
    EXPECT_EQ(ui::String(row.key), "[" + std::string(row.name) + ":" + std::to_string(row.arity) + "]");
  }
}

// The digits of a_1,2 must come back as symbols in a list, or the stored key would not load again.
TEST(VarKeyLoad, StoreBuildsTheNameNodeAgain) {
  EXPECT_EQ(ui::exprS(ui::StoreVarKey("a", 3).Name), "a");
  EXPECT_EQ(ui::StoreVarKey("a", 3).Arity, 3);
  EXPECT_EQ(ui::exprS(ui::StoreVarKey("v_y", 0).Name), "(# v y :)");
  const VarKey multi = ui::StoreVarKey("a_1,2", 0);
  EXPECT_EQ(ui::LoadVarKey(multi), (ng::SymbolKey{"a_1,2", 0}));
  const ui::ExprP& subscript = multi.Name->children[1];
  ASSERT_EQ(subscript->type, ui::ExprType::List);
  EXPECT_EQ(subscript->children[0]->type, ui::ExprType::Symbol);
  EXPECT_EQ(subscript->children[1]->content, "2");
}

// Every item carries a complex 2 by 2 matrix range beside its scalar range, so the loaded preset
// shows which of the two was chosen.
ui::VarOptItem item(const char* name, bool rangeDefault, const char* range, ng::Dimension d,
                    std::vector<VarKey> deps = {}) {
  ui::VarOptItem i;
  i.VarKey = key(name);
  i.Dimension = ui::StoreDimension(d);
  i.RangeDefault = rangeDefault;
  i.ScalarRange.V = range;
  i.MatrixRange = ui::MatrixRange{2, 2, {"complex"}};
  i.Dependencies = std::move(deps);
  return i;
}

TEST(VarOptLoad, PresetsOfTheItems) {
  const ng::Dimension length = ng::dim1(ng::kBaseLength, 1);
  const ng::Dimension time = ng::dim1(ng::kBaseTime, 1);
  ui::VarOpt o = ui::VarOpt_Default();
  o.Items = {
      item("(# v y :)", false, "real_plus", length, {key("t"), key("?"), key("(# a n :)")}),
      item("matrixM", false, "integer", ng::Dimension()),
      item("t", true, "integer", time, {key("?")}),
      item("?", false, "integer", time, {key("t")}),
  };
  // The name matrixM begins with the matrix prefix, so its matrix range is taken and "integer" is
  // ignored. The item t still gets a dimension although its range is the default. Its one
  // dependency is blank, so it has no dependency entry at all, not an empty one.
  const ng::SymbolConfig c = ui::Load(o);
  EXPECT_EQ(c.MatrixPrefix, "matrix");
  EXPECT_EQ(c.DefaultRange, ng::kRangeReal);
  EXPECT_EQ(c.DefaultMatrixRange, ng::Matrix(ng::kRangeReal, 3, 1));

  const ng::SymbolKey vy{"v_y", 0}, m{"matrixM", 0}, t{"t", 0};
  EXPECT_EQ(c.RangePreset, (std::map<ng::SymbolKey, ng::Range>{
                               {vy, ng::kRangePositiveReal},
                               {m, ng::Matrix(ng::kRangeComplex, 2, 2)}}))
      << "t uses the defaults; the blank key is skipped";
  EXPECT_EQ(c.DimensionPreset, (std::map<ng::SymbolKey, ng::Dimension>{
                                   {vy, length}, {m, ng::Dimension()}, {t, time}}));
  EXPECT_EQ(c.DependencyPreset, (ng::DependencyPresetMap{{vy, {t}}}));
  EXPECT_EQ(ui::LoadDepPreset(o), c.DependencyPreset);
}

TEST(VarOptLoad, ALaterItemWithTheSameEngineKeyWins) {
  ui::VarOpt o = ui::VarOpt_Default();
  o.Items = {item("a", false, "integer", ng::Dimension(), {key("b")}),
             item("a", false, "complex", ng::dim1(ng::kBaseMass, 1), {key("c")})};
  // Arity 9 is clamped to 4, so two keys that differ in the document meet in one engine key. The
  // later item replaces the dependencies too: the result is c alone, not b and c.
  o.Items[0].VarKey.Arity = 4;
  o.Items[1].VarKey.Arity = 9;
  const ng::SymbolConfig c = ui::Load(o);
  const ng::SymbolKey a{"a", 4};
  EXPECT_EQ(c.RangePreset.at(a), ng::kRangeComplex);
  EXPECT_EQ(c.DimensionPreset.at(a), ng::dim1(ng::kBaseMass, 1));
  EXPECT_EQ(c.DependencyPreset.at(a), (std::vector<ng::SymbolKey>{{"c", 0}}));
}

}  // namespace
