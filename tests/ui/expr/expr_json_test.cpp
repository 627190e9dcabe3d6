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
  // It reads back as it is written, so a copy keeps it.
  EXPECT_EQ(ui::String(ui::ParseExpr(ui::String(first)).value), ui::String(first));
  // A builtin's name cannot name a function of its own: a blank then.
  EXPECT_EQ(ui::UnreadableExpr("sin")->type, ExprType::Blank);
  EXPECT_EQ(context.replacedFields, (std::vector<std::string>{"frob", "zeta"}));

  // Without a context the field still reads.
  ExprP third;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ui::UnmarshalJSONFrom(nlohmann::json("(frob)"), &third, nullptr), nullptr);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(third->content, "frob");
}

TEST(ExprJson, AnAbsentTreeReadsAsABlank) {
  ExprP target;
  EXPECT_EQ(ui::UnmarshalJSONFrom(nlohmann::json(" : "), &target, nullptr), nullptr);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->type, ExprType::Blank);
}

}  // namespace
