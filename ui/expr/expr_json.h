#pragma once
// The JSON form of an editor tree: one string holding its text form.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "ui/expr/expr.h"
#include "util/error.h"

namespace ui {

// What the reading of a document's expression fields noticed, for the
// document reader: a field written by a newer program cannot be read, and
// the reader must then keep the file from being overwritten.
struct ExprReadContext {
  // The unknown operator word of each field that could not be read.
  std::vector<std::string> replacedFields;
  // Where each of those fields stands in the document ("lines[2].expr"),
  // in the same order; filled by the document reader.
  std::vector<std::string> places;
};

// The stand-in for a field that cannot be read. It shows the unknown
// operator word as a function over a blank, "frob(□)", so that the field is
// seen to hold something this program does not know (a plain blank would
// look empty); a word that cannot name a function (a builtin's name) shows
// as a blank. It carries the stored text and prints it as it stands, so that
// saving, copying and undoing never lose what a newer program wrote, until
// the user replaces it.
ExprP UnreadableExpr(const std::string& operatorWord, std::string storedText);

// A stored text form (a document field, the clipboard) as a tree. A text
// naming an unknown operator reads as its UnreadableExpr, with the word put
// in *unknownWord (when given); every other failure is returned as it is.
util::Result<ExprP> ReadStoredExpr(std::string_view text, std::string* unknownWord);

// A clipboard text as a tree. The lines of a sheet "(sheet …)" are read one
// by one, as a document's are: each line that this program cannot read
// becomes one unreadable line holding its text as copied, the others read
// as they are, so that what was cut or copied pastes back line for line. A
// sheet text never reads as one unreadable field (that would let several
// lines into a field), and an unreadable text must be one whole form.
util::Result<ExprP> ReadClipboardExpr(std::string_view text);

void MarshalJSONTo(const ExprP& e, nlohmann::json& out);

// Reads one JSON string holding a text form into *target. A text with an
// unknown operator reads as its UnreadableExpr, writes "warning: unknown
// operator: '…'" to standard error, is recorded in the context (when
// given) and succeeds;
// any other failure ("expect string", a parse failure) is returned and
// leaves *target unchanged. ‹:›, an absent tree, reads as a blank.
[[nodiscard]] util::Err UnmarshalJSONFrom(const nlohmann::json& in, ExprP* target,
                                          ExprReadContext* context);

}  // namespace ui
