// Widget trees from form descriptions.

#include "bridge/form_loader.h"

#include <QBuffer>
#include <QDir>
#include <QWidget>

#include "bridge/objects.h"
#include "bridge/strings.h"
#include "bridge/varnel.h"

namespace varnel {

namespace {

UiLoader* loader = nullptr;

}  // namespace

void startFormLoader() {
  loader = new UiLoader;
}

}  // namespace varnel

using namespace varnel;

void* QtLoadWidget(const char* xml, const char* directory, void* parent) noexcept {
  if (!xml) return nullptr;
  QWidget* parentWidget = objectAs<QWidget>(parent, "QtLoadWidget");
  if (parent && !parentWidget) return nullptr;
  QByteArray bytes = QByteArray::fromRawData(xml, static_cast<int>(qstrlen(xml)));
  QBuffer device(&bytes);
  device.open(QIODevice::ReadOnly);
  loader->setWorkingDirectory(QDir(utf8Text(directory)));
  return handleOf(loader->load(&device, parentWidget));
}
