/*
 * Supplies the graph window's icons as SVG text assembled entirely at compile time. Each function
 * wraps its shapes in a shared 50 by 50 frame with a common pen, and the origin icons differ only
 * in where their axes cross. The returned views point at string literals, so they stay valid for
 * the whole run.
 */
#include "ui/win_graph/graph_icons.h"

namespace ui {

namespace {

// The body must be a string literal, since it is joined to its neighbours by literal
// concatenation.
#define GRAPH_SVG(body)                                                                         \
  "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 50 50\" width=\"50\" "               \
  "height=\"50\"><g fill=\"none\" stroke=\"#333\" stroke-width=\"3\" stroke-linecap=\"round\" " \
  "stroke-linejoin=\"round\">" body "</g></svg>"

// Axes crossing at (x, y) of the box, for the three origin presets.
#define GRAPH_ORIGIN(x, y)               \
  GRAPH_SVG("<path d=\"M5 " #y "H45M" #x \
            " 5V45\" stroke=\"#999\"/>"  \
            "<circle cx=\"" #x "\" cy=\"" #y "\" r=\"5\" fill=\"#333\"/>")

}  // namespace

std::string_view graphIconHand() {
  return GRAPH_SVG(
      "<path d=\"M17 27V12a3 3 0 0 1 6 0v12V9a3 3 0 0 1 6 0v15V11a3 3 0 0 1 6 0v14v-8a3 3 0 0 1 "
      "6 0v13c0 8-6 14-13 14h-2c-5 0-8-3-11-7l-6-9a3 3 0 0 1 5-3z\"/>");
}

std::string_view graphIconPointer() {
  return GRAPH_SVG("<path d=\"M12 6l26 20-12 2 7 14-5 2-7-14-9 8z\"/>");
}

std::string_view graphIconZoomIn() {
  return GRAPH_SVG(
      "<circle cx=\"21\" cy=\"21\" r=\"14\"/><path d=\"M31 31l13 13M14 21h14M21 14v14\"/>");
}

std::string_view graphIconZoomOut() {
  return GRAPH_SVG("<circle cx=\"21\" cy=\"21\" r=\"14\"/><path d=\"M31 31l13 13M14 21h14\"/>");
}

std::string_view graphIconOriginCentre() {
  return GRAPH_ORIGIN(25, 25);
}

std::string_view graphIconOriginLeft() {
  return GRAPH_ORIGIN(9, 25);
}

std::string_view graphIconOriginBottomLeft() {
  // SVG's y grows downwards, so 41 is near the bottom. The arguments are turned into text, giving
  // the path "M5 41H45M9 5V45" and a dot at (9, 41).
  return GRAPH_ORIGIN(9, 41);
}

std::string_view graphIconEdit() {
  return GRAPH_SVG("<path d=\"M10 40l3-10 22-22 7 7-22 22zM30 13l7 7M10 40h30\"/>");
}

}  // namespace ui
