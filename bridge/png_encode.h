// PNG encoding of images, tuned for the exporter's wide, mostly transparent
// pictures.
#pragma once

#include <QByteArray>
#include <QImage>

namespace varnel {

// Appends the PNG file of `image` (8-bit RGBA, lossless) to `out`; false,
// with `out` unspecified, when encoding fails or the image is empty.
bool encodePng(const QImage& image, QByteArray* out);

}  // namespace varnel
