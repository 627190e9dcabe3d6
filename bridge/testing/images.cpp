/*
 * Brings pixels from Qt images, widgets, the screen, PNG data and icons into the plain Image
 * struct. Each source becomes a QImage first and then passes through fromQImage, so results share
 * one format and can be compared value by value. The library's image and icon handles are
 * reinterpreted as QImage and QIcon pointers. toolkitIcon and cloneIcon work the other way and
 * return icons allocated with new.
 */
#include "bridge/testing/images.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace varnel_testing {

namespace {

// The conversion undoes premultiplied colour: half-transparent pure red comes out as 0x80FF0000,
// not 0x80800000. A null image gives an empty result.
Image fromQImage(const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  Image out;
  out.width = image.width();
  out.height = image.height();
  out.argb.reserve(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    out.argb.insert(out.argb.end(), line, line + out.width);
  }
  return out;
}

}  // namespace

// A point outside the image reads as transparent black, the same as a real pixel of that value. In
// an image 10 wide, (3, 2) is element 23.
Pixel Image::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  const QRgb c = argb[static_cast<size_t>(y) * width + x];
  return {qRed(c), qGreen(c), qBlue(c), qAlpha(c)};
}

bool Image::anyInk() const {
  for (uint32_t c : argb) {
    if (qAlpha(c) != 0) return true;
  }
  return false;
}

bool Image::save(const std::string& path) const {
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    std::copy(argb.begin() + static_cast<ptrdiff_t>(y) * width,
              argb.begin() + static_cast<ptrdiff_t>(y + 1) * width,
              reinterpret_cast<QRgb*>(image.scanLine(y)));
  }
  return image.save(QString::fromStdString(path), "PNG");
}

Image imageOf(_QtImage* image) {
  return fromQImage(*reinterpret_cast<QImage*>(image));
}

// The grab is in device pixels: at a pixel ratio of 2, a widget 100 wide gives 200 columns.
Image grabWidget(void* widget) {
  return fromQImage(qobject_cast<QWidget*>(static_cast<QObject*>(widget))->grab().toImage());
}

Image renderWidget(void* widget, int width, int height, int visibleWidth) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  // Columns from visibleWidth on are not painted and keep the transparent fill.
  qobject_cast<QWidget*>(static_cast<QObject*>(widget))
      ->render(&image, QPoint(), QRegion(0, 0, visibleWidth, height));
  return fromQImage(image);
}

Image grabScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  // Window 0 stands for the whole screen.
  return screen ? fromQImage(screen->grabWindow(0).toImage()) : Image();
}

Image decodePng(const std::string& bytes) {
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                          static_cast<int>(bytes.size()), "PNG")) {
    return {};
  }
  return fromQImage(image);
}

// The pixmap can be smaller than the size asked for, so read the result's own width and height.
Image iconPixmap(_QtIcon* icon, int width, int height, bool disabled) {
  const QIcon::Mode mode = disabled ? QIcon::Disabled : QIcon::Normal;
  return fromQImage(reinterpret_cast<QIcon*>(icon)->pixmap(QSize(width, height), mode).toImage());
}

Image iconPainted(_QtIcon* icon, int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // The block ends the painter before the image is read.
    QPainter painter(&image);
    reinterpret_cast<QIcon*>(icon)->paint(&painter, QRect(0, 0, width, height));
  }
  return fromQImage(image);
}

_QtIcon* toolkitIcon(const std::string& path) {
  return reinterpret_cast<_QtIcon*>(new QIcon(QString::fromStdString(path)));
}

_QtIcon* cloneIcon(_QtIcon* icon) {
  auto* copy = new QIcon(*reinterpret_cast<QIcon*>(icon));
  // Adding to a shared icon detaches it, which clones its engine.
  QPixmap dot(1, 1);
  dot.fill(Qt::transparent);
  // The dot is stored for the Active mode, which iconPixmap does not ask for.
  copy->addPixmap(dot, QIcon::Active);
  return reinterpret_cast<_QtIcon*>(copy);
}

}  // namespace varnel_testing
