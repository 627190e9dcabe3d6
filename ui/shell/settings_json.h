#pragma once
// settings.json and info.json in the document file's JSON form: members in
// field order, zero members left out, one member to a line indented by
// tabs, members this program does not know after the known ones. Reading is
// strict as for documents ("math_size: expect integer").

#include <string>
#include <string_view>

#include "ui/document/settings.h"
#include "util/error.h"

namespace ui {

// Fails for a value that has no JSON form: a spacing that is not finite.
util::Result<std::string> EncodeSettings(const Settings& settings);
util::Result<Settings> DecodeSettings(std::string_view bytes);

util::Result<std::string> EncodeInfo(const Info& info);
util::Result<Info> DecodeInfo(std::string_view bytes);

}  // namespace ui
