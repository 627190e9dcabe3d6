// SVG and PNG output into buffers, as the image export makes them.

#include <gtest/gtest.h>

#include <string>

#include "bridge/testing/images.h"
#include "bridge/varnel.h"
#include "painting_fixture.h"

namespace {

using varnel_testing::Pixel;
namespace vt = varnel_testing;

// Drawings go through the C interface into a buffer, as SVG through a generator's paint device or
// as PNG from an image, and the tests check the resulting bytes. Content copies them out by size,
// so zero bytes inside a PNG survive, and frees the byte array it was handed; the buffer stays
// with the test and can be read again. PNG sizes are read from the header with BigEndian, pixels
// by decoding the file.
std::string Content(_QtBuffer* buffer) {
  _QtByteArray* a = QtBufferGetContent(buffer);
  std::string bytes(QtByteArrayGetData(a), QtByteArrayGetSize(a));
  QtDeleteByteArray(a);
  return bytes;
}

// Most significant byte first: 00 00 00 78 gives 120. The cast keeps bytes from 0x80 up from being
// sign-extended over the bits already gathered. The caller makes sure that at + 4 bytes exist.
uint32_t BigEndian(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  return v;
}

class ExportTest : public bridgetest::PaintingTest {};

TEST_F(ExportTest, SvgDocumentIsCompleteWithItsSizeAndViewBox) {
  _QtBuffer* buffer = QtCreateBuffer();
  EXPECT_EQ(Content(buffer), "");
  // The size in millimetres follows from 25.4 mm to the inch: 300 / 144 × 25.4 = 52.9167 and 100 /
  // 144 × 25.4 = 17.6389. The viewBox stays in pixels.
  _QtSvgGenerator* generator = QtCreateSvgGenerator(buffer, 300, 100);
  _QtPainter* p = QtCreatePainter(QtPaintDeviceFromSvgGenerator(generator));
  QtPainterFill(p, 10, 10, 50, 20, 0, 0, 255, 255);
  QtDeletePainter(p);
  const std::string svg = Content(buffer);
  QtDeleteSvgGenerator(generator);
  QtDeleteBuffer(buffer);
  // 300 px at 144 DPI.
  EXPECT_NE(svg.find("width=\"52.9167mm\" height=\"17.6389mm\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("viewBox=\"0 0 300 100\""), std::string::npos);
  EXPECT_NE(svg.rfind("</svg>"), std::string::npos);
  // The last character that is no blank must be the tag's '>': five back from it starts the six
  // characters of "</svg>", so nothing but blanks follows the end.
  EXPECT_EQ(svg.substr(svg.find_last_not_of("\n ") - 5, 6), "</svg>");
}

TEST_F(ExportTest, PngHoldsTheDrawing) {
  bridgetest::Canvas canvas(120, 40);
  QtPainterFill(canvas.painter(), 0, 0, 60, 40, 0, 200, 0, 255);
  canvas.Finish();
  _QtBuffer* buffer = QtCreateBuffer();
  QtImageWritePNG(canvas.image(), buffer);
  const std::string png = Content(buffer);
  QtDeleteBuffer(buffer);
  // Stops the test here if the bytes are too few: the height is read from bytes 20 to 23.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(BigEndian(png, 16), 120u);
  EXPECT_EQ(BigEndian(png, 20), 40u);
  const vt::Image decoded = vt::decodePng(png);
  EXPECT_EQ(decoded.at(10, 10), (Pixel{0, 200, 0, 255}));
  EXPECT_EQ(decoded.at(100, 10).alpha, 0);
}

// The encoder is ours, tuned for speed: what it writes must still decode to
// exactly the image's pixels, translucent ones included (every alpha, over
// colours that differ in each channel).
TEST_F(ExportTest, PngIsLosslessForEveryAlpha) {
  bridgetest::Canvas canvas(256, 3);
  // One column for each alpha. For a = 200 row 1 gets (200, 55, 120) at alpha 200, as 1400 % 256 =
  // 120, and row 2 gets alpha 55.
  for (int a = 0; a < 256; ++a) {
    QtPainterFill(canvas.painter(), a, 0, 1, 1, 255, 0, 0, a);
    QtPainterFill(canvas.painter(), a, 1, 1, 1, a, 255 - a, (a * 7) % 256, a);
    QtPainterFill(canvas.painter(), a, 2, 1, 1, 10, 20, 30, 255 - a);
  }
  const vt::Image drawn = canvas.Finish();
  _QtBuffer* buffer = QtCreateBuffer();
  QtImageWritePNG(canvas.image(), buffer);
  const vt::Image decoded = vt::decodePng(Content(buffer));
  QtDeleteBuffer(buffer);
  ASSERT_EQ(decoded.width, 256);
  ASSERT_EQ(decoded.height, 3);
  EXPECT_EQ(decoded.argb, drawn.argb);
  EXPECT_EQ(decoded.at(128, 1), drawn.at(128, 1));
  // Column 200 has alpha 255 - 200 = 55, which shows that translucent pixels were really drawn and
  // two blank images did not simply match.
  EXPECT_EQ(drawn.at(200, 2).alpha, 55);
}

TEST_F(ExportTest, FailedPngLeavesTheBufferEmpty) {
  _QtBuffer* buffer = QtCreateBuffer();
  _QtImage* empty = QtCreateImage(0, 0);
  QtImageWritePNG(empty, buffer);
  EXPECT_EQ(Content(buffer), "");
  QtImageWritePNG(nullptr, buffer);
  EXPECT_EQ(Content(buffer), "");
  QtDeleteImage(empty);

  // What the buffer held before is dropped too, never left for a PNG.
  _QtSvgGenerator* generator = QtCreateSvgGenerator(buffer, 10, 10);
  // A painter made and deleted at once draws nothing, yet the generator leaves a document in the
  // buffer, which the failed PNG then has to clear.
  QtDeletePainter(QtCreatePainter(QtPaintDeviceFromSvgGenerator(generator)));
  QtDeleteSvgGenerator(generator);
  EXPECT_NE(Content(buffer), "");
  _QtImage* image = QtCreateImage(0, 4);
  QtImageWritePNG(image, buffer);
  EXPECT_EQ(Content(buffer), "");
  QtDeleteImage(image);
  QtDeleteBuffer(buffer);
}

TEST_F(ExportTest, PngReplacesWhatTheBufferHeld) {
  _QtBuffer* buffer = QtCreateBuffer();
  _QtImage* big = QtCreateImage(64, 64);
  _QtImage* small = QtCreateImage(2, 2);
  QtImageWritePNG(big, buffer);
  // The smaller image comes second: had its bytes been appended, the width at byte 16 would still
  // read 64.
  QtImageWritePNG(small, buffer);
  const std::string png = Content(buffer);
  EXPECT_EQ(BigEndian(png, 16), 2u);
  EXPECT_EQ(vt::decodePng(png).width, 2);
  QtDeleteImage(big);
  QtDeleteImage(small);
  QtDeleteBuffer(buffer);
}

TEST_F(ExportTest, DumpImageScalesTheWholeImage) {
  bridgetest::Canvas source(2, 2);
  // Red fills the left of two columns. Scaled by ten it covers x from 0 to 9, so 2 is red and 18
  // transparent, both well away from the edge at 10.
  QtPainterFill(source.painter(), 0, 0, 1, 2, 255, 0, 0, 255);
  source.Finish();
  bridgetest::Canvas target(20, 20);
  QtPainterDumpImage(target.painter(), source.image(), 20, 20);
  QtPainterDumpImage(target.painter(), nullptr, 20, 20);
  const vt::Image image = target.Finish();
  EXPECT_EQ(image.at(2, 10), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(image.at(18, 10).alpha, 0);
}

TEST_F(ExportTest, NullHandles) {
  EXPECT_EQ(QtCreateSvgGenerator(nullptr, 10, 10), nullptr);
  EXPECT_EQ(Content(nullptr), "");
  QtImageWritePNG(nullptr, nullptr);
  QtPainterDumpImage(nullptr, nullptr, 1, 1);
  QtDeleteSvgGenerator(nullptr);
  QtDeleteImage(nullptr);
  QtDeleteBuffer(nullptr);
  EXPECT_EQ(QtPaintDeviceFromSvgGenerator(nullptr), nullptr);
}

}  // namespace
