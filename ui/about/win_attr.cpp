/*
 * Shows attribution texts in windows that are made on first use and kept in a map by key, so a
 * second opening displays the same window. OpenAttrWindow looks the key up or has createAttrWindow
 * load the form and fill its browser according to the kind of content. Clicks in that browser go
 * to attrLinkClicked, which opens a further window keyed by the link's target, or hands a web
 * address to the desktop.
 */
#include "ui/about/win_attr.h"

#include <map>
#include <span>
#include <utility>

#include "qt/text_services.h"
#include "qt/toolkit.h"
#include "ui/about/open_address.h"
#include "ui/expr/expr_lang.h"
#include "ui/forms/forms.h"
#include "util/panic.h"
#include "util/text.h"

namespace ui {

// Compiled in from resources/attributions/ (cmake/embed.cmake).
std::span<const std::pair<std::string_view, std::string_view>> embeddedAttributionPages();

namespace {

std::string_view embeddedPage(std::string_view name) {
  for (const auto& [key, bytes] : embeddedAttributionPages()) {
    if (key == name) return bytes;
  }
  // A name without a compiled-in page is a programming error here, so it panics and does not give
  // an empty page.
  util::Panic("invalid argument");
}

// One window per key. An entry leaves with its window's scope, so a later
// opening in another scope never reaches a deleted window.
std::map<std::string, AttrWindow>& attrWindows() {
  static std::map<std::string, AttrWindow> windows;
  return windows;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search goes on behind the inserted text, so replacing "a" by "aa" ends. from must not be
  // empty, since it would match everywhere.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string attrHtmlInflate(std::string_view html) {
  std::string out(html);
  // Plain text replacement: the words are exchanged wherever they occur, inside tags as well.
  replaceAll(out, "SYSTEM", "linux");
  replaceAll(out, "QTVER", std::to_string(qt::MajorVersion()));
  return out;
}

std::string attrPageHtml(std::string_view body) {
  std::string page = "<html><head><style>";
  page += embeddedPage("style");
  page += "</style></head><body>";
  page += body;
  page += "</body></html>";
  return page;
}

std::string attrPage(std::string_view name) {
  return attrPageHtml(embeddedPage(name));
}

std::optional<AttrWindow> AttrWindowOf(const std::string& key) {
  const auto& windows = attrWindows();
  const auto found = windows.find(key);
  if (found == windows.end()) return std::nullopt;
  return found->second;
}

AttrWindow createAttrWindow(AttrContent kind, std::string_view content, std::string_view subtitle,
                            const qt::Pkg& pkg) {
  AttrWindow w = qt::LoadWindow<AttrWidgets>(Form("attrWindow"), 0, {}, pkg);
  const qt::WindowBase window = w;
  auto hide = [window] { window.Hide(); };
  w.OnEnterKey(pkg, hide);
  w.OnCloseShortcut(pkg, hide);
  w.Widgets->Close.OnClick(pkg, hide);
  const qt::TextBrowser browser = w.Widgets->Content;
  switch (kind) {
    case AttrContent::Url:
      browser.SetUrl(content);
      break;
    case AttrContent::Html:
      // Only this kind has its placeholders filled in; the other two pass their content on as it
      // is.
      browser.SetHtml(attrHtmlInflate(content));
      break;
    case AttrContent::Text:
      browser.SetText(content);
      break;
  }
  // The handler keeps its own copy of pkg, so windows opened from a link belong to the same scope
  // as this one.
  browser.OnAnchorClick(pkg, [pkg](const std::string& target) { attrLinkClicked(target, pkg); });
  if (!subtitle.empty()) w.SetTitle(w.Title() + " - " + std::string(subtitle));
  return w;
}

void OpenAttrWindow(const std::string& key, AttrContent kind, std::string_view content,
                    std::string_view subtitle, const qt::Pkg& pkg) {
  auto& windows = attrWindows();
  if (const auto found = windows.find(key); found != windows.end()) {
    found->second.Display();
    return;
  }
  const AttrWindow w = createAttrWindow(kind, content, subtitle, pkg);
  windows.emplace(key, w);
  // Runs when the scope ends. The pointer is compared so that only this window's entry is erased,
  // not one another window has since put under the same key.
  pkg.push([key, ptr = w.ptr] {
    auto& all = attrWindows();
    if (const auto it = all.find(key); it != all.end() && it->second.ptr == ptr) all.erase(it);
  });
  w.Display();
}

void attrLinkClicked(const std::string& target, const qt::Pkg& pkg) {
  constexpr std::string_view kLicense = "license://";
  constexpr std::string_view kPage = "page://";
  if (startsWith(target, kLicense)) {
    const auto& texts = attributionTexts();
    const auto found = texts.find(std::string_view(target).substr(kLicense.size()));
    // A licence name without a text is ignored, and no window opens.
    if (found != texts.end()) {
      OpenAttrWindow(target, AttrContent::Text, found->second, found->first, pkg);
    }
  }
  if (startsWith(target, kPage)) {
    // This build has the toolkit's major version 5 only.
    if (std::string_view(target).substr(kPage.size()) == "qt-dyn-deps-5") {
      OpenAttrWindow(target, AttrContent::Html, attrPage("qt-dyn-deps-5"),
                     "Qt Dependencies (Dynamically Linked, 5)", pkg);
    }
  }
  if (startsWith(target, "qrc:/")) {
    std::string_view name = target;
    // "qrc:/a/zlib.txt" is cut to "zlib.txt" and then to "zlib" for the title. The prefix
    // guarantees a slash, and a name without a dot is kept whole.
    name = name.substr(name.rfind('/') + 1);
    name = name.substr(0, name.find('.'));
    OpenAttrWindow(target, AttrContent::Url, target,
                   "Qt Depedencies (Bundled, " + std::to_string(qt::MajorVersion()) +
                       "): " + std::string(name),
                   pkg);
  }
  // The prefixes tested here exclude one another, so at most one branch acts on a target; other
  // schemes do nothing.
  if (startsWith(target, "http://") || startsWith(target, "https://")) OpenAddress(target);
}

}  // namespace ui
