/*
 * Passes the control operations that properties and signals don't cover on to the bridge's C
 * functions. Text and icons are converted into a TempPkg local to the call, so the converted data
 * lasts through the bridge call and is gone on return. The two functions that take a Pkg leave
 * something installed on the control, so each also pushes the matching removal onto that Pkg.
 */
#include "qt/control_helpers.h"

#include <utility>

#include "bridge/varnel.h"
#include "qt/callback_entry.h"
#include "qt/callback_registry.h"
#include "qt/icon.h"
#include "qt/native_text.h"

namespace qt {

void setFont(Widget widget, std::string_view family, int size, int style, int weight) {
  TempPkg tmp;
  QtWidgetSetFont(widget.ptr, makeString(family, tmp), size, style, weight);
}

void lineEditApplyNumKeyFilter(Widget lineEdit, bool decimalPoint, const Pkg& pkg) {
  // Comes before the filter is added, because its removal is pushed onto this same scope.
  requireLive(pkg);
  void* filter = QtLineEditAddNumKeyFilter(lineEdit.ptr, decimalPoint ? 1 : 0);
  pkg.push([edit = lineEdit.ptr, filter] { QtLineEditRemoveNumKeyFilter(edit, filter); });
}

int comboBoxGetItemCount(Widget comboBox) {
  return QtComboBoxGetItemCount(comboBox.ptr);
}

void comboBoxAppendItem(Widget comboBox, std::string_view text) {
  TempPkg tmp;
  QtComboBoxAppendItem(comboBox.ptr, makeString(text, tmp));
}

void comboxBoxClear(Widget comboBox) {
  QtComboBoxClear(comboBox.ptr);
}

void buttonClick(Widget button) {
  QtButtonClick(button.ptr);
}

void buttonSetIcon(Widget button, std::string_view icon) {
  TempPkg tmp;
  QtButtonSetIcon(button.ptr, makeIcon(icon, tmp));  // the bridge copies the icon
}

void textBrowserSetUrl(Widget textBrowser, std::string_view url) {
  TempPkg tmp;
  QtTextBrowserSetUrl(textBrowser.ptr, makeString(url, tmp));
}

void textBrowserOnAnchorClick(Widget textBrowser, const Pkg& pkg,
                              std::function<void(const std::string&)> handler) {
  requireLive(pkg);
  // The callback takes no arguments, so the clicked address is read from the browser's varnel_href
  // property when it runs.
  Registration r = makeCallback([textBrowser, handler = std::move(handler)] {
    handler(textBrowser.getPropString("varnel_href"));
  });
  void* connection = QtTextBrowserOnAnchorClick(textBrowser.ptr, callbackCaller, r.id);
  pkg.push([connection, release = r.release] {
    QtDeleteObjectLater(connection);  // the bridge stops calling first
    release();
  });
}

}  // namespace qt
