/*
 * Checks reading and writing of the document format. Text goes through DecodeData into ui::Data
 * and back through EncodeData, and the tests compare either the bytes, the decoded fields or the
 * exact error message. Refused input yields an error that starts with the path of the faulty
 * member where there is one. Expressions with unknown operators are not refused: they are shown by
 * a substitute, listed in an ExprReadContext if one is passed, and written back as their original
 * text.
 */
#include "ui/document/data_json.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "df/text.h"
#include "ui/expr/expr_json.h"
#include "ui/document/data_lines.h"
#include "ui/document/strict_json.h"
#include "ui/expr/expr_text.h"

namespace {

using ui::Data;
using ui::ExprType;
using ojson = nlohmann::ordered_json;

// Opens in binary mode so that no platform translates line ends, which would spoil the byte
// comparisons. If the file cannot be opened, the expectation fails but the test goes on with an
// empty string.
std::string readTestFile(const std::string& name) {
  std::ifstream in(std::string(UI_TEST_FILES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// For input that must be accepted. The streamed message is evaluated only when the expectation
// fails, so r.err->Error() is not reached while err is null. A failure does not end the test; the
// caller still receives the value held by the result.
Data decode(std::string_view text, ui::ExprReadContext* context = nullptr) {
  util::Result<Data> r = ui::DecodeData(text, context);
  EXPECT_EQ(r.err, nullptr) << text << ": " << r.err->Error();
  return std::move(r.value);
}

std::string encode(const Data& d) {
  util::Result<std::string> r = ui::EncodeData(d);
  EXPECT_EQ(r.err, nullptr) << r.err->Error();
  return r.value;
}

TEST(DocumentFile, NewDocumentWritesTheGoldenFile) {
  Data d = ui::BlankData();
  // Passing a blank root through StoreLines gives the document one blank line without a unit,
  // which is the form that gets saved.
  d.Lines = ui::StoreLines(ui::ExprBlank(), ui::EmptyDataMap());
  EXPECT_EQ(encode(d), readTestFile("new_document.vexil"));
}

TEST(DocumentFile, RichDocumentReadsAndWritesBackByteForByte) {
  const std::string file = readTestFile("rich_document.vexil");
  const Data d = decode(file);
  // Byte equality alone would also hold if reader and writer confused two members in the same way,
  // so the fields are checked one by one afterwards.
  EXPECT_EQ(encode(d), file);

  EXPECT_EQ(d.Version.v, 10010u);
  EXPECT_EQ(d.ImagUnit.V, "large_j");
  ASSERT_EQ(d.VarOpt.Items.size(), 3u);
  EXPECT_EQ(d.VarOpt.Items[0].VarKey.Name->type, ExprType::Scripts);
  EXPECT_EQ(d.VarOpt.Items[1].MatrixRange.Column, 3);
  EXPECT_EQ(ui::exprS(d.VarOpt.Items[1].Dependencies[1].Name), "(# x (& p q) :)");
  ASSERT_EQ(d.Lines.size(), 3u);
  // A line without a unit holds null, which differs from the empty unit "$1.0".
  EXPECT_EQ(d.Lines[0].Unit, nullptr);
  EXPECT_EQ(ui::exprS(d.Lines[1].Unit), "$1.0$km,1,1$h,-2,1");
  const ui::Graph& g = d.GraphList.at(0);
  EXPECT_EQ(g.Items[0].Description, "正弦波 🌊 \"quoted\"\ttab");
  EXPECT_EQ(g.Items[0].Color, (util::Color{2354, 422, 910, 17}));
  EXPECT_TRUE(df::ExactlyEqual(g.VariableOffset.V, df::MustLoad("-1.25E+3")));
  EXPECT_EQ(g.VariableScale.V, -3);
  EXPECT_TRUE(g.Config.ShowGrid);
  EXPECT_TRUE(d.ApproxList.at(0).Pole);
}

TEST(DocumentFile, ZeroBytesAreANewDocumentAndAnEmptyObjectIsAllZero) {
  // Zero bytes are not valid JSON, yet they are accepted and give the defaults of a new document.
  // An empty object, in contrast, gets no defaults: the digits are 0 rather than 8, and the
  // constants are empty.
  const Data blank = decode("");
  EXPECT_EQ(blank.Version, ui::kProgramVersion);
  EXPECT_EQ(blank.Mode.V, "hybrid");
  EXPECT_EQ(blank.RoundNumDigits, 8);
  EXPECT_EQ(blank.Constants, ui::DefaultConstants());

  const Data zero = decode("{}");
  EXPECT_EQ(zero.Version.v, 0u);
  EXPECT_TRUE(zero.Mode.empty() && zero.ImagUnit.empty());
  EXPECT_TRUE(zero.Constants.empty() && zero.Lines.empty() && zero.GraphList.empty());
  EXPECT_EQ(zero.RoundNumDigits, 0);
  EXPECT_TRUE(zero.VarOpt.Defaults.ScalarRange.empty());
  EXPECT_FALSE(zero.AdvOpt.DiffIntoIntegral);
  // Written again, only the records remain.
  EXPECT_EQ(encode(zero),
            "{\n\t\"var_opt\": {\n\t\t\"defaults\": {\n\t\t\t\"range_matrix\": {}\n\t\t}\n\t},"
            "\n\t\"adv_opt\": {}\n}");
}

TEST(DocumentFile, RefusalsNameTheMemberAndTheFault) {
  // Faults inside a member carry its path, such as graph_list[0].items[0], with indexes counted
  // from zero; faults of the whole text carry none. Integers are judged by how they are written,
  // so 8.0 and 1e1 are refused although their values are whole. The range rows sit one past the
  // edge: 2147483648 is 2^31 for a signed field, and 4294967296 is 2^32 for the unsigned version.
  // Repeated members are refused even inside the unknown member zzz, whose content is otherwise
  // skipped.
  const struct {
    std::string text;
    std::string message;
  } rows[] = {
      {"[]", "expect object"},
      {"{} {}",
       "parse error at line 1, column 4: syntax error while parsing value - unexpected '{'; "
       "expected end of input"},
      {"{", "parse error at line 1, column 2: syntax error while parsing object key - unexpected "
            "end of input; expected string literal"},
      {"{\"mode\": \"a\xff\"}",
       "parse error at line 1, column 12: syntax error while parsing value - invalid string: "
       "ill-formed UTF-8 byte; last read: '\"a\xEF\xBF\xBD'"},
      {R"({"mode": "hybrid", "mode": "numeric"})", "repeated member \"mode\""},
      {R"({"graph_list": [{"items": [{"fn": "x", "fn": "y"}]}]})",
       "graph_list[0].items[0]: repeated member \"fn\""},
      {R"({"zzz": {"a": 1, "a": 2}})", "zzz: repeated member \"a\""},
      {R"({"round_num_digits": 8.5})", "round_num_digits: expect integer"},
      {R"({"round_num_digits": 8.0})", "round_num_digits: expect integer"},
      {R"({"round_num_digits": 1e1})", "round_num_digits: expect integer"},
      {R"({"round_num_digits": "8"})", "round_num_digits: expect number"},
      {R"({"round_num_digits": 2147483648})", "round_num_digits: integer out of range"},
      {R"({"version": -1})", "version: integer out of range"},
      {R"({"version": 4294967296})", "version: integer out of range"},
      {R"({"approx_list": [{"pole": 1}]})", "approx_list[0].pole: expect boolean"},
      {R"({"lines": {}})", "lines: expect array"},
      {R"({"var_opt": []})", "var_opt: expect object"},
      {R"({"lines": [{"expr": 5}]})", "lines[0].expr: expect string"},
      {R"({"lines": [{"expr": "x"}, {"expr": "(+ x"}]})", "lines[1].expr: expect \")\" at position [4]"},
      {R"({"constants": ["speed_of_light", 6]})", "constants[1]: expect string"},
      {R"({"graph_list": [{"items": [{}, {}, {"color": "1,2,3"}]}]})",
       "graph_list[0].items[2].color: unexpected EOF"},
      {R"({"graph_list": [{"var_offset": "abc"}]})",
       "graph_list[0].var_offset: failed to decode decimal (real)"},
      {R"({"var_opt": {"items": [{"deps": [{"arity": true}]}]}})",
       "var_opt.items[0].deps[0].arity: expect number"},
  };
  for (const auto& row : rows) {
    const util::Result<Data> r = ui::DecodeData(row.text, nullptr);
    // The assertion guards the dereference below. It leaves the whole test, so later rows do not
    // run after an input that was wrongly accepted.
    ASSERT_NE(r.err, nullptr) << row.text;
    EXPECT_EQ(r.err->Error(), row.message) << row.text;
  }
}

TEST(DocumentFile, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  // The member x is unknown, so the depth limit has to hold for skipped values as well.
  const std::string arrays = "{\"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  util::Result<Data> r = ui::DecodeData(arrays, nullptr);
  ASSERT_NE(r.err, nullptr);
  EXPECT_EQ(r.err->Error(), "nesting deeper than 1000");

  std::string objects;
  // Objects nest through a member name, so this covers the other kind of nesting that a recursive
  // reader would descend into.
  for (int i = 0; i < 100000; ++i) objects += "{\"a\": ";
  r = ui::DecodeData(objects + "1" + std::string(100000, '}'), nullptr);
  ASSERT_NE(r.err, nullptr);
  EXPECT_EQ(r.err->Error(), "nesting deeper than 1000");

  // An unknown member nested within the limit is skipped.
  const std::size_t inner = ui::kMaxJsonDepth - 1;
  // The outer object takes one level itself. With the limit of 1000 named in the messages, inner
  // is 999 and the text reaches exactly level 1000, which is still accepted.
  EXPECT_TRUE(
      decode("{\"x\": " + std::string(inner, '[') + std::string(inner, ']') + "}").Lines.empty());

  // To JSON this is a single string only three levels down, so the JSON depth limit does not help.
  // The expression parser has to refuse a million open parentheses by itself, and its error must
  // still carry the member path.
  const std::string expr = "{\"lines\": [{\"expr\": \"" + std::string(1000000, '(') + "\"}]}";
  r = ui::DecodeData(expr, nullptr);
  ASSERT_NE(r.err, nullptr);
  EXPECT_TRUE(r.err->Error().starts_with("lines[0].expr: ")) << r.err->Error();
}

TEST(DocumentFile, MissingTreesReadAsBlanks) {
  // The three lines cover the ways a tree can be missing: the text ":", an absent member and a
  // null element. The null still counts as an entry, hence the size of 3.
  const Data d = decode(R"({
    "lines": [{"expr": ":"}, {"unit": "$1.0$m,1,1"}, null],
    "var_opt": {"items": [{"dim": "$1.0"}, {"var_key": null}]},
    "approx_list": [{}],
    "graph_list": [{"items": [{"desc": "no function"}]}]
  })");
  ASSERT_EQ(d.Lines.size(), 3u);
  // Required trees are filled with a blank on reading, so code that uses them may dereference
  // without a null check. Units and dimensions have no such guarantee and can stay null.
  for (const ui::Line& line : d.Lines) EXPECT_EQ(line.Expr->type, ExprType::Blank);
  EXPECT_NE(d.Lines[1].Unit, nullptr);
  for (const ui::VarOptItem& item : d.VarOpt.Items) {
    EXPECT_EQ(item.VarKey.Name->type, ExprType::Blank);
  }
  EXPECT_EQ(d.VarOpt.Items[0].Dimension->type, ExprType::Quantity);
  EXPECT_EQ(d.VarOpt.Items[1].Dimension, nullptr) << "a stored dimension may be absent";
  EXPECT_EQ(d.ApproxList[0].Variable->type, ExprType::Blank);
  EXPECT_EQ(d.ApproxList[0].Input->type, ExprType::Blank);
  EXPECT_EQ(d.GraphList[0].Variable->type, ExprType::Blank);
  EXPECT_EQ(d.GraphList[0].Items[0].Function->type, ExprType::Blank);
  EXPECT_EQ(d.GraphList[0].VariableUnit, nullptr);
}

TEST(DocumentFile, UnknownMembersAreSkippedAndStoredTextsKept) {
  // "Mode" comes after "mode" but is a different, unknown member: it neither overwrites the value
  // nor counts as a repetition. A null for a boolean member is accepted as well.
  const Data d = decode(R"({"future": {"x": [1, 2]}, "mode": "symbolic", "imag_unit": "k",
    "adv_opt": {"expand_policy": "never_expand", "prefer_sin_squared": null},
    "graph_list": [{"items": [{"line_style": "wavy"}]}], "Mode": "numeric"})");
  EXPECT_EQ(d.Mode.V, "symbolic");
  EXPECT_EQ(d.ImagUnit.V, "k");
  // Decoding does not check the text against the known policies; an unknown one is reported only
  // when ui::Load turns it into an option.
  EXPECT_EQ(d.AdvOpt.ExpandPolicy.V, "never_expand");
  const std::string written = encode(d);
  EXPECT_EQ(written.find("future"), std::string::npos);
  EXPECT_EQ(written.find("Mode"), std::string::npos) << "member names match exactly";
  EXPECT_NE(written.find("\"imag_unit\": \"k\""), std::string::npos);
  EXPECT_NE(written.find("\"line_style\": \"wavy\""), std::string::npos);
}

// Colours are read as "%d,%d,%d,%d" scans them: a document whose colours
// carry more text or values above their ranges opens, and they are kept.
TEST(DocumentFile, ColoursReadAsTheScannerReadsThem) {
  const Data d = decode(R"({"graph_list": [{"items": [{"color": "2450,700,500,0,5"}],
                                            "config": {"bg_color": "3601,700,500,0"}}]})");
  EXPECT_EQ(d.GraphList[0].Items[0].Color, (util::Color{2450, 700, 500, 0}));
  EXPECT_EQ(d.GraphList[0].Config.BackgroundColor, (util::Color{3601, 700, 500, 0}));
  const std::string written = encode(d);
  // Just the four scanned numbers are stored, so the trailing ",5" is gone once the document is
  // written.
  EXPECT_NE(written.find("\"color\": \"2450,700,500,0\""), std::string::npos) << written;
  EXPECT_NE(written.find("\"bg_color\": \"3601,700,500,0\""), std::string::npos) << written;
}

