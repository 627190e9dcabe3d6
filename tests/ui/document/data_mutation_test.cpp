// Damaged documents: every mutation of a rich document either opens, and
// then everything the program derives from it works and saves again, or is
// refused with a message. Nothing may stop the program.

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "ui/document/data_compiler.h"
#include "ui/document/data_json.h"
#include "ui/document/data_lines.h"
#include "ui/document/unitfield.h"
#include "ui/document/var_dim.h"
#include "ui/expr/expr_text.h"

namespace {

std::string richDocument() {
  std::ifstream in(std::string(UI_TEST_FILES) + "/rich_document.vexil", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string mutate(std::string text, std::mt19937& rng) {
  static const char* const kPieces[] = {
      "{", "}", "[", "]", "\"", ",", ":", "null", "true", "0", "-1", "8.5", "1e400", "\\u0000",
      "\xff", "\xe6\xad", "(", ")", "(sheet a b)", "$", "$1.0$m,2147483647,1", "'inf", "?",
      "\"x\": 1,", "\"lines\": [],", "99999999999", "(# a (& b c) :)", "matrixQ"};
  const int edits = 1 + static_cast<int>(rng() % 3);
  for (int i = 0; i < edits && !text.empty(); ++i) {
    const std::size_t at = rng() % text.size();
    switch (rng() % 5) {
      case 0:  // a byte changed
        text[at] = static_cast<char>(rng() % 256);
        break;
      case 1:  // a run deleted
        text.erase(at, 1 + rng() % 16);
        break;
      case 2:  // a piece inserted
        text.insert(at, kPieces[rng() % std::size(kPieces)]);
        break;
      case 3: {  // a run repeated elsewhere
        const std::string run = text.substr(at, 1 + rng() % 40);
        text.insert(rng() % text.size(), run);
        break;
      }
      default:  // a digit changed into another
        for (std::size_t j = at; j < text.size(); ++j) {
          if (text[j] >= '0' && text[j] <= '9') {
            text[j] = static_cast<char>('0' + rng() % 10);
            break;
          }
        }
    }
  }
  return text;
}

// Everything the document context builds from an opened document.
void useDocument(const ui::Data& d) {
  auto [root, dataMap] = ui::LoadLines(d.Lines);
  ASSERT_NE(root, nullptr);
  ui::Data saved = d;
  saved.Lines = ui::StoreLines(root, dataMap);
  ui::Load(d.VarOpt);
  ui::Load(d.AdvOpt);
  ui::LoadCompilerConfig(d.Mode, d.ImagUnit, d.Constants);
  ui::LoadRoundNumDigits(d.RoundNumDigits);
  for (const ui::VarOptItem& item : d.VarOpt.Items) {
    ui::String(item.VarKey);
    ui::IsMatrix(item.VarKey);
    ui::VarOptItem_CompareByKey(item, d.VarOpt.Items.front());
  }
  for (const ui::Approx& a : d.ApproxList) {
    ASSERT_TRUE(a.Variable && a.Input);
    ui::Load(a.Cond);
  }
  for (const ui::Graph& g : d.GraphList) {
    ASSERT_NE(g.Variable, nullptr);
    ui::Effective(g.VariableOffset, ui::GraphUnitPerPixel(g.VariableScale));
    ui::Effective(g.FunctionOffset, ui::GraphUnitPerPixel(g.FunctionScale));
    ui::dimensionExpr(ui::LoadDimension(g.VariableDimension));
    ui::LoadDimension(g.FunctionDimension);
    ui::LoadUnit(g.VariableUnit);
    ui::LoadUnit(g.FunctionUnit);
    for (const ui::GraphItem& item : g.Items) {
      ASSERT_NE(item.Function, nullptr);
      ui::StrokeStyle(item.LineStyle);
    }
  }
  const util::Result<std::string> written = ui::EncodeData(saved);
  ASSERT_EQ(written.err, nullptr) << written.err->Error();
  const util::Result<ui::Data> again = ui::DecodeData(written.value, nullptr);
  ASSERT_EQ(again.err, nullptr) << again.err->Error() << "\n" << written.value;
}

TEST(DocumentMutation, DamagedDocumentsOpenOrAreRefusedWithAMessage) {
  const std::string rich = richDocument();
  ASSERT_FALSE(rich.empty());
  std::mt19937 rng(20240917);
  int opened = 0;
  ::testing::internal::CaptureStderr();  // diagnostics of unknown stored texts
  for (int i = 0; i < 20000; ++i) {
    const std::string text = mutate(rich, rng);
    const util::Result<ui::Data> r = ui::DecodeData(text, nullptr);
    if (r.err) {
      ASSERT_FALSE(r.err->Error().empty()) << text;
      continue;
    }
    ++opened;
    useDocument(r.value);
    if (HasFatalFailure()) break;
  }
  ::testing::internal::GetCapturedStderr();
  // Both outcomes occur, so the mutations reach the readers of the values.
  EXPECT_GT(opened, 1000);
  EXPECT_LT(opened, 19000);
}

}  // namespace
