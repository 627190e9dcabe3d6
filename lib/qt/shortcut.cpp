/*
 * Turns shortcut texts into native shortcuts. onShortcut splits the text with loadShortcuts,
 * creates one toolkit shortcut for each sequence and connects it to the handler, with the given
 * scope owning the shortcuts.
 */
#include "qt/shortcut.h"

#include <utility>

#include "bridge/varnel.h"
#include "qt/native_text.h"
#include "util/text.h"

namespace qt {

UnpackedShortcutOptions unpackShortcutOptions(ShortcutOptions options) {
  return {(options & AutoRepeat) != 0, (options & AppWide) != 0};
}

ShortcutContext WidgetShortcut() {
  return QtShortcutContext_Widget;
}
ShortcutContext WindowShortcut() {
  return QtShortcutContext_Window;
}
ShortcutContext AppShortcut() {
  return QtShortcutContext_Global;
}

std::vector<std::string> loadShortcuts(std::string_view text) {
  std::vector<std::string> keys;
  for (std::string_view piece : util::SplitList(text, " ")) {
    keys.emplace_back(piece);
    if (piece == "Menu") keys.emplace_back("Shift+F10");
    if (piece == "Ctrl+Menu") keys.emplace_back("Ctrl+Shift+F10");
  }
  return keys;
}

void onShortcut(Widget widget, ShortcutContext context, std::string_view text,
                ShortcutOptions options, const Pkg& pkg, std::function<void()> handler) {
  requireLive(pkg);
  const UnpackedShortcutOptions o = unpackShortcutOptions(options);
  // Comes before the widget test, so an application-wide shortcut skips the focus check even when
  // the widget context was asked for.
  if (o.appWide) context = AppShortcut();
  if (context == WidgetShortcut()) {
    handler = [widget, inner = std::move(handler)] {
      if (widget.HasFocus()) inner();
    };
  }
  for (const std::string& keys : loadShortcuts(text)) {
    TempPkg tmp;
    void* shortcut =
        QtCreateShortcut(makeString(keys, tmp), o.autoRepeat ? 1 : 0, context, widget.ptr);
    // Pushed right after creation, so the scope owns the shortcut before it is connected.
    pushObjectDeletion(shortcut, pkg);
    // The handler is passed without a move, as the next sequence needs it again.
    Object{shortcut}.connect("activated()", pkg, handler);
  }
}

void Widget::OnShortcut(std::string_view text, ShortcutOptions options, const Pkg& pkg,
                        std::function<void()> handler) const {
  onShortcut(*this, WidgetShortcut(), text, options, pkg, std::move(handler));
}

std::string DescribeKeySequence(std::string_view keys) {
  TempPkg tmp;
  return consumeString(QtDescribeKeySequence(makeString(keys, tmp)));
}

}  // namespace qt
