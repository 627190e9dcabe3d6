#include "bridge/gl_integration.h"

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformintegration.h>

namespace varnel {

namespace {

constexpr char kVariable[] = "QT_XCB_GL_INTEGRATION";

}  // namespace

bool chooseNoGlIntegration() {
  if (qEnvironmentVariableIsSet(kVariable)) return false;
  qputenv(kVariable, "none");
  return true;
}

void settleGlIntegration(bool chosenHere) {
  if (!chosenHere) return;
  // The X platform reads the variable once, when it is first asked about
  // OpenGL; asking now keeps the choice after the variable is gone.
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    if (QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration()) {
      platform->hasCapability(QPlatformIntegration::OpenGL);
    }
  }
  qunsetenv(kVariable);
}

}  // namespace varnel
