/*
 * Reads the text and colours of a QTextBrowser passed as an untyped pointer; null or a QObject of
 * another class gives an empty string.
 */
#include "bridge/testing/text_documents.h"

#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

namespace varnel_testing {

namespace {

QTextBrowser* browserOf(void* object) {
  return qobject_cast<QTextBrowser*>(static_cast<QObject*>(object));
}

}  // namespace

std::string plainTextOf(void* textBrowser) {
  QTextBrowser* browser = browserOf(textBrowser);
  return browser ? browser->toPlainText().toStdString() : std::string();
}

std::string textColorOf(void* textBrowser, const std::string& fragment) {
  QTextBrowser* browser = browserOf(textBrowser);
  if (!browser) return {};
  const QTextCursor found = browser->document()->find(QString::fromStdString(fragment));
  if (found.isNull()) return {};
  const QBrush brush = found.charFormat().foreground();
  // Text without its own foreground has a NoBrush brush, whose colour would otherwise read as
  // black, "#000000".
  if (brush.style() == Qt::NoBrush) return "none";
  return brush.color().name().toStdString();
}

}  // namespace varnel_testing
