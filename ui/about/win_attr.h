#pragma once
// The attribution windows: the open-source components of this build and
// their licences, one window per page. A page's window is made on first
// use and shown again (raised and activated when visible) by every later
// opening of the same key, whatever content that opening passes.

#include <optional>
#include <string>
#include <string_view>

#include "qt/controls.h"
#include "qt/pkg.h"
#include "qt/widget_record.h"
#include "qt/window.h"

namespace ui {

struct AttrWidgets {
  qt::TextBrowser Content;
  qt::PushButton Close;
};
ZENTRIVO_WIDGET_RECORD(AttrWidgets, Content, Close)

using AttrWindow = qt::Window<AttrWidgets>;

// What the content text of a window is.
enum class AttrContent {
  Url = 0,   // an address the text browser loads (a page among the bridge's resources)
  Html = 1,  // an attribution page, shown through attrHtmlInflate
  Text = 2,  // plain text (a licence)
};

// Shows the window of the key ("index" for the main page, else the link
// that opened it), making it in the scope first when there is none. The
// subtitle, when not empty, follows the form's title after " - ".
void OpenAttrWindow(const std::string& key, AttrContent kind, std::string_view content,
                    std::string_view subtitle, const qt::Pkg& pkg);

// The window of the key, while there is one.
std::optional<AttrWindow> AttrWindowOf(const std::string& key);

// A new, hidden attribution window whose links lead to further windows.
AttrWindow createAttrWindow(AttrContent kind, std::string_view content, std::string_view subtitle,
                            const qt::Pkg& pkg);

// Fills in the running system ("SYSTEM" becomes "linux") and the toolkit's
// major version ("QTVER").
std::string attrHtmlInflate(std::string_view html);

// The attribution pages with their shared style sheet: "index", the main
// page, and "qt-dyn-deps-5", the libraries the toolkit links dynamically.
std::string attrPage(std::string_view name);
// A page of that body with the shared style sheet.
std::string attrPageHtml(std::string_view body);

// What a click on a link of an attribution window does: "license://NAME"
// opens that licence, "page://qt-dyn-deps-N" that page, "qrc:/..." a page
// of the bridge's resources, and http(s) addresses go to the system
// browser (a failed open says where the page is). Anything else does
// nothing.
void attrLinkClicked(const std::string& target, const qt::Pkg& pkg);

}  // namespace ui
