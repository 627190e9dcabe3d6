#pragma once
// Why a document file is kept from being overwritten, as the information
// boxes tell it: a document of a newer version, or one holding formulas
// this program cannot read. Each reason has its own text, so that a file
// of this version is never said to be a newer one.

#include <optional>
#include <string>

#include "ui/expr/expr_json.h"
#include "util/version.h"

namespace ui {

// The box shown when the file is opened (overwriting: opened by Save As to
// be written over); none when the file may be overwritten. The unreadable
// formulas are named by their place ("3 行目") and operator.
std::optional<std::string> KeptFileNotice(util::Ver32 version, const ExprReadContext& unread,
                                          bool overwriting);

// The box of Save on a kept document, before Save As opens.
std::string KeptOnSaveNotice(util::Ver32 version);

// The place of a document field as the user knows it: "3 行目" for
// "lines[2].expr", the window kind for the others.
std::string PlaceForUser(const std::string& place);

}  // namespace ui
