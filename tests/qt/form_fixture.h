#pragma once
// Widgets made from small form texts, as the windows are: the form's top
// widget (a plain widget named "testForm") is deleted after the test, and
// its children are found by name.

#include <gtest/gtest.h>

#include <string>

#include "bridge/varnel.h"
#include "widget_fixture.h"

namespace qttest {

// A form text whose top widget (of the class, named "testForm") holds the
// given <widget> elements.
inline std::string FormXml(const std::string& children, const std::string& topClass = "QWidget") {
  return "<ui version=\"4.0\"><class>testForm</class>"
         "<widget class=\"" +
         topClass + "\" name=\"testForm\">" + children + "</widget></ui>";
}

class FormTest : public WidgetTest {
 protected:
  // Loads a form whose top widget holds the given <widget> elements.
  qt::Widget Load(const std::string& children) {
    const std::string xml = FormXml(children);
    void* top = QtLoadWidget(xml.c_str(), nullptr, nullptr);
    EXPECT_NE(top, nullptr) << xml;
    Own(top);
    return qt::Widget(qt::Object{top});
  }

  // The descendant of that name, as a control kind.
  template <class K>
  K Child(const qt::Widget& top, const std::string& name) {
    auto found = top.findChild(name);
    EXPECT_TRUE(found) << name;
    return K(found.value_or(qt::Object{}));
  }
};

// One <widget> element, with optional inner XML (properties, children).
inline std::string W(const std::string& className, const std::string& name,
                     const std::string& inner = {}) {
  return "<widget class=\"" + className + "\" name=\"" + name + "\">" + inner + "</widget>";
}

}  // namespace qttest
