#pragma once
// The form descriptions of the program's windows, compiled in from
// resources/forms/: each is found by its file name without ".ui".

#include <string_view>

namespace ui {

// The form's text; an unknown name panics "invalid argument".
std::string_view Form(std::string_view name);

}  // namespace ui
