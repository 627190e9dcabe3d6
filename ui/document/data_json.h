#pragma once
// The document file: the record as one JSON object in UTF-8, one member or
// element to a line, indented by tabs, zero-valued members left out.
//
// Reading is strict and all-or-nothing: malformed JSON, a member named twice,
// a value of the wrong type or a number its field cannot hold refuse the
// whole file with a message naming the member ("graph_list[0].items[2].color:
// expect string"). Members this program does not know are skipped; texts of
// stored enumerations are kept as they are, whatever they hold.

#include <string>
#include <string_view>

#include "ui/document/data.h"
#include "ui/expr/expr_json.h"
#include "util/error.h"

namespace ui {

// The file's bytes. Fails only for a value that has no stored form (a NaN
// axis offset).
util::Result<std::string> EncodeData(const Data& data);

// The record of a file's bytes; zero bytes are a new document. Expression
// fields with an operator this program does not know read as blanks and are
// listed in the context (when given). Where a tree is needed and the file
// has none (a line without "expr", a graph without "var"), a blank stands.
util::Result<Data> DecodeData(std::string_view bytes, ExprReadContext* context);

}  // namespace ui
