#pragma once
// The JSON form of an editor tree: one string holding its text form.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "ui/expr/expr.h"
#include "util/error.h"

namespace ui {

// What the reading of a document's expression fields noticed, for the
// document reader: a field written by a newer program reads as a blank, and
// the reader must then keep the file from being overwritten with the blank.
struct ExprReadContext {
  // The unknown operator word of each field that was read as a blank.
  std::vector<std::string> replacedFields;
};

void MarshalJSONTo(const ExprP& e, nlohmann::json& out);

// Reads one JSON string holding a text form into *target. A text with an
// unknown operator reads as a blank, writes "warning: unknown operator: '…'"
// to standard error, is recorded in the context (when given) and succeeds;
// any other failure ("expect string", a parse failure) is returned and
// leaves *target unchanged. ‹:›, an absent tree, reads as a blank.
[[nodiscard]] util::Err UnmarshalJSONFrom(const nlohmann::json& in, ExprP* target,
                                          ExprReadContext* context);

}  // namespace ui
