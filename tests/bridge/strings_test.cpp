// String and byte-array handles.

#include <gtest/gtest.h>

#include <string>

#include "bridge/varnel.h"
#include "native.h"

namespace {

using bridgetest::TakeText;

// Checks how text crosses the bridge as UTF-8 bytes, into a string handle and back out through a
// byte array. A length of zero or more counts bytes, a negative one reads up to the first zero
// byte, and a null pointer gives an empty text whatever the length.
TEST(StringsTest, Lengths) {
  const char* text = "abc\0def";
  EXPECT_EQ(TakeText(QtNewStringUTF8(text, 0)), "");
  EXPECT_EQ(TakeText(QtNewStringUTF8(text, 2)), "ab");
  EXPECT_EQ(TakeText(QtNewStringUTF8(text, -1)), "abc");
  EXPECT_EQ(TakeText(QtNewStringUTF8(text, -7)), "abc");
  EXPECT_EQ(TakeText(QtNewStringUTF8(nullptr, 5)), "");
  EXPECT_EQ(TakeText(QtNewStringUTF8(nullptr, -1)), "");
  // An embedded zero byte within the length is kept.
  EXPECT_EQ(TakeText(QtNewStringUTF8(text, 7)), std::string("abc\0def", 7));
}

TEST(StringsTest, InvalidUtf8BecomesReplacementCharacter) {
  // The literal is split because a hex escape takes in every hex digit that follows, and b is one.
  EXPECT_EQ(TakeText(QtNewStringUTF8("a\xff"
                                     "b",
                                     -1)),
            "a\xEF\xBF\xBD"
            "b");
}

TEST(StringsTest, RoundTrip) {
  // The 𝑓 lies beyond U+FFFF, so it needs two UTF-16 units and four UTF-8 bytes.
  for (const std::string s : {"あいう", "x² ∫ 𝑓", "", "plain"}) {
    EXPECT_EQ(TakeText(QtNewStringUTF8(s.data(), static_cast<int>(s.size()))), s);
  }
}

TEST(StringsTest, ByteArrayEndsWithZero) {
  _QtString* s = QtNewStringUTF8("あ", -1);
  _QtByteArray* a = QtStringToUTF8(s);
  ASSERT_EQ(QtByteArrayGetSize(a), 3);
  // The zero sits at index 3, just past the reported size of 3.
  EXPECT_EQ(QtByteArrayGetData(a)[3], '\0');
  QtDeleteByteArray(a);
  QtDeleteString(s);
}

TEST(StringsTest, NullHandles) {
  _QtByteArray* a = QtStringToUTF8(nullptr);
  // A null string still gives a real, empty array, which the caller has to delete.
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(QtByteArrayGetSize(a), 0);
  EXPECT_STREQ(QtByteArrayGetData(a), "");
  QtDeleteByteArray(a);
  EXPECT_EQ(QtByteArrayGetData(nullptr), nullptr);
  EXPECT_EQ(QtByteArrayGetSize(nullptr), 0);
  QtDeleteString(nullptr);
  QtDeleteByteArray(nullptr);
}

}  // namespace
