/*
 * Pins down how the names of temporaries are built, shortened and recognised. A temporary's name
 * is a dot, the document's name, a random part, a hash as check, and ".tmp". Where this would
 * exceed the limit, the document's name is cut and "~" with the hash of the whole name is added.
 * IsTemporaryOf is tried on names that TemporaryName made and on near misses, and FitName, which
 * does such cutting, is also tested alone.
 */
#include "util/file_names.h"

#include <gtest/gtest.h>

#include "support/long_names.h"
#include "util/utf8.h"

namespace {

// The published FNV-1a test vectors: names made by one build are known to
// every other.
TEST(FileNames, NameHashIsFnv1a) {
  EXPECT_EQ(util::NameHash(""), "cbf29ce484222325");
  EXPECT_EQ(util::NameHash("a"), "af63dc4c8601ec8c");
  EXPECT_EQ(util::NameHash("foobar"), "85944171f73967e8");
}

TEST(FileNames, TemporaryNamesFitAndKeepTheirRandomPartAndCheck) {
  // The check is the hash of the random part, a slash and the document's name, so it ties the two
  // together.
  EXPECT_EQ(util::TemporaryName("a.vexil", "abcdefgh", 255),
            ".a.vexil.abcdefgh." + util::NameHash("abcdefgh/a.vexil") + ".tmp");
  for (const bool japanese : {false, true}) {
    // Dot, random part, check and ending add 31 bytes, so each of these names has to be cut to
    // stay within 255. Sixteen lengths in both scripts let the cut fall at different places.
    for (std::size_t bytes = 240; bytes <= 255; ++bytes) {
      const std::string doc = LongName(bytes, japanese);
      SCOPED_TRACE(doc);
      ASSERT_EQ(doc.size(), bytes);
      const std::string temp = util::TemporaryName(doc, "0123abcd", 255);
      EXPECT_LE(temp.size(), 255u);
      EXPECT_TRUE(util::ValidUtf8(temp)) << "no character cut in two";
      const std::string end = "~" + util::NameHash(doc) + ".0123abcd." +
                              util::NameHash("0123abcd/" + doc) + ".tmp";
      ASSERT_TRUE(temp.ends_with(end)) << temp;
      // What stands between the leading dot and the fixed end must be an unaltered beginning of
      // the document's name.
      EXPECT_TRUE(doc.starts_with(temp.substr(1, temp.size() - 1 - end.size())));
      EXPECT_TRUE(util::IsTemporaryOf(temp, doc, 255));
    }
  }
}

// Only a name that this program gives to that very file is its temporary:
// the user's look-alike files and other files' temporaries are not, also
// when two long names share the beginning that is kept.
TEST(FileNames, OnlyTheTemporariesOfThatFileAreRecognised) {
  const std::string longDoc = LongName(250, false);
  const std::string longTemp = util::TemporaryName(longDoc, "zzzzzzzz", 255);
  const std::string temp = util::TemporaryName("a.vexil", "abcdefgh", 255);
  const std::string check = util::NameHash("abcdefgh/a.vexil");
  std::string wrongCheck = temp;
  // ".a.vexil.abcdefgh." is 18 bytes long, so index 18 is the first digit of the check. It is
  // swapped for another valid digit, so only the value is wrong.
  wrongCheck[18] = wrongCheck[18] == '0' ? '1' : '0';
  struct Case {
    std::string name, doc;
    bool is;
  } cases[] = {
      {temp, "a.vexil", true},
      {".a.vexil.abcdefgh.tmp", "a.vexil", false},   // no check
      {".a.vexil.20250101.tmp", "a.vexil", false},
      {".a.vexil.draft001.tmp", "a.vexil", false},
      {wrongCheck, "a.vexil", false},
      {".a.vexil.abcDefgh." + check + ".tmp", "a.vexil", false},  // not a letter it uses
      {temp, "b.vexil", false},
      {temp, "a.vex", false},
      {"." + temp, "a.vexil", false},
      {temp.substr(1), "a.vexil", false},
      {temp + ".x", "a.vexil", false},
      {longTemp, longDoc, true},
      {longTemp, longDoc.substr(0, 245) + "b.vexil", false},  // the same kept beginning
      {longTemp, longDoc + "x", false},
      {longTemp, longDoc.substr(0, 200), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(util::IsTemporaryOf(c.name, c.doc, 255), c.is) << c.name << " of " << c.doc;
  }
}

TEST(FileNames, FitNameCutsOnlyTheCopiedPartAndKeepsItsHash) {
  EXPECT_EQ(util::FitName("<", "abcdef", ">", 8), "<abcdef>") << "fits: as it stands";
  const std::string hash = util::NameHash("abcdefghijklmnopqrstuvwxyz");
  // Of 23 bytes the brackets take 2 and "~" with 16 hash digits takes 17, which leaves 4 for the
  // copied part.
  EXPECT_EQ(util::FitName("<", "abcdefghijklmnopqrstuvwxyz", ">", 23), "<abcd~" + hash + ">");
  const std::string kanji = "漢字漢字漢字漢字";
  // Five bytes are left here and each character takes three, so one fits. With a limit of 21 only
  // two are left and none fits.
  EXPECT_EQ(util::FitName("<", kanji, ">", 24), "<漢~" + util::NameHash(kanji) + ">");
  EXPECT_EQ(util::FitName("<", kanji, ">", 21), "<~" + util::NameHash(kanji) + ">");
  // The limit cannot be met: the result has 3 + 17 + 3 = 23 bytes although 4 were allowed.
  EXPECT_EQ(util::FitName("<<<", "xyz", ">>>", 4), "<<<~" + util::NameHash("xyz") + ">>>")
      << "the fixed parts and the hash stay whole";
}

}  // namespace
