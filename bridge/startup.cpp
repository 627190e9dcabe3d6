// Start-up, the event loop and shutdown of the toolkit.

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <string>

#include "bridge/application.h"
#include "bridge/fonts.h"
#include "bridge/form_loader.h"
#include "bridge/gl_integration.h"
#include "bridge/objects.h"
#include "bridge/platform/display.h"
#include "bridge/strings.h"
#include "bridge/task_queue.h"
#include "bridge/timers.h"

namespace varnel {

namespace {

bool initialised = false;
Application* application = nullptr;

// The application object keeps pointers into these for the whole run.
std::string programPath;
char* argv[2] = {nullptr, nullptr};
int argc = 1;

// The toolkit's own texts (standard buttons, key names) in Japanese, never
// in the system's language; English when the file is missing.
void loadTranslation(Application* app) {
  auto* translator = new QTranslator(app);
  const QString name =
      QStringLiteral("qtbase_") + QLocale(QLocale::Japanese, QLocale::Japan).name();
  if (translator->load(name, QLibraryInfo::location(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  }
}

}  // namespace

}  // namespace varnel

using namespace varnel;

void QtInit(_QtString* path) noexcept {
  if (initialised) return;
  programPath = textOf(path).toLocal8Bit().toStdString();
  argv[0] = programPath.data();

  // Sizes are device pixels; fonts are scaled by the library itself.
  QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
  const bool noGl = chooseNoGlIntegration();
  application = new Application(argc, argv);
  settleGlIntegration(noGl);
  application->setQuitOnLastWindowClosed(false);

  auto* style = new ProxyStyle;
  QApplication::setStyle(style);
  QApplication::setPalette(style->standardPalette());

  loadTranslation(application);
  QCoreApplication::setAttribute(Qt::AA_DisableWindowContextHelpButton);

  startTaskQueue();
  startTimerOwner();
  startFormLoader();

  takeFontSettings();
  initialised = true;
}

int QtMain() noexcept {
  return QApplication::exec();
}

void QtExit(int code) noexcept {
  QCoreApplication::exit(code);
}

void QtDispose() noexcept {
  if (!initialised) return;
  delete application;
  application = nullptr;
  platform::flushClipboard();
}

void* QtApplication() noexcept {
  return handleOf(application);
}
