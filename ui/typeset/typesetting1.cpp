/*
 * Assembles display trees by filling in bare nodes: small helpers set the class, spacing, row
 * length and children, and the larger builders combine them or call one another. Children come in
 * by value and move into the new parent, where their position alone tells what they are. There is
 * no shared state, so the one order that matters is that operands are built before the node that
 * holds them.
 */
#include "ui/typeset/typesetting1.h"

#include <utility>

#include "util/panic.h"
#include "util/text.h"

namespace ui {

namespace {

// Makes a new node on each call. A node holds its own position, so the two bars of BarN, for
// example, must be two leaves and not one used twice.
NodeP leaf(nodeType type) {
  auto n = std::make_shared<Node>();
  n->type = type;
  return n;
}

NodeP glyphs(nodeClass cls, std::string text) {
  NodeP n = leaf(nodeType::Glyphs);
  n->class_ = cls;
  n->content = std::move(text);
  return n;
}

NodeP grid(nodeClass cls, double spacing, int rowSize, std::vector<NodeP> cells) {
  NodeP n = leaf(nodeType::Grid);
  n->class_ = cls;
  n->spacing = spacing;
  n->rowSize = rowSize;
  n->children = std::move(cells);
  return n;
}

NodeP compound(nodeType type, double spacing, std::vector<NodeP> children) {
  NodeP n = leaf(type);
  n->spacing = spacing;
  n->children = std::move(children);
  return n;
}

NodeP delimiter(std::string ch) {
  NodeP n = leaf(nodeType::Delimiter);
  n->content = std::move(ch);
  return n;
}

// Both delimiters get the same grouping, so a pair takes part in the bracket swap together or not
// at all.
NodeP enclose(const char* left, const char* right, NodeP content, int grouping) {
  return wrappedN(scaledCharN(left, grouping), std::move(content), scaledCharN(right, grouping));
}

}  // namespace

NodeP EmptyN() {
  return leaf(nodeType::Empty);
}

NodeP PlaceholderN() {
  return leaf(nodeType::Placeholder);
}

NodeP TextN(std::string text) {
  return glyphs(nodeClass::Plain, std::move(text));
}

NodeP TextBoldN(std::string text) {
  return glyphs(nodeClass::GlyphsBold, std::move(text));
}

NodeP TextItalicN(std::string text) {
  return glyphs(nodeClass::GlyphsItalic, std::move(text));
}

NodeP TextBoldItalicN(std::string text) {
  return glyphs(nodeClass::GlyphsBoldItalic, std::move(text));
}

NodeP TextNumericN(std::string text) {
  return glyphs(nodeClass::GlyphsNumeric, std::move(text));
}

NodeP MessageSpanN(std::string text) {
  NodeP n = leaf(nodeType::NativeText);
  n->content = std::move(text);
  return n;
}

NodeP KeySeqN(std::string describedKeySequence) {
  // The choice holds for the whole text: a single character outside ASCII sends all of it to
  // native text, as the run is not split between fonts.
  if (util::ASCII(describedKeySequence)) return TextN(std::move(describedKeySequence));
  return MessageSpanN(std::move(describedKeySequence));
}

NodeP NumberN(std::string_view digits) {
  std::string text(digits);
  util::TrimLeftZeros(&text);
  return TextN(std::move(text));
}

NodeP CustomN(customPaint paint, double width, double height) {
  NodeP n = leaf(nodeType::Custom);
  // The payload is stored under the type customPaint, and an any_cast that takes it out must name
  // exactly that type.
  n->contentI = std::move(paint);
  n->width = width;
  n->height = height;
  return n;
}

NodeP RowN(double spacing, std::vector<NodeP> nodes) {
  // Counted before the move: inside the call below the arguments may be evaluated in either order,
  // and a vector already moved from would count as empty.
  const int count = static_cast<int>(nodes.size());
  return grid(nodeClass::Plain, spacing, count, std::move(nodes));
}

NodeP LeftAlignedGridN(int columns, double spacing, std::vector<NodeP> cells) {
  return grid(nodeClass::GridLeftAligned, spacing, columns, std::move(cells));
}

NodeP LeftAlignedColumnN(double spacing, std::vector<NodeP> nodes) {
  return LeftAlignedGridN(1, spacing, std::move(nodes));
}

NodeP TableN(int columns, std::vector<NodeP> cells) {
  return LeftAlignedGridN(columns, 0, std::move(cells));
}

NodeP Flat01(std::vector<NodeP> nodes, const std::function<NodeP(std::vector<NodeP>)>& combine) {
  if (nodes.empty()) return EmptyN();
  // A lone node gets no extra row around it, and combine can rely on at least two nodes.
  if (nodes.size() == 1) return std::move(nodes.front());
  return combine(std::move(nodes));
}

NodeP PlusN(NodeP node) {
  return RowN(7.5, TextN("+"), std::move(node));
}

NodeP MinusN(NodeP node) {
  return RowN(7.5, TextN("−"), std::move(node));
}

NodeP TermsN(std::vector<NodeP> terms) {
  return RowN(7.5, std::move(terms));
}

NodeP MulN(std::vector<NodeP> factors) {
  return RowN(4.5, std::move(factors));
}

NodeP LeftPadN(NodeP node) {
  // The empty node has no width, so what it adds is the row's one gap of 4.5, the same as between
  // the factors of MulN.
  return RowN(4.5, EmptyN(), std::move(node));
}

NodeP LeftDotN(NodeP node) {
  return RowN(4.5, TextN("⋅"), std::move(node));
}

NodeP BinProdN(NodeP left, std::string op, NodeP right) {
  return RowN(3.75, std::move(left), TextN(std::move(op)), std::move(right));
}

NodeP RelationN(NodeP left, std::string relation, NodeP right) {
  return RowN(8.25, std::move(left), TextN(std::move(relation)), std::move(right));
}

NodeP ListN(std::vector<NodeP> items) {
  // The comma goes into a tight row with the item before it, so a, b, c become the three cells
  // "a,", "b," and "c" and the count stays that of the items. Comparing i + 1 avoids size() - 1,
  // which would wrap round on an empty list.
  for (std::size_t i = 0; i + 1 < items.size(); ++i)
    items[i] = RowN(1.5, std::move(items[i]), TextN(","));
  const int count = static_cast<int>(items.size());
  return grid(nodeClass::Plain, 6.0, count, std::move(items));
}

NodeP scaledCharN(std::string ch, int grouping) {
  if (grouping != 0 && grouping != 1) util::Panic("invalid argument");
  NodeP n = delimiter(std::move(ch));
  if (grouping == 1) n->class_ = nodeClass::DelimiterGrouping;
  return n;
}

NodeP wrappedN(NodeP left, NodeP content, NodeP right) {
  return compound(nodeType::Enclosure, 1.5,
                  {std::move(left), std::move(content), std::move(right)});
}

NodeP ParenN(NodeP content, int grouping) {
  return enclose("(", ")", std::move(content), grouping);
}

NodeP BracketN(NodeP content, int grouping) {
  return enclose("[", "]", std::move(content), grouping);
}

NodeP BraceN(NodeP content, int grouping) {
  return enclose("{", "}", std::move(content), grouping);
}

NodeP BarN(NodeP content) {
  return wrappedN(leaf(nodeType::VRule), std::move(content), leaf(nodeType::VRule));
}

NodeP DoubleBarN(NodeP content) {
  return wrappedN(leaf(nodeType::DoubleVRule), std::move(content), leaf(nodeType::DoubleVRule));
}

NodeP MatrixN(int columns, std::vector<NodeP> cells) {
  // These brackets do not pass through scaledCharN and keep class Plain, so a style that swaps
  // brackets and braces leaves those of a matrix alone.
  return compound(
      nodeType::Enclosure, 13.5,
      {delimiter("["), grid(nodeClass::Plain, 18.0, columns, std::move(cells)), delimiter("]")});
}

NodeP FracN(NodeP numerator, NodeP denominator) {
  return grid(nodeClass::GridFraction, 4.5, 1,
              {std::move(numerator), leaf(nodeType::HRule), std::move(denominator)});
}

NodeP SubsuperN(NodeP base, NodeP subscript, NodeP superscript) {
  return compound(nodeType::Scripts, 3.0,
                  {std::move(base), std::move(subscript), std::move(superscript)});
}

NodeP RadicalN(NodeP radicand, NodeP index) {
  // The radicand is child 0 although the sign stands before it on screen; code that walks the
  // children must go by these places.
  return compound(nodeType::Radical, 4.5,
                  {std::move(radicand), delimiter("√"), leaf(nodeType::HRule), std::move(index)});
}

NodeP SubstN(NodeP expression, NodeP substitution) {
  return grid(nodeClass::GridSubstitution, 9.0, 3,
              {std::move(expression), leaf(nodeType::VRule), std::move(substitution)});
}

NodeP OverlinedN(NodeP content) {
  return compound(nodeType::OverRule, 4.5, {leaf(nodeType::HRule), std::move(content)});
}

NodeP OverdottedN(NodeP mark, NodeP base) {
  return compound(nodeType::OverMark, 4.5, {std::move(mark), std::move(base)});
}

NodeP PaddingN(Pad pad, NodeP node) {
  NodeP n = compound(nodeType::Pad, 0, {std::move(node)});
  n->contentI = pad;
  return n;
}

NodeP GradN(NodeP operand) {
  return RowN(0, TextN("∇"), std::move(operand));
}

NodeP LaplaceN(NodeP operand) {
  return RowN(0, SubsuperN(TextN("∇"), EmptyN(), TextN("2")), std::move(operand));
}

NodeP DivCurlN(NodeP operand, std::string op) {
  return RowN(3.75, TextN("∇"), TextN(std::move(op)), std::move(operand));
}

NodeP DotGradN(NodeP a, NodeP b) {
  return RowN(3.75, ParenN(RowN(6.75, std::move(a), TextN("⋅"), TextN("∇")), 0), std::move(b));
}

NodeP LimitN(NodeP variable, NodeP target, NodeP body) {
  NodeP lim = grid(nodeClass::GridLimit, 4.5, 1,
                   {TextN("lim"), RelationN(std::move(variable), "→", std::move(target))});
  return RowN(9.0, std::move(lim), std::move(body));
}

NodeP IntegralN(NodeP lower, NodeP upper, NodeP integrand, NodeP variable) {
  NodeP sign = compound(nodeType::Scripts, 3.0, {TextN("∫"), std::move(lower), std::move(upper)});
  sign->class_ = nodeClass::ScriptsIntegral;
  // The d and its variable form a row of their own, so 2.25 holds them together while 9.0 parts
  // them from the integrand.
  return RowN(9.0, std::move(sign), std::move(integrand),
              RowN(2.25, TextN("d"), std::move(variable)));
}

NodeP BigPiSigmaN(std::string sign, NodeP lower, NodeP upper, NodeP body) {
  // The cells run from top to bottom, so upper goes in before lower, the reverse of the
  // parameters.
  NodeP op = grid(nodeClass::GridBigOperator, 4.5, 1,
                  {std::move(upper), TextN(std::move(sign)), std::move(lower)});
  return RowN(9.0, std::move(op), std::move(body));
}

NodeP DiffN(NodeP variable, NodeP order, NodeP operand, bool partial, bool compact) {
  const char* d = partial ? "∂" : "d";
  NodeP denominator = RowN(4.5, TextN(d), std::move(variable));
  // Read before order is moved from. A missing order must be EmptyN(), as a null pointer would be
  // dereferenced here.
  const bool hasOrder = order->type != nodeType::Empty;
  if (compact) {
    if (hasOrder) util::Panic("");
    return FracN(RowN(4.5, TextN(d), std::move(operand)), std::move(denominator));
  }
  NodeP op = FracN(TextN(d), std::move(denominator));
  // The order is raised on the whole fraction and not written into its two halves: order 2 gives
  // d/dx as the base with superscript 2, then the operand.
  if (hasOrder) op = SubsuperN(std::move(op), EmptyN(), std::move(order));
  return RowN(9.0, std::move(op), std::move(operand));
}

}  // namespace ui
