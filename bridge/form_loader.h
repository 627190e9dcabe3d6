#pragma once
// The one loader of form descriptions (the toolkit's form XML).

#include <QUiLoader>

namespace varnel {

// Start-up: makes the loader.
void startFormLoader();

}  // namespace varnel

// Builds only the toolkit's own classes: it never looks for form plug-ins,
// so nothing from the environment's plug-in folders is loaded into the
// program.
class UiLoader : public QUiLoader {
  Q_OBJECT

 public:
  UiLoader() { clearPluginPaths(); }

  QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override {
    return QUiLoader::createWidget(className, parent, name);
  }
};
