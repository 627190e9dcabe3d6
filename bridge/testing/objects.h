#pragma once
// Toolkit objects for tests: made, watched, and their signals counted.
// Objects cross as void *, the address of their QObject part, as in the
// library's interface.

#include <memory>
#include <string>
#include <vector>

namespace varnel_testing {

// A new widget of one of the toolkit classes "QWidget", "QMainWindow",
// "QPushButton", "QLabel", "QLineEdit", "QComboBox", "QMenu", "QScrollArea",
// "QTextBrowser", "QSpinBox", "QPlainTextEdit", optionally with a parent and
// an object name; null for
// another class.
void* makeWidget(const std::string& className, void* parent = nullptr,
                 const std::string& objectName = {});
void deleteObject(void* object);

void showWidget(void* widget);
void resizeWidget(void* widget, int width, int height);
bool isVisible(void* widget);

// Gives a scroll area a content widget of that size.
void setScrollContent(void* scrollArea, int width, int height);

// A widget's window flags, the toolkit's Qt::WindowFlags.
int windowFlags(void* widget);
void setWindowFlags(void* widget, int flags);
// Whether the widget has a native window of its own.
bool hasNativeWindow(void* widget);

void setBuddy(void* label, void* widget);

// The number of direct children of that class name.
int childrenOfClass(void* object, const std::string& className);
// The number of descendants of that class name, or of those enabled.
int descendantsOfClass(void* object, const std::string& className, bool enabledOnly = false);

// The number of top-level widgets there are now, hidden ones included.
int topLevelWidgetCount();
// The first visible top-level widget with that window title, or null.
void* visibleWindowTitled(const std::string& title);

// The texts of the widget's actions in order (its menu entries, tool-bar
// buttons), "-" for a separator.
std::vector<std::string> actionTexts(void* widget);

// The widget of a tool bar's last item.
void* lastToolBarItem(void* toolBar);
// The widget of a tool bar's item at that index (separators count), or null.
void* toolBarItem(void* toolBar, int index);

// The widget's rectangle on the screen, in pixels.
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
};
ScreenRect globalGeometry(void* widget);

// The family of the font the widget draws with once its style sheets
// apply: the installed family its font resolves to.
std::string fontFamilyInUse(void* widget);

// Tells whether an object still exists, without touching it.
class ObjectWatch {
 public:
  explicit ObjectWatch(void* object);
  ~ObjectWatch();
  bool alive() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Counts the emissions of one signal, as "quitRequested()".
class SignalCounter {
 public:
  SignalCounter(void* object, const std::string& signature);
  ~SignalCounter();
  int count() const;  // -1 when the object has no such signal

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace varnel_testing
