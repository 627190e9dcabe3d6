#pragma once
// Keyboard shortcuts on a widget, its window or the whole application, and
// the texts that name them. A shortcut text holds key sequences in the
// toolkit's text form separated by single blanks ("Ctrl+Y Ctrl+Shift+Z",
// "Return Enter"); "" is none. GUI thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "qt/pkg.h"
#include "qt/widget.h"

namespace qt {

// Shortcut options, a bit set; other bits mean nothing.
using ShortcutOptions = int;
// Fires again while the keys are held.
inline constexpr ShortcutOptions AutoRepeat = 0x01;
// Anywhere in the application, whatever context was asked for.
inline constexpr ShortcutOptions AppWide = 0x10;

struct UnpackedShortcutOptions {
  bool autoRepeat = false;
  bool appWide = false;
};
UnpackedShortcutOptions unpackShortcutOptions(ShortcutOptions options);

// Where a shortcut acts: the bridge's QtShortcutContext_ values (the focus
// widget, the active window, the application).
using ShortcutContext = int;
ShortcutContext WidgetShortcut();
ShortcutContext WindowShortcut();
ShortcutContext AppShortcut();

// The key sequences of a shortcut text, in order. The context-menu key
// brings the key that stands in for it on keyboards without one: "Menu" is
// followed by "Shift+F10", "Ctrl+Menu" by "Ctrl+Shift+F10" (whole pieces
// only: "Shift+Menu" stays alone).
std::vector<std::string> loadShortcuts(std::string_view text);

// Runs the handler when any of the text's key sequences is pressed in the
// context, until the scope is disposed; one native shortcut per sequence.
// In the widget context the handler runs only while the widget has the
// keyboard focus: the toolkit also reports a widget shortcut while a popup
// of another window holds the keyboard.
void onShortcut(Widget widget, ShortcutContext context, std::string_view text,
                ShortcutOptions options, const Pkg& pkg, std::function<void()> handler);

// The toolkit's display text of a key sequence.
std::string DescribeKeySequence(std::string_view keys);

}  // namespace qt
