/*
 * Sets the accessibility state through the platform integration's own object, then reads it back
 * from QAccessible, so true means that the toolkit really reports the state asked for.
 */
#include "bridge/testing/accessibility.h"

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <QAccessible>

namespace varnel_testing {

bool setAccessibilityActive(bool active) {
  QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
  QPlatformAccessibility* accessibility = integration ? integration->accessibility() : nullptr;
  if (!accessibility) return false;
  accessibility->setActive(active);
  return QAccessible::isActive() == active;
}

}  // namespace varnel_testing
