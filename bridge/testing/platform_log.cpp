/*
 * Diverts log messages of the category "varnel.platform" into a list shared by the whole process
 * and passes the rest to the handler installed before. The mutex guards the list because Qt calls
 * a handler on whichever thread logs.
 */
#include "bridge/testing/platform_log.h"

#include <QLoggingCategory>
#include <QtGlobal>
#include <cstring>
#include <mutex>

namespace varnel_testing {

namespace {

std::mutex mutex;
std::vector<std::string> captured;
QtMessageHandler previous = nullptr;

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (context.category && std::strcmp(context.category, "varnel.platform") == 0) {
    std::lock_guard lock(mutex);
    captured.push_back(message.toStdString());
    return;
  }
  if (previous) previous(type, context, message);
}

}  // namespace

PlatformLog::PlatformLog() {
  // The list outlives each instance, so lines left by an earlier one are dropped first.
  clear();
  previous = qInstallMessageHandler(handle);
  QLoggingCategory::setFilterRules(QStringLiteral("varnel.platform.debug=true"));
}

PlatformLog::~PlatformLog() {
  QLoggingCategory::setFilterRules(QStringLiteral("varnel.platform.debug=false"));
  qInstallMessageHandler(previous);
  previous = nullptr;
}

std::vector<std::string> PlatformLog::lines() const {
  std::lock_guard lock(mutex);
  return captured;
}

void PlatformLog::clear() {
  std::lock_guard lock(mutex);
  captured.clear();
}

}  // namespace varnel_testing
