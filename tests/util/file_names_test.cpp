#include "util/file_names.h"

#include <gtest/gtest.h>

#include "support/long_names.h"
#include "util/utf8.h"

namespace {

TEST(FileNames, TemporaryNamesFitAndKeepTheirRandomPart) {
  EXPECT_EQ(util::TemporaryName("a.vexil", "abcdefgh", 255), ".a.vexil.abcdefgh.tmp");
  for (const bool japanese : {false, true}) {
    for (std::size_t bytes = 240; bytes <= 255; ++bytes) {
      const std::string doc = LongName(bytes, japanese);
      SCOPED_TRACE(doc);
      ASSERT_EQ(doc.size(), bytes);
      const std::string temp = util::TemporaryName(doc, "0123abcd", 255);
      EXPECT_LE(temp.size(), 255u);
      EXPECT_TRUE(util::ValidUtf8(temp)) << "no character cut in two";
      EXPECT_TRUE(temp.ends_with(".0123abcd.tmp"));
      EXPECT_TRUE(doc.starts_with(temp.substr(1, temp.size() - 14)));
      EXPECT_TRUE(util::IsTemporaryOf(temp, doc, 255));
    }
  }
}

TEST(FileNames, OnlyTheTemporariesOfThatFileAreRecognised) {
  const std::string longDoc = LongName(250, false);
  const std::string longTemp = util::TemporaryName(longDoc, "zzzzzzzz", 255);
  struct Case {
    std::string name, doc;
    bool is;
  } cases[] = {
      {".a.vexil.abcdefgh.tmp", "a.vexil", true},
      {".a.vexil.abcdefg.tmp", "a.vexil", false},     // random part too short
      {".a.vexil.abcDefgh.tmp", "a.vexil", false},    // not a letter it uses
      {".a.vexil.abcdefgh.tmp", "b.vexil", false},
      {".a.vexil.abcdefgh.tmp", "a.vex", false},      // "a.vex" is not cut here
      {".b.a.vexil.abcdefgh.tmp", "a.vexil", false},
      {"a.vexil.abcdefgh.tmp", "a.vexil", false},
      {".a.vexil.abcdefgh.tmp.x", "a.vexil", false},
      {longTemp, longDoc, true},
      {longTemp, longDoc + "x", true},                // cut to the same prefix
      {longTemp, longDoc.substr(0, 200), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(util::IsTemporaryOf(c.name, c.doc, 255), c.is) << c.name << " of " << c.doc;
  }
}

TEST(FileNames, FitNameCutsOnlyTheCopiedPart) {
  EXPECT_EQ(util::FitName("<", "abcdef", ">", 6), "<abcd>");
  EXPECT_EQ(util::FitName("<", "漢字", ">", 6), "<漢>");
  EXPECT_EQ(util::FitName("<", "漢字", ">", 4), "<>");
  EXPECT_EQ(util::FitName("<<<", "x", ">>>", 4), "<<<>>>") << "the fixed parts stay whole";
}

}  // namespace
