// Icons: stock icons of the bundle, icons from SVG text, and drawing them.

#include <QHash>
#include <QPixmap>
#include <memory>

#include "bridge/painting.h"
#include "bridge/stock_icon_engine.h"
#include "bridge/strings.h"
#include "bridge/svg_icon_engine.h"

using namespace varnel;

namespace {

_QtIcon* newIcon(QIcon icon) {
  return reinterpret_cast<_QtIcon*>(new QIcon(std::move(icon)));
}

// The stock icons made so far. The engine reads and parses the file for
// every new icon once it is drawn, and editors and fields make the same
// few icons again and again; the bundle's files never change. Never
// freed, so that no icon is destroyed after the application object at
// exit. GUI thread only.
QIcon stockIcon(const QString& name) {
  static auto* made = new QHash<QString, QIcon>();
  const auto found = made->constFind(name);
  if (found != made->constEnd()) return *found;
  QIcon icon(new StockIconEngine(QStringLiteral(":/icons/%1.svg").arg(name)));
  made->insert(name, icon);
  return icon;
}

}  // namespace

// Through the toolkit's SVG icon engine; an unknown name shows nothing.
_QtIcon* QtCreateIconFromStock(_QtString* name) noexcept {
  if (!name) return newIcon(QIcon());
  return newIcon(stockIcon(*qString(name)));
}

_QtIcon* QtCreateIconFromSvgData(const char* data, int length) noexcept {
  QByteArray bytes = data && length > 0 ? QByteArray(data, length) : QByteArray();
  return newIcon(QIcon(new SvgIconEngine(std::make_shared<SvgIconDocument>(std::move(bytes)))));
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
