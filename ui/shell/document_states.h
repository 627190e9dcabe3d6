#pragma once
// The per-document States that the document commands read and change.

#include <memory>

#include "qt/state.h"
#include "ui/document/data.h"
#include "ui/shell/document_commands.h"
#include "ui/shell/document_file.h"

namespace ui {

struct DocumentStateHandles {
  // Its every value gets a per-document context of its own: Open in place
  // sets it.
  qt::State<File> Switching;
  // The current document within the context: Save As sets it.
  qt::State<File> Document;
  qt::State<bool> Modified;
  // What a save writes.
  qt::State<ui::Data> Data;
};

std::shared_ptr<DocumentStates> UseDocumentStates(const DocumentStateHandles& states);

}  // namespace ui
