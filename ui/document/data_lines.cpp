/*
 * Joins stored lines into one editor tree and splits such a tree into lines again. Display units
 * travel beside the tree in a DataMap that is looked up by node, so the map has to be passed back
 * with the tree it was built for.
 */
#include "ui/document/data_lines.h"

#include "ui/document/unitfield.h"

namespace ui {

std::pair<ExprP, DataMap> LoadLines(const std::vector<Line>& lines) {
  DataMap dataMap = EmptyDataMap();
  std::vector<ExprP> nodes;
  nodes.reserve(lines.size());
  for (const Line& line : lines) {
    if (!line.Expr) {
      nodes.push_back(ExprBlank());
      continue;
    }
    if (line.Expr->type == ExprType::Sheet) {
      // A sheet's children are never sheets themselves.
      nodes.insert(nodes.end(), line.Expr->children.begin(), line.Expr->children.end());
      continue;
    }
    nodes.push_back(line.Expr);
    if (line.Unit) setUnit(line.Expr, LoadUnit(line.Unit), dataMap);
  }
  if (nodes.empty()) return {ExprBlank(), dataMap};
  return {ExprL(ExprType::Sheet, std::move(nodes)), dataMap};
}

std::vector<Line> StoreLines(const ExprP& root, const DataMap& dataMap) {
  std::vector<ExprP> nodes;
  // The root is used without a test and must not be null. Anything but a sheet is one line, so the
  // blank root of an empty list is stored as one blank line.
  if (root->type == ExprType::Sheet) {
    nodes = root->children;
  } else {
    nodes.push_back(root);
  }
  std::vector<Line> lines;
  lines.reserve(nodes.size());
  for (const ExprP& node : nodes) {
    Line line{node, nullptr};
    if (const ExprDataP* data = dataMap.Lookup(node); data && (*data)->Unit) {
      line.Unit = StoreUnit(*(*data)->Unit);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace ui
