// Icons: stock icons of the bundle, icons from SVG text, and drawing them.

#include <QPixmap>
#include <memory>

#include "bridge/painting.h"
#include "bridge/strings.h"
#include "bridge/svg_icon_engine.h"

using namespace varnel;

namespace {

_QtIcon* newIcon(QIcon icon) {
  return reinterpret_cast<_QtIcon*>(new QIcon(std::move(icon)));
}

}  // namespace

// Through the toolkit's SVG icon engine; an unknown name shows nothing.
_QtIcon* QtCreateIconFromStock(_QtString* name) noexcept {
  if (!name) return newIcon(QIcon());
  return newIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(*qString(name))));
}

_QtIcon* QtCreateIconFromSvgData(const char* data, int length) noexcept {
  auto renderer = std::make_shared<QSvgRenderer>();
  if (data && length > 0) renderer->load(QByteArray(data, length));
  return newIcon(QIcon(new SvgIconEngine(std::move(renderer))));
}

_QtIcon* QtCreateNullIcon() noexcept {
  return newIcon(QIcon());
}

void QtDeleteIcon(_QtIcon* icon) noexcept {
  delete qIcon(icon);
}

void QtPainterDrawIcon(_QtPainter* painter, double x, double y, double width, double height,
                       _QtIcon* icon) noexcept {
  if (!painter || !icon) return;
  const int w = wholePixels(width), h = wholePixels(height);
  if (w <= 0 || h <= 0) return;
  const QPixmap pixmap = qIcon(icon)->pixmap(QSize(w, h), QIcon::Normal, QIcon::Off);
  qPainter(painter)->drawPixmap(QRect(static_cast<int>(x), static_cast<int>(y), w, h), pixmap);
}
