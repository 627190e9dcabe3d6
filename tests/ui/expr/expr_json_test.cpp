#include "ui/expr/expr_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ui/expr/expr_text.h"

namespace {

using ui::ExprP;
using ui::ExprType;

TEST(ExprJson, FieldsRoundTripAsTextForm) {
  for (const char* text :
       {"(+ (# x : 2) 1)", "$9.81$m,1,1$s,-2,1", "(sheet a (fn!f : : x))", "?"}) {
    const ExprP e = ui::ParseExpr(text).value;
    nlohmann::json j;
    ui::MarshalJSONTo(e, j);
    ASSERT_TRUE(j.is_string());
    EXPECT_EQ(j.get<std::string>(), text);

    const ExprP before = ui::ExprBlank();
    ExprP read = before;
    ui::ExprReadContext context;
    EXPECT_EQ(ui::UnmarshalJSONFrom(nlohmann::json::parse(j.dump()), &read, &context), nullptr);
    EXPECT_NE(read, before);
    EXPECT_EQ(ui::exprS(read), text);
    EXPECT_TRUE(context.replacedFields.empty());
  }
}

TEST(ExprJson, FailuresLeaveTheTargetAlone) {
  const ExprP before = ui::ExprBlank();
  ExprP target = before;
  util::Err err = ui::UnmarshalJSONFrom(nlohmann::json(12), &target, nullptr);
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(err->Error(), "expect string");

  err = ui::UnmarshalJSONFrom(nlohmann::json("(+ a)"), &target, nullptr);
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(err->Error(),
            "error at position [0]: operator '+' requires at least 2 arguments but got 1");
  EXPECT_EQ(target, before);
}

TEST(ExprJson, UnknownOperatorsReadAsTheirWordOverABlankWithAWarningAndAreRecorded) {
  ui::ExprReadContext context;
  ExprP first, second;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ui::UnmarshalJSONFrom(nlohmann::json("(frob a)"), &first, &context), nullptr);
  EXPECT_EQ(ui::UnmarshalJSONFrom(nlohmann::json("(+ a (zeta b c))"), &second, &context), nullptr);
  const std::string warnings = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(warnings, "warning: unknown operator: 'frob'\nwarning: unknown operator: 'zeta'\n");
  ASSERT_NE(first, nullptr);
  // The whole field is replaced, not only the unknown part.
  EXPECT_EQ(first->type, ExprType::Function);
  EXPECT_EQ(first->content, "frob");
  ASSERT_EQ(first->children.size(), 3u);
  EXPECT_EQ(first->children[2]->type, ExprType::Blank);
  EXPECT_EQ(second->type, ExprType::Function);
  EXPECT_EQ(second->content, "zeta");
  // It writes back the stored text byte for byte, however it is shown.
  nlohmann::json written;
  ui::MarshalJSONTo(second, written);
  EXPECT_EQ(written, "(+ a (zeta b c))");
  EXPECT_EQ(ui::String(first), "(frob a)");
  // A builtin's name cannot name a function of its own: a blank then, still
  // holding the text.
  const ExprP builtin = ui::UnreadableExpr("sin", " (sin)\n");
  EXPECT_EQ(builtin->type, ExprType::Blank);
  EXPECT_EQ(ui::String(builtin), " (sin)\n");
  EXPECT_EQ(context.replacedFields, (std::vector<std::string>{"frob", "zeta"}));

  // Without a context the field still reads.
  ExprP third;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ui::UnmarshalJSONFrom(nlohmann::json("(frob)"), &third, nullptr), nullptr);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(third->content, "frob");
}

// What the editor does with the stand-in: a deep copy (the input popup's
// "@") keeps the text, also below other nodes; an edit of the node itself
// builds a node of its own form.
TEST(ExprJson, AnUnreadableFieldIsCopiedWithItsTextAndReplacedByAnEdit) {
  std::string word;
  const ExprP unreadable = ui::ReadStoredExpr("(frob a (+ b))", &word).value;
  EXPECT_EQ(word, "frob");
  const ExprP wrapped = ui::Expr1(ExprType::Negation, unreadable);
  const ExprP clone = ui::CloneExpr(wrapped);
  EXPECT_NE(clone->children[0], unreadable);
  EXPECT_EQ(ui::exprS(clone), "(- (frob a (+ b)))");
  EXPECT_EQ(ui::exprS(ui::CloneExpr(ui::ParseExpr("(- x)").value)), "(- x)");

  std::vector<ExprP> children = unreadable->children;
  children.back() = ui::Expr0(ExprType::Symbol, "y");
  const ExprP edited =
      ui::makeExpr(unreadable->type, unreadable->content, unreadable->rowSize, children);
  EXPECT_EQ(ui::exprS(edited), "(fn!frob : : y)");

  // Readable text and other failures are as the text form has them.
  EXPECT_EQ(ui::exprS(ui::ReadStoredExpr(" (+ a b) ", &word).value), "(+ a b)");
  EXPECT_NE(ui::ReadStoredExpr("(+ a", &word).err, nullptr);
}

TEST(ExprJson, AnAbsentTreeReadsAsABlank) {
  ExprP target;
  EXPECT_EQ(ui::UnmarshalJSONFrom(nlohmann::json(" : "), &target, nullptr), nullptr);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->type, ExprType::Blank);
}

}  // namespace