TEST(DocumentFile, OffsetsAreLimitedWhenRead) {
  const Data d = decode(R"({"graph_list": [
    {"var_offset": "99999", "fn_offset": "-1e9"}, {"var_offset": "-1.25E+3", "fn_offset": "0"}]})");
  // The limit applies during decoding, so 99999 is already 50000 in memory, and the next save
  // writes the limited value instead of the original text.
  EXPECT_TRUE(df::ExactlyEqual(d.GraphList[0].VariableOffset.V, df::MustLoad("50000")));
  EXPECT_TRUE(df::ExactlyEqual(d.GraphList[0].FunctionOffset.V, df::MustLoad("-50000")));
  EXPECT_TRUE(df::ExactlyEqual(d.GraphList[1].VariableOffset.V, df::MustLoad("-1250")));
  const std::string written = encode(d);
  // The writer has its own decimal form with an explicit sign and exponent, so an offset written
  // by hand need not come back with the same spelling.
  EXPECT_NE(written.find("\"var_offset\": \"+50000E+0\""), std::string::npos) << written;
  EXPECT_EQ(written.find("fn_offset\": \"+0"), std::string::npos) << "zero offsets are left out";
}

TEST(DocumentFile, AnOffsetWithoutDecimalTextCannotBeWritten) {
  Data d = ui::BlankData();
  d.GraphList.resize(2);
  // IntoGraphOffset lets NaN through, which gives a value the writer cannot express. Placing it in
  // the second graph shows that the error path carries the right index.
  d.GraphList[1].FunctionOffset = ui::IntoGraphOffset(df::NaN());
  const util::Result<std::string> r = ui::EncodeData(d);
  ASSERT_NE(r.err, nullptr);
  EXPECT_EQ(r.err->Error(), "graph_list[1].fn_offset: failed to encode decimal (real)");
}

