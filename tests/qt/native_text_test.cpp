// Texts and bytes across the bridge.

#include "qt/native_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bridge/varnel.h"
#include "support/expect_panic.h"

namespace {

// Checks how strings and byte arrays cross between C++ and the bridge. Text going out is made for
// a scope, which gets one entry for each string and is disposed at the end of the test. Text
// coming back goes through a consume call that yields a std::string or, in one case, a view to be
// released by hand. The cases centre on empty input, zero bytes, non-ASCII text and disposed
// scopes.
TEST(NativeText, StrEndsAtAZeroByte) {
  auto [pkg, dispose] = qt::CreatePkg();
  // The explicit length of 5 keeps the zero byte and "cd" in the std::string. Without it the
  // literal would already end at "ab" and the check would show nothing.
  const char* s = qt::str(std::string("ab\0cd", 5), pkg);
  EXPECT_STREQ(s, "ab");
  EXPECT_STREQ(qt::str("", pkg), "");
  EXPECT_EQ(pkg.size(), 2u);
  dispose();
}

TEST(NativeText, PointersOfEmptyTextsAreNull) {
  const std::string text = "xyz";
  // The address is that of the text itself, not of a copy, so the pointer is good only while
  // `text` lives unchanged.
  EXPECT_EQ(qt::strbytes(text), text.data());
  EXPECT_EQ(qt::strbytes(""), nullptr);
  EXPECT_EQ(qt::static_(text), text.data());
  EXPECT_EQ(qt::static_({}), nullptr);
}

// Out through a bridge string, back through a new one the bridge made.
TEST(NativeText, JapaneseTextSurvivesTheRoundTrip) {
  const std::string text = "計算結果";
  auto [pkg, dispose] = qt::CreatePkg();
  void* app = QtApplication();
  ASSERT_NE(app, nullptr);
  QtObjectSetPropString(app, "roundTrip", qt::makeString(text, pkg));
  EXPECT_EQ(qt::consumeString(QtObjectGetPropString(app, "roundTrip")), text);
  QtObjectSetPropString(app, "roundTrip", qt::makeString("", pkg));
  EXPECT_EQ(qt::consumeString(QtObjectGetPropString(app, "roundTrip")), "");
  dispose();
}

TEST(NativeText, MakeStringsOfNothingIsNullAndPushesNothing) {
  auto [pkg, dispose] = qt::CreatePkg();
  dispose();  // a push would panic now
  qt::NativeStrings none = qt::makeStrings({}, pkg);
  EXPECT_EQ(none.data(), nullptr);
  EXPECT_EQ(none.count(), 0);
}

TEST(NativeText, MakeStringsKeepsTheOrder) {
  auto [pkg, dispose] = qt::CreatePkg();
  const std::vector<std::string> texts{"one", "二", "three"};
  qt::NativeStrings s = qt::makeStrings(texts, pkg);
  ASSERT_EQ(s.count(), 3);
  EXPECT_EQ(pkg.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(qt::consumeByteArray(QtStringToUTF8(s.data()[i])), texts[i]);
  }
  dispose();
}

TEST(NativeText, EmptyByteArrayIsConsumedToo) {
  auto [pkg, dispose] = qt::CreatePkg();
  EXPECT_EQ(qt::consumeByteArray(QtStringToUTF8(qt::makeString("", pkg))), "");
  qt::ByteArrayView v = qt::consumeByteArray2(QtStringToUTF8(qt::makeString("äb", pkg)));
  // The view has to be read before release(), which ends its hold on the bytes.
  EXPECT_EQ(v.bytes, "äb");
  v.release();
  dispose();
}

// Nothing made for a disposed scope outlives the panic (the leak checker
// watches).
TEST(NativeText, DisposedScopeTakesNoText) {
  auto [pkg, dispose] = qt::CreatePkg();
  dispose();
  EXPECT_PANIC(qt::str("name", pkg), "use of disposed pkg");
  EXPECT_PANIC(qt::makeString("text", pkg), "use of disposed pkg");
}

}  // namespace
