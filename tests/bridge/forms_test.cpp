// Widget trees from form descriptions.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bridge/testing/images.h"
#include "bridge/testing/objects.h"
#include "bridge/testing/toolkit.h"
#include "bridge/varnel.h"
#include "native.h"
#include "painting_fixture.h"

namespace {

using bridgetest::TakeText;
using varnel_testing::Pixel;
namespace vt = varnel_testing;

// A line edit inside a group box, marked by a dynamic property, and a label
// showing a picture by a relative file name.
constexpr char kForm[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>testWindow</class>
 <widget class="QWidget" name="testWindow">
  <property name="windowTitle"><string>試験</string></property>
  <layout class="QVBoxLayout" name="layout">
   <item>
    <widget class="QGroupBox" name="group">
     <property name="title"><string>値</string></property>
     <layout class="QVBoxLayout" name="groupLayout">
      <item>
       <widget class="QLineEdit" name="valueEdit">
        <property name="varnelKind" stdset="0"><string>quantity</string></property>
       </widget>
      </item>
     </layout>
    </widget>
   </item>
   <item>
    <widget class="QLabel" name="picture">
     <property name="pixmap"><pixmap>dot.png</pixmap></property>
    </widget>
   </item>
  </layout>
 </widget>
</ui>
)";

// Links the fixture to the picture check: SetUp fills dot.png with this colour, and
// LoadsTheTreeHidden counts the pixels of the grabbed label that equal it. SetUp passes the alpha
// as a literal 255, so the 255 here has to stay in step with it for the comparison to match.
constexpr Pixel kDotColour{0, 200, 0, 255};

// A folder of the test's own with an 8 × 8 "dot.png" in it.
class FormsTest : public bridgetest::PaintingTest {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X's, so this must be a writable array, and dir_
    // is set from it only afterwards.
    char pattern[] = "/tmp/bridge_forms_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    bridgetest::Canvas dot(8, 8);
    QtPainterFill(dot.painter(), 0, 0, 8, 8, kDotColour.red, kDotColour.green, kDotColour.blue,
                  255);
    dot.Finish();
    _QtBuffer* buffer = QtCreateBuffer();
    QtImageWritePNG(dot.image(), buffer);
    _QtByteArray* png = QtBufferGetContent(buffer);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before a test loads it. The byte array has to live until then and is deleted below.
    std::ofstream(dir_ + "/dot.png", std::ios::binary)
        .write(QtByteArrayGetData(png), QtByteArrayGetSize(png));
    QtDeleteByteArray(png);
    QtDeleteBuffer(buffer);
  }
  void TearDown() override {
    // The file goes first, because rmdir removes only an empty folder.
    unlink((dir_ + "/dot.png").c_str());
    rmdir(dir_.c_str());
  }

  // Handed to QtLoadWidget as the folder in which the form's relative "dot.png" is looked up.
  std::string dir_;
};

TEST_F(FormsTest, LoadsTheTreeHidden) {
  // Without a parent the root belongs to the test, which deletes it at the end.
  void* root = QtLoadWidget(kForm, dir_.c_str(), nullptr);
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(vt::isVisible(root));
  EXPECT_EQ(TakeText(QtObjectGetClassName(root)), "QWidget");
  EXPECT_EQ(TakeText(QtObjectGetPropString(root, "windowTitle")), "試験");

  void* edit = QtObjectFindChild(root, "valueEdit");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(TakeText(QtObjectGetClassName(edit)), "QLineEdit");
  // The form marks this property with stdset="0", which makes it a dynamic one; it is read by name
  // in the same way as a built-in property.
  EXPECT_EQ(TakeText(QtObjectGetPropString(edit, "varnelKind")), "quantity");
  EXPECT_EQ(TakeText(QtObjectGetClassName(QtObjectFindChild(root, "group"))), "QGroupBox");

  // The picture was read from the given folder.
  void* picture = QtObjectFindChild(root, "picture");
  ASSERT_NE(picture, nullptr);
  const vt::Image shown = vt::grabWidget(picture);
  // All 8 × 8 = 64 pixels must have the exact colour, so a picture that is missing, clipped or
  // blended with its surroundings fails.
  int dotPixels = 0;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) dotPixels += shown.at(x, y) == kDotColour;
  }
  EXPECT_EQ(dotPixels, 64);
  vt::deleteObject(root);
}

// The toolkit's designer plug-ins (the web and quick widgets among them)
// would bring whole browser and scene engines into the process: neither
// start-up nor loading a form loads one.
TEST_F(FormsTest, LoadsNoDesignerPlugIn) {
  namespace fs = std::filesystem;
  const fs::path designer = fs::path(vt::libraryPath("Plugins")) / "designer";
  bool installed = false;
  std::error_code error;
  // With the error code a missing folder gives an empty loop instead of an exception. The test is
  // then skipped, since finding no plug-in loaded would prove nothing where none is installed.
  for (const auto& entry : fs::directory_iterator(designer, error)) {
    installed = installed || entry.path().extension() == ".so";
  }
  if (!installed) GTEST_SKIP() << "no designer plug-in installed in " << designer;
  void* root = QtLoadWidget(kForm, dir_.c_str(), nullptr);
  ASSERT_NE(root, nullptr);
  // The kernel lists here each file mapped into the process, shared libraries included. It is read
  // while the form is still alive, so a plug-in loaded for it would appear with its path.
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    EXPECT_EQ(line.find(designer.string() + "/"), std::string::npos) << line;
  }
  vt::deleteObject(root);
}

TEST_F(FormsTest, ParentOwnsTheRoot) {
  void* parent = vt::makeWidget("QWidget");
  // The parent is shown before the form is loaded, so a hidden root below is the root's own state
  // and not that of a hidden parent.
  vt::showWidget(parent);
  void* root = QtLoadWidget(kForm, dir_.c_str(), parent);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(QtObjectFindChild(parent, "testWindow"), root);
  EXPECT_FALSE(vt::isVisible(root));
  // The watch is set while the root exists; after that only the parent is deleted, so the root can
  // have gone only with it.
  vt::ObjectWatch watch(root);
  vt::deleteObject(parent);
  EXPECT_FALSE(watch.alive());
}

TEST_F(FormsTest, UnreadableFormsGiveNull) {
  // Four ways to fail: no text, text that is no XML, a document cut off inside a tag, and a
  // well-formed form without a widget.
  for (const char* xml : {"", "not a form", "<ui version=\"4.0\"><widget class=\"QWidget\"",
                          "<ui version=\"4.0\"></ui>"}) {
    EXPECT_EQ(QtLoadWidget(xml, dir_.c_str(), nullptr), nullptr) << xml;
  }
  EXPECT_EQ(QtLoadWidget(nullptr, dir_.c_str(), nullptr), nullptr);
}

}  // namespace
