/*
 * Backs the document commands with State handles: reads return current values, a save updates the
 * file and its flag together, and opening in place sets the switching State instead.
 */
#include "ui/shell/document_states.h"

#include <utility>

#include "qt/state_node.h"

namespace ui {

namespace {

class StateDocumentStates final : public DocumentStates {
 public:
  explicit StateDocumentStates(DocumentStateHandles s) : s_(std::move(s)) {}

  File Document() const override { return s_.Document.Val(); }
  bool Modified() const override { return s_.Modified.Val(); }
  ui::Data CurrentData() const override { return s_.Data.Val(); }
  void Saved(File file) override {
    // Both values are in place before the single notification that names both nodes, so whatever
    // it runs finds the new file with the flag already false.
    s_.Document.storeValue(std::move(file));
    s_.Modified.storeValue(false);
    const qt::NodeRef changed[] = {s_.Document.node(), s_.Modified.node()};
    qt::notifyNewValue(changed);
  }
  void OpenInPlace(File file) override { s_.Switching.Set(std::move(file)); }

 private:
  DocumentStateHandles s_;
};

}  // namespace

std::shared_ptr<DocumentStates> UseDocumentStates(const DocumentStateHandles& states) {
  return std::make_shared<StateDocumentStates>(states);
}

}  // namespace ui
