#pragma once
// The control kinds of the forms and the code: each is a Widget known to be
// of the toolkit class "Q" + its name, with accessors for its properties
// and hooks for its signals. A hook runs its handler (no arguments: it reads
// the control) until the scope is disposed.

#include <functional>
#include <string>
#include <string_view>

#include "qt/font.h"
#include "qt/pkg.h"
#include "qt/widget.h"

namespace qt {

using Hook = std::function<void()>;

struct Label : Widget {
  using Widget::Widget;
  std::string Text() const;
  void SetText(std::string_view text) const;
  void SetFont(const Font& font) const;
};

struct LineEdit : Widget {
  using Widget::Widget;
  std::string Text() const;
  void SetText(std::string_view text) const;
  // Only digits may be typed (and the point, with the decimal filter).
  void ApplyNumKeyFilter(const Pkg& pkg) const;
  void ApplyDecimalNumKeyFilter(const Pkg& pkg) const;
  // "textChanged(const QString&)"
  void OnChange(const Pkg& pkg, Hook f) const;
};

struct PlainTextEdit : Widget {
  using Widget::Widget;
  std::string Text() const;
};

struct TextBrowser : Widget {
  using Widget::Widget;
  void SetText(std::string_view text) const;
  void SetHtml(std::string_view html) const;
  void SetUrl(std::string_view url) const;
  // The handler gets the clicked link's address.
  void OnAnchorClick(const Pkg& pkg, std::function<void(const std::string&)> f) const;
};

struct CheckBox : Widget {
  using Widget::Widget;
  bool Checked() const;
  void SetChecked(bool on) const;
  // "toggled(bool)"
  void OnToggle(const Pkg& pkg, Hook f) const;
};

struct RadioButton : Widget {
  using Widget::Widget;
  bool Checked() const;
  void SetChecked(bool on) const;
  // "toggled(bool)"
  void OnToggle(const Pkg& pkg, Hook f) const;
};

struct ComboBox : Widget {
  using Widget::Widget;
  // -1 while nothing is selected.
  int CurrentIndex() const;
  void SetCurrentIndex(int index) const;
  // "currentIndexChanged(int)"
  void OnChange(const Pkg& pkg, Hook f) const;
};

struct SpinBox : Widget {
  using Widget::Widget;
  int Value() const;
  void SetValue(int value) const;
  // "valueChanged(int)"
  void OnChange(const Pkg& pkg, Hook f) const;
};

struct DoubleSpinBox : Widget {
  using Widget::Widget;
  double Value() const;
  void SetValue(double value) const;
  // "valueChanged(double)"
  void OnChange(const Pkg& pkg, Hook f) const;
};

struct Slider : Widget {
  using Widget::Widget;
  int Value() const;
  void SetValue(int value) const;
  // "valueChanged(int)"
  void OnChange(const Pkg& pkg, Hook f) const;
};

struct PushButton : Widget {
  using Widget::Widget;
  void Click() const;
  // An icon text (see makeIcon).
  void SetIcon(std::string_view icon) const;
  // "clicked(bool)"
  void OnClick(const Pkg& pkg, Hook f) const;
};

struct ToolButton : Widget {
  using Widget::Widget;
  void Click() const;
  std::string Text() const;
  void SetIcon(std::string_view icon) const;
  // "clicked(bool)"
  void OnClick(const Pkg& pkg, Hook f) const;
};

}  // namespace qt
