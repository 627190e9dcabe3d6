/*
 * Forwards an icon engine's calls to one inner QIcon, which the first call needing it builds from
 * the path and later calls share. Painting takes the same road as a request for a pixmap.
 */
#include "bridge/stock_icon_engine.h"

#include <QPainter>
#include <QPaintDevice>

QIcon& StockIconEngine::icon() const {
  if (!icon_) icon_.emplace(path_);
  return *icon_;
}

// As the toolkit's icon engines paint: their pixmap at the device's
// resolution, drawn into the rectangle.
void StockIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                            QIcon::State state) {
  QSize size = rect.size();
  // On a device of ratio 2 a 16 × 16 rectangle asks for a 32 × 32 pixmap, drawn back into the 16 ×
  // 16 rectangle.
  if (painter->device()) size *= painter->device()->devicePixelRatioF();
  painter->drawPixmap(rect, pixmap(size, mode, state));
}

QSize StockIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) {
  return icon().actualSize(size, mode, state);
}

QPixmap StockIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
  return icon().pixmap(size, mode, state);
}

void StockIconEngine::addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) {
  icon().addPixmap(pixmap, mode, state);
}

void StockIconEngine::addFile(const QString& fileName, const QSize& size, QIcon::Mode mode,
                              QIcon::State state) {
  icon().addFile(fileName, size, mode, state);
}

QList<QSize> StockIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state) const {
  return icon().availableSizes(mode, state);
}

QString StockIconEngine::iconName() const {
  return icon().name();
}

QIconEngine* StockIconEngine::clone() const {
  auto* copy = new StockIconEngine(path_);
  // Carries over pixmaps and files added to the icon, which the path alone would not bring back;
  // an unmade icon stays unmade.
  copy->icon_ = icon_;
  return copy;
}
