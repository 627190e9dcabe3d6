#pragma once
// Surfaces for drawing tests: a PNG drawn by a function, written to a file
// and read back with libpng; the DejaVu Sans font file in memory.

#include <gtest/gtest.h>

#include <string>

#include "qt/image_output.h"
#include "support/png_file.h"
#include "support/temp_folder.h"

namespace drawtest {

// DejaVu Sans read once; the bytes live to the end of the process, as raw
// fonts need.
const std::string& dejaVuSans();

// The pixels of PaintPNG(width, height, draw), through a real file.
Pixels drawPng(int width, int height, const qt::DrawFunction& draw);

// The box of the pixels with any ink; all zero when there are none.
struct InkBox {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
  bool empty() const { return right < left; }
};
InkBox inkBox(const Pixels& p);

}  // namespace drawtest
