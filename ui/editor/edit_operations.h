#pragma once
// The public edits of an editor, one per user-visible change, each through
// the edit frame under its label (editor_undo.h): the frame commits only
// when the tree routine reports a change. All take the editor's four States
// and the node map of the layout on screen.

#include <string>

#include "ng/units/unit.h"
#include "ui/editor/editor_undo.h"
#include "ui/typeset/expr_nodemap.h"

namespace ui {

// Typed input ("入力"): the cursor on its only blank, else after it. A null
// expression is a programming error ("").
void InsertInput(const ExprP& e, const editorStates& s, const NodeMap& map);
// An operator of fixed arity by its operator word ("演算子").
void InsertOperator(const std::string& name, const editorStates& s, const NodeMap& map);
void InsertMatrix(int rows, int columns, const editorStates& s, const NodeMap& map);
// order 2 a square root, 3 a cube root, 0 a blank index ("ルート").
void InsertRadical(int order, const editorStates& s, const NodeMap& map);
void InsertInfinity(const editorStates& s, const NodeMap& map);
// Backspace (backward) and Delete ("削除"); a step over a node commits the
// cursors only.
void Delete(bool backward, const editorStates& s, const NodeMap& map);
void NewLine(bool below, const editorStates& s, const NodeMap& map);
void MoveLines(bool down, const editorStates& s, const NodeMap& map);
// The selection as an expression (for the clipboard), then deleted
// ("切り取り"); null without a selection.
ExprP Cut(const editorStates& s, const NodeMap& map);
// The cursor after what was placed ("貼り付け"); null is "".
void Paste(const ExprP& e, const editorStates& s, const NodeMap& map);
// One node replaced ("数値の調整"); edits with one tag form one step.
void EditQty(const ExprP& old, const ExprP& neu, const undoTagP& tag, const editorStates& s,
             const NodeMap& map);
// The display unit of a line ("単位変換"): the data map alone, always
// committed; its step records the given root and cursors.
void ChangeUnit(const ExprP& e, const ng::UnitMap& unit, const ExprP& root, const Cursors& cursors,
                const qt::State<DataMap>& dataMap, const qt::State<editorUndoStacks>& undo);

// The operator keys.
void Comma(const editorStates& s, const NodeMap& map);
void Plus(const editorStates& s, const NodeMap& map);
void Minus(const editorStates& s, const NodeMap& map);
void DivideBy(const editorStates& s, const NodeMap& map);
void Divide(const editorStates& s, const NodeMap& map);
void Equal(const editorStates& s, const NodeMap& map);
void Subscript(const editorStates& s, const NodeMap& map);
void Superscript(const editorStates& s, const NodeMap& map);
void Subst(const editorStates& s, const NodeMap& map);
// "dot" or "cross"; alt puts the blank first.
void BinProd(const std::string& name, bool alt, const editorStates& s, const NodeMap& map);

}  // namespace ui
