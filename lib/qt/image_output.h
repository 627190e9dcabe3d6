#pragma once
// SVG and PNG files drawn by a function on a Painter: an SVG document of
// width × height at 144 dots per inch with the view box (0, 0, width,
// height), or a PNG of 8-bit alpha, red, green and blue that starts fully
// transparent. The painter is valid only while the function runs; the
// function sets its own pen, brush and font. GUI thread only.

#include <functional>
#include <string>

#include "bridge/varnel.h"
#include "qt/painter.h"
#include "qt/pkg.h"
#include "util/error.h"

namespace qt {

// A growable in-memory byte device.
struct DataBuffer {
  _QtBuffer* ref = nullptr;

  // A copy of everything written so far.
  std::string Bytes() const;
};

// An empty buffer, deleted with the scope.
DataBuffer CreateDataBuffer(const Pkg& pkg);

using DrawFunction = std::function<void(Painter)>;

// The finished file, or a failure when what the bridge wrote is no whole
// file (nothing, or a document cut short), so that an export never writes
// a broken file as a success.
util::Result<std::string> PaintSVG(int width, int height, const DrawFunction& draw);
// A side below 1 is a failure too.
util::Result<std::string> PaintPNG(int width, int height, const DrawFunction& draw);

}  // namespace qt