TEST(DocumentFile, UnknownOperatorsShowAsThemselvesAndAreListedWithTheirPlaces) {
  ui::ExprReadContext context;
  ::testing::internal::CaptureStderr();
  const Data d = decode(R"j({"lines": [{"expr": "x"}, {"expr": "(+ 1 (frob x))"}],
                             "approx_list": [{"var": "x", "input": "(zeta x)"}]})j",
                        &context);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "warning: unknown operator: 'frob'\nwarning: unknown operator: 'zeta'\n");
  ASSERT_NE(d.Lines[1].Expr, nullptr);
  // The substitute takes the place of the whole field, not just of the inner call: the root of "(+
  // 1 (frob x))" becomes a function named frob, and the sum is not kept around it.
  EXPECT_EQ(d.Lines[1].Expr->type, ExprType::Function);
  EXPECT_EQ(d.Lines[1].Expr->content, "frob");
  EXPECT_EQ(d.ApproxList[0].Input->content, "zeta");
  // Both lists run in parallel, in the order in which the fields are read: entry 0 is frob at
  // lines[1].expr, entry 1 is zeta at approx_list[0].input.
  EXPECT_EQ(context.replacedFields, (std::vector<std::string>{"frob", "zeta"}));
  EXPECT_EQ(context.places, (std::vector<std::string>{"lines[1].expr", "approx_list[0].input"}));
}

