#pragma once
// The icon engine of the stock icons: the toolkit's own icon for the file,
// made when the icon is first drawn or measured. The toolkit's SVG engine
// parses the whole file as soon as an icon is made, and most stock icons
// sit in menus that a run may never open.

#include <QIcon>
#include <QIconEngine>
#include <QString>
#include <optional>
#include <utility>

class StockIconEngine : public QIconEngine {
 public:
  explicit StockIconEngine(QString path) : path_(std::move(path)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override;
  void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode,
               QIcon::State state) override;
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override;
  QString iconName() const override;
  QIconEngine* clone() const override;

 private:
  // The toolkit's icon for the file, made on first use. GUI thread only.
  QIcon& icon() const;

  QString path_;
  mutable std::optional<QIcon> icon_;
};
