/*
 * Gives typed access to the controls by naming Qt properties and signals as strings. Getters and
 * setters go through the Widget property calls and the structs add no fields, so a value is kept
 * in the toolkit's control and not here. Hooks hand the handler to connect together with the
 * caller's scope. What a property or signal can't express, such as key filters, icons, clicks and
 * links, goes through the functions of control_helpers.
 */
#include "qt/controls.h"

#include <utility>

#include "qt/control_helpers.h"

namespace qt {

namespace {

// Signal signatures include the argument types, which is what tells valueChanged(int) from
// valueChanged(double).
constexpr std::string_view kToggled = "toggled(bool)";
constexpr std::string_view kValueChanged = "valueChanged(int)";
constexpr std::string_view kClicked = "clicked(bool)";

}  // namespace

std::string Label::Text() const {
  return getPropString("text");
}
void Label::SetText(std::string_view text) const {
  setPropString("text", text);
}

std::string LineEdit::Text() const {
  return getPropString("text");
}
void LineEdit::SetText(std::string_view text) const {
  setPropString("text", text);
}
void LineEdit::ApplyNumKeyFilter(const Pkg& pkg) const {
  lineEditApplyNumKeyFilter(*this, false, pkg);
}
void LineEdit::ApplyDecimalNumKeyFilter(const Pkg& pkg) const {
  lineEditApplyNumKeyFilter(*this, true, pkg);
}
void LineEdit::OnChange(const Pkg& pkg, Hook f) const {
  // textChanged also fires when the program sets a different text, so a handler that calls SetText
  // can trigger itself.
  connect("textChanged(const QString&)", pkg, std::move(f));
}

std::string PlainTextEdit::Text() const {
  return getPropString("plainText");
}

void TextBrowser::SetText(std::string_view text) const {
  // Set as plain text, so markup shows literally: "<b>x</b>" appears with its tags, while SetHtml
  // would show a bold x.
  setPropString("plainText", text);
}
void TextBrowser::SetHtml(std::string_view html) const {
  setPropString("html", html);
}
void TextBrowser::SetUrl(std::string_view url) const {
  textBrowserSetUrl(*this, url);
}
void TextBrowser::OnAnchorClick(const Pkg& pkg, std::function<void(const std::string&)> f) const {
  textBrowserOnAnchorClick(*this, pkg, std::move(f));
}

bool CheckBox::Checked() const {
  return getPropBool("checked");
}
void CheckBox::SetChecked(bool on) const {
  setPropBool("checked", on);
}
void CheckBox::OnToggle(const Pkg& pkg, Hook f) const {
  connect(kToggled, pkg, std::move(f));
}

bool RadioButton::Checked() const {
  return getPropBool("checked");
}
void RadioButton::SetChecked(bool on) const {
  // By Qt's default, radio buttons with the same parent exclude each other: checking this one
  // unchecks the checked sibling, which then emits toggled too.
  setPropBool("checked", on);
}
void RadioButton::OnToggle(const Pkg& pkg, Hook f) const {
  connect(kToggled, pkg, std::move(f));
}

int ComboBox::CurrentIndex() const {
  return getPropInt("currentIndex");
}
void ComboBox::SetCurrentIndex(int index) const {
  // An index of -1 clears the selection.
  setPropInt("currentIndex", index);
}
void ComboBox::OnChange(const Pkg& pkg, Hook f) const {
  connect("currentIndexChanged(int)", pkg, std::move(f));
}

int SpinBox::Value() const {
  return getPropInt("value");
}
void SpinBox::SetValue(int value) const {
  // Qt bounds the value to the control's range: with the default 0 to 99, setting 150 stores 99,
  // and Value then returns 99.
  setPropInt("value", value);
}
void SpinBox::OnChange(const Pkg& pkg, Hook f) const {
  connect(kValueChanged, pkg, std::move(f));
}

double DoubleSpinBox::Value() const {
  return getPropDouble("value");
}
void DoubleSpinBox::SetValue(double value) const {
  // Qt also rounds to the number of decimals shown: with the default two, 3.14159 is stored as
  // 3.14.
  setPropDouble("value", value);
}
void DoubleSpinBox::OnChange(const Pkg& pkg, Hook f) const {
  connect("valueChanged(double)", pkg, std::move(f));
}

int Slider::Value() const {
  return getPropInt("value");
}
void Slider::SetValue(int value) const {
  setPropInt("value", value);
}
void Slider::OnChange(const Pkg& pkg, Hook f) const {
  connect(kValueChanged, pkg, std::move(f));
}

void PushButton::Click() const {
  buttonClick(*this);
}
void PushButton::SetIcon(std::string_view icon) const {
  buttonSetIcon(*this, icon);
}
void PushButton::OnClick(const Pkg& pkg, Hook f) const {
  // Runs for the user's clicks and for Click, whereas changing the checked state by program emits
  // toggled but not clicked.
  connect(kClicked, pkg, std::move(f));
}

void ToolButton::Click() const {
  buttonClick(*this);
}
std::string ToolButton::Text() const {
  return getPropString("text");
}
void ToolButton::SetIcon(std::string_view icon) const {
  buttonSetIcon(*this, icon);
}
void ToolButton::OnClick(const Pkg& pkg, Hook f) const {
  connect(kClicked, pkg, std::move(f));
}

}  // namespace qt