// What a newer program wrote is written back as it stands, wherever it is,
// and reads as unreadable again.
TEST(DocumentFile, UnreadableFieldsWriteBackTheirStoredTextByteForByte) {
  // The outer blanks, the tab and the odd spacing would be lost if the expression were printed
  // from a tree, so they prove that the stored text itself is kept.
  const std::string line = "  (frobnicate x : (* (# x : 3) (sin : x)))\t";
  // Once an unknown operator is met, the rest need not be well formed. This text opens two
  // parentheses and closes one, yet it is kept, whereas "(+ x" with known operators is refused.
  const std::string input = "(+ 1 (zeta \"\u00e9\" \\ ) junk";
  const std::string graphFn = "(sheet (future y))";
  // Building the file as JSON values leaves the escaping of quotes, backslash and tab to the
  // library.
  ojson file = {{"lines", {{{"expr", "x"}}, {{"expr", line}, {"unit", "$1.0$m,1,1"}}}},
                {"approx_list", {{{"var", "x"}, {"input", input}}}},
                {"graph_list", {{{"items", {{{"fn", graphFn}}}}}}}};
  ::testing::internal::CaptureStderr();
  // No context is passed here: keeping the stored text does not depend on the caller asking for
  // the list of places.
  const Data d = decode(file.dump());
  const std::string written = encode(d);
  ui::ExprReadContext again;
  const Data reread = decode(written, &again);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(again.places, (std::vector<std::string>{"lines[1].expr", "approx_list[0].input",
                                                      "graph_list[0].items[0].fn"}));
  // Parsing the output again compares the member values, independent of the escapes and
  // indentation chosen by the writer.
  const ojson back = ojson::parse(written);
  EXPECT_EQ(back["lines"][1]["expr"], line);
  EXPECT_EQ(back["lines"][1]["unit"], "$1.0$m,1,1");
  EXPECT_EQ(back["approx_list"][0]["input"], input);
  EXPECT_EQ(back["graph_list"][0]["items"][0]["fn"], graphFn);
  // A second pass must change nothing, so repeated opening and saving does not alter the document.
  EXPECT_EQ(encode(reread), written);
}

}  // namespace
