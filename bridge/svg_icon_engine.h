#pragma once
// The icon engine of icons made from SVG text: draws one document, shared
// by every clone, fitted into the target with its aspect kept.

#include <QByteArray>
#include <QIconEngine>
#include <QSvgRenderer>
#include <memory>
#include <mutex>
#include <utility>

// The document of an icon, parsed when it is first drawn or measured: most
// icons sit in menus that a run may never open, and parsing them all made
// a good part of the program's start.
class SvgIconDocument {
 public:
  explicit SvgIconDocument(QByteArray bytes) : bytes_(std::move(bytes)) {}

  // Parsed once, on whichever thread asks first.
  QSvgRenderer& renderer();

 private:
  std::once_flag parsed_;
  QByteArray bytes_;
  std::unique_ptr<QSvgRenderer> renderer_;
};

class SvgIconEngine : public QIconEngine {
 public:
  explicit SvgIconEngine(std::shared_ptr<SvgIconDocument> document)
      : document_(std::move(document)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QIconEngine* clone() const override { return new SvgIconEngine(document_); }

  // The rectangle the document is drawn into within `target`; empty when
  // the document has no size (an invalid one).
  QRect fitted(const QRect& target) const;

 private:
  std::shared_ptr<SvgIconDocument> document_;
};
