/*
 * Asks Qt for its current state and turns the answers into standard types, so that callers need no
 * Qt headers. Each function stands alone; only constant lookup tables persist between calls.
 * Unknown path names and enumerators give an empty string or nullopt, while the font, style and
 * style-sheet functions count on a running QApplication.
 */
#include "bridge/testing/toolkit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QMetaEnum>
#include <QProxyStyle>
#include <QStyle>
#include <QTranslator>
#include <QWidget>
#include <map>

namespace varnel_testing {

FontInfo applicationFont() {
  const QFont f = QApplication::font();
  return {f.family().toStdString(), f.pointSize(), f.weight(), static_cast<int>(f.style())};
}

// The cast is unchecked, so the pointer must be a live QWidget and not null.
FontInfo widgetFont(void* widget) {
  const QFont f = static_cast<QWidget*>(widget)->font();
  return {f.family().toStdString(), f.pointSize(), f.weight(), static_cast<int>(f.style())};
}

std::string styleSheet() {
  return qApp->styleSheet().toStdString();
}

std::string baseStyleName() {
  QStyle* style = QApplication::style();
  // A proxy's own name would hide the style it wraps, so one layer is taken off.
  if (auto* proxy = qobject_cast<QProxyStyle*>(style)) style = proxy->baseStyle();
  return style->objectName().toStdString();
}

int styleHint(int hint) {
  return QApplication::style()->styleHint(static_cast<QStyle::StyleHint>(hint));
}

std::string translate(const char* context, const char* source) {
  return QCoreApplication::translate(context, source).toStdString();
}

void* applicationObject() {
  return QCoreApplication::instance();
}

int translatorCount() {
  QCoreApplication* app = QCoreApplication::instance();
  // Translators nested deeper are left out; without an application the count is 0.
  return app ? app->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly).size() : 0;
}

std::string libraryPath(const std::string& which) {
  static const std::map<std::string, QLibraryInfo::LibraryLocation> locations = {
      {"Prefix", QLibraryInfo::PrefixPath},
      {"Plugins", QLibraryInfo::PluginsPath},
      {"Translations", QLibraryInfo::TranslationsPath}};
  auto it = locations.find(which);
  return it == locations.end() ? std::string() : QLibraryInfo::location(it->second).toStdString();
}

std::optional<int> toolkitEnumerator(const std::string& scope, const std::string& key) {
  // The input modes are not registered with the meta-object system.
  if (scope == "QInputDialog") {
    static const std::map<std::string, int> modes = {{"TextInput", QInputDialog::TextInput},
                                                     {"IntInput", QInputDialog::IntInput},
                                                     {"DoubleInput", QInputDialog::DoubleInput}};
    auto it = modes.find(key);
    return it == modes.end() ? std::nullopt : std::optional<int>(it->second);
  }
  static const std::map<std::string, const QMetaObject*> scopes = {
      {"Qt", qt_getQtMetaObject()},
      {"QEvent", &QEvent::staticMetaObject},
      {"QFileDialog", &QFileDialog::staticMetaObject},
      {"QMessageBox", &QMessageBox::staticMetaObject},
      {"QFont", &QFont::staticMetaObject}};
  auto it = scopes.find(scope);
  if (it == scopes.end()) return std::nullopt;
  const QMetaObject* meta = it->second;
  // The enums, inherited ones included, are tried in index order and the first that holds the key
  // wins: "Qt" with "Key_Return" passes over the others until Key gives 0x01000004.
  for (int i = 0; i < meta->enumeratorCount(); ++i) {
    bool ok = false;
    const int value = meta->enumerator(i).keyToValue(key.c_str(), &ok);
    // keyToValue returns -1 for a missing key, which could also be a real value, so only ok
    // decides.
    if (ok) return value;
  }
  return std::nullopt;
}

bool resourceExists(const std::string& path) {
  return QFile::exists(QString::fromStdString(path));
}

std::string readResource(const std::string& path) {
  QFile file(QString::fromStdString(path));
  // A file that cannot be opened reads like an empty one; resourceExists tells a missing file
  // apart.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

std::vector<std::string> resourceFiles(const std::string& folder) {
  std::vector<std::string> names;
  // Subfolders are left out, and a folder that does not exist gives an empty list.
  for (const QString& name : QDir(QString::fromStdString(folder)).entryList(QDir::Files)) {
    names.push_back(name.toStdString());
  }
  return names;
}

}  // namespace varnel_testing
