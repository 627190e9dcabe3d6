#pragma once
// The icon engine of icons made from SVG text: draws one parsed document,
// shared by every clone, fitted into the target with its aspect kept.

#include <QIconEngine>
#include <QSvgRenderer>
#include <memory>

class SvgIconEngine : public QIconEngine {
 public:
  explicit SvgIconEngine(std::shared_ptr<QSvgRenderer> renderer) : renderer_(std::move(renderer)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QIconEngine* clone() const override { return new SvgIconEngine(renderer_); }

  // The rectangle the document is drawn into within `target`; empty when
  // the document has no size (an invalid one).
  QRect fitted(const QRect& target) const;

 private:
  std::shared_ptr<QSvgRenderer> renderer_;
};
