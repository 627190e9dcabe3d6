// Control-specific functions: buttons, combo boxes and text browsers.

#include <QAbstractButton>
#include <QComboBox>
#include <QTextBrowser>
#include <QUrl>

#include "bridge/objects.h"
#include "bridge/painting.h"
#include "bridge/strings.h"
#include "bridge/varnel.h"

using namespace varnel;

void QtButtonClick(void* button) noexcept {
  if (auto* b = objectAs<QAbstractButton>(button, "QtButtonClick")) b->click();
}

void QtButtonSetIcon(void* button, _QtIcon* icon) noexcept {
  auto* b = objectAs<QAbstractButton>(button, "QtButtonSetIcon");
  if (b && icon) b->setIcon(*qIcon(icon));
}

void QtComboBoxAppendItem(void* comboBox, _QtString* text) noexcept {
  auto* box = objectAs<QComboBox>(comboBox, "QtComboBoxAppendItem");
  if (box && text) box->addItem(*qString(text));
}

// One item at a time, so that the program's handlers see every change of
// the current index.
void QtComboBoxClear(void* comboBox) noexcept {
  auto* box = objectAs<QComboBox>(comboBox, "QtComboBoxClear");
  if (!box) return;
  while (box->count() > 0) box->removeItem(0);
}

int QtComboBoxGetItemCount(void* comboBox) noexcept {
  auto* box = objectAs<QComboBox>(comboBox, "QtComboBoxGetItemCount");
  return box ? box->count() : 0;
}

void* QtTextBrowserOnAnchorClick(void* textBrowser, callback_t callback,
                                 uint64_t payload) noexcept {
  auto* browser = objectAs<QTextBrowser>(textBrowser, "QtTextBrowserOnAnchorClick");
  if (!browser || !callback) return nullptr;
  // The owner is the connection's context: deleting it ends the connection.
  auto* owner = new QObject;
  QObject::connect(browser, &QTextBrowser::anchorClicked, owner,
                   [browser, callback, payload](const QUrl& url) {
                     // Already resolved against the page it is on.
                     browser->setProperty("varnel_href", url.toString());
                     callback(payload);
                   });
  return handleOf(owner);
}

void QtTextBrowserSetUrl(void* textBrowser, _QtString* url) noexcept {
  auto* browser = objectAs<QTextBrowser>(textBrowser, "QtTextBrowserSetUrl");
  if (browser && url) browser->setSource(QUrl(*qString(url), QUrl::TolerantMode));
}
