/*
 * Registers a recorder as Qt's handler for one URL scheme and hands back copies of the addresses
 * it collected.
 */
#include "bridge/testing/url_handler.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

namespace {

class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  std::vector<std::string> urls;

 public slots:
  // Qt calls this slot by name, so it must match the string given to setUrlHandler.
  void open(const QUrl& url) { urls.push_back(url.toEncoded().toStdString()); }
};

}  // namespace

namespace varnel_testing {

struct UrlHandler::Impl {
  QString scheme;
  UrlRecorder recorder;
};

UrlHandler::UrlHandler(const std::string& scheme) : impl_(std::make_unique<Impl>()) {
  impl_->scheme = QString::fromStdString(scheme);
  QDesktopServices::setUrlHandler(impl_->scheme, &impl_->recorder, "open");
}

UrlHandler::~UrlHandler() {
  // Done while the recorder still exists: impl_ is destroyed after this body.
  QDesktopServices::unsetUrlHandler(impl_->scheme);
}

std::vector<std::string> UrlHandler::urls() const {
  return impl_->recorder.urls;
}

}  // namespace varnel_testing

#include "url_handler.moc"
