// Widget trees from form descriptions.

#include "bridge/form_loader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QWidget>

#include "bridge/objects.h"
#include "bridge/strings.h"
#include "bridge/varnel.h"

namespace varnel {

namespace {

UiLoader* loader = nullptr;

}  // namespace

void startFormLoader() {
  // The toolkit's loader loads every form plug-in below the toolkit's
  // plug-in folders as it is constructed, before its plug-in paths can be
  // cleared (the designer's web and quick widgets bring in whole browser
  // and scene engines): it is constructed while there are no such folders.
  const QStringList paths = QCoreApplication::libraryPaths();
  QCoreApplication::setLibraryPaths({});
  loader = new UiLoader;
  QCoreApplication::setLibraryPaths(paths);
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
