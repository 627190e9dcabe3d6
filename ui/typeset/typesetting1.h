#pragma once
// Display nodes and the builders of the typesetter.
//
// Everything the program typesets (worksheet lines, results, messages, unit
// fields, key names in tooltips) is first built as a tree of display nodes.
// A node's kind says how it is laid out and painted, a few parameters tune it
// (class, spacing, colour, effect, content) and its children are further
// nodes. The layout later writes the geometry into the same record.
//
// Nodes are made only through the builders below (the `…N` functions): each
// fixes the kind, the class and the spacing of what it builds, so the rest of
// the system only combines builders. Builders are pure: they read the tables
// fixed at start and nothing else, so messages can build ready nodes on the
// evaluation worker. A node is changed afterwards only by the layout (its
// geometry) and by the conversion of editor trees (its `exprInfo`).
//
// Spacings are multiples of the font palette's gap unit. Builders take
// present nodes only: pass EmptyN() for a missing script, index or slot.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/expr/expr.h"
#include "ui/typeset/colorpalette.h"
#include "ui/typeset/fontpalette.h"
#include "ui/typeset/pad.h"

namespace qt {
struct Painter;
}

namespace ui {

enum class nodeType : std::int16_t {
  Empty = 0,        // nothing, zero size: an absent script, limit or index, an empty slot
  Grid = 1,         // cells row by row, rowSize cells per row
  Enclosure = 2,    // left delimiter, content, right delimiter
  Scripts = 3,      // base, subscript, superscript (Empty where one is missing)
  Radical = 4,      // radicand, sign (a "√" delimiter), over-rule, index (Empty: square root)
  OverRule = 5,     // horizontal rule, content
  OverMark = 6,     // mark (a glyph node), base
  Glyphs = 7,       // content as one glyph run of an embedded math font
  Placeholder = 8,  // the box of a blank
  Delimiter = 9,    // one stretchable character filling the box its parent gives it
  HRule = 10,
  VRule = 11,
  DoubleVRule = 12,
  NativeText = 13,  // content in the message font: Japanese and other running text
  Custom = 14,      // painted by the customPaint in contentI, sized by its builder
  Pad = 15,         // the one child with the margins of the Pad in contentI
};

// A variant of the kind; the values are unique across kinds.
enum class nodeClass : std::int16_t {
  Plain = 0,
  GridLeftAligned = 1,
  GridFraction = 2,      // numerator, rule, denominator
  GridSubstitution = 3,  // expression, vertical rule, substitution
  GridBigOperator = 4,   // upper limit, sign, lower limit
  GridLimit = 5,         // "lim", the approach below it
  ScriptsIntegral = 6,   // the sign one size larger, the subscript moved under it
  GlyphsBold = 7,        // matrix names, zero and unit matrices
  GlyphsItalic = 8,      // one-letter symbols
  GlyphsBoldItalic = 9,  // one-letter matrix names
  GlyphsNumeric = 10,    // decimal numbers, units, angle marks
  // A bracket inserted around a child by the conversion of editor trees; only
  // these take part in a style's swap of square brackets and braces.
  DelimiterGrouping = 11,
};

using nodeEffect = std::uint16_t;
inline constexpr nodeEffect kEffectStrikeOut = 0x0001;
// contentI holds the subscriptInfo of a symbol.
inline constexpr nodeEffect kEffectSubscriptInfo = 0x0010;
// The node and everything below it paint only within its box and the marks
// around it: a worksheet line, whose deepest nesting stretches strokes far
// past the box the layout caps it to, stays off the lines around it.
inline constexpr nodeEffect kEffectClipped = 0x0020;
// A grid that stacks worksheet lines and their answers: its extent is that
// of its rows, never capped by the layout, so that the lines and answers
// below a line as large as the cap stay inside it and can be scrolled to.
// Stacking only adds its rows' extents, which are capped themselves; such a
// grid is painted clipped to the view and never drawn whole as a picture.
inline constexpr nodeEffect kEffectUncapped = 0x0040;

// A symbol written as the subscript of another symbol: the painter sets it
// upright when the pair names an enabled physical constant.
struct subscriptInfo {
  std::string symbolName;
  std::string baseName;
};

struct Node;
using NodeP = std::shared_ptr<Node>;

// The paint function of a custom node: the painter, the node, and the
// absolute position of the node's top-left corner.
using customPaint = std::function<void(const qt::Painter&, const Node&, double x, double y)>;

// Which editor node a display node shows, its parent and its position among
// the parent's children. All absent for nodes that stand for no expression;
// {root, none, -1} at the root of a conversion.
struct nodeExprInfo {
  ExprP expr;
  ExprP parentExpr;
  int childIndex = 0;
};

// Set by the result display on result nodes.
struct nodeRespInfo;

// --- Geometry, written by the layout; zero when built.

struct layoutExtraInfo {
  std::vector<double> rowHeight;  // a grid's rows, top to bottom
};

// With which palette and size a node was laid out, so that a repeated layout
// skips an unchanged subtree. The palette is named by its generation number
// (0: none), as a freed palette's address may return for another one.
struct oldLayoutContextInfo {
  std::uint64_t fontPalette = 0;
  FontSize fontSize = FontSize::M;
};

struct layoutReuseInfo {
  bool layoutDone = false;
  oldLayoutContextInfo oldLayoutContext;
};

struct layoutInfo {
  double left = 0;  // relative to the parent's top-left corner
  double top = 0;
  double width = 0;
  double height = 0;
  double baseline = 0;  // from the top of the box down
  FontName fontName = FontName::Numeric;
  FontSize fontSize = FontSize::M;  // set by the parent before the node is laid out
  layoutReuseInfo layoutReuse;
  std::shared_ptr<layoutExtraInfo> extra;  // grids only
  // A delimiter that its enclosure set at the natural size of a glyph: the
  // character whose glyph box it has (empty when stretched). The painter
  // then draws its character as a glyph of the symbolic font.
  std::string naturalGlyph;
};

// A display node. Its geometry is embedded: node.width, node.baseline.
// Because a node stores its own position, it sits at one place in one laid-out
// tree only.
struct Node : layoutInfo {
  nodeType type = nodeType::Empty;
  nodeClass class_ = nodeClass::Plain;
  ColorKey color = ColorKey::None;  // drawn in this colour with everything below it
  nodeEffect effect = 0;
  int rowSize = 0;  // a grid's number of columns
  // The gap, in units of the palette's spacing. After layout a glyph or
  // native-text node holds here the offset at which its text is drawn.
  double spacing = 0;
  std::string content;  // the text of glyph, native-text, delimiter and placeholder nodes
  // Kind-dependent payload: a subscriptInfo (glyph node with
  // kEffectSubscriptInfo), the customPaint of a custom node, the Pad of a pad
  // node; messages keep their link records here.
  std::any contentI;
  std::vector<NodeP> children;
  nodeExprInfo exprInfo;
  std::shared_ptr<nodeRespInfo> respInfo;
};

// --- Leaves. A text node is a glyph node of class Plain.

NodeP EmptyN();
NodeP PlaceholderN();
NodeP TextN(std::string text);
NodeP TextBoldN(std::string text);
NodeP TextItalicN(std::string text);
NodeP TextBoldItalicN(std::string text);
NodeP TextNumericN(std::string text);
NodeP MessageSpanN(std::string text);
// A key sequence shown as the toolkit describes it ("Ctrl+1" as the menus
// write it); the caller passes the toolkit's description, so that builders
// stay free of the toolkit. All ASCII: a text node, otherwise native text.
NodeP KeySeqN(std::string describedKeySequence);
// The digits without leading zeros; "0" when nothing is left.
NodeP NumberN(std::string_view digits);
NodeP CustomN(customPaint paint, double width, double height);

// --- Rows and operators. A row is a grid of class Plain, rowSize the count.

NodeP RowN(double spacing, std::vector<NodeP> nodes);
template <class... N>
NodeP RowN(double spacing, N... nodes) {
  return RowN(spacing, std::vector<NodeP>{std::move(nodes)...});
}
// Cells row by row, columns per row, each cell left-aligned in its column,
// spacing between cells.
NodeP LeftAlignedGridN(int columns, double spacing, std::vector<NodeP> cells);
// The nodes one under another, left-aligned.
NodeP LeftAlignedColumnN(double spacing, std::vector<NodeP> nodes);
// Cells row by row, columns per row, each column as wide as its widest cell,
// cells left-aligned in it, and no gaps: the list editor's grid.
NodeP TableN(int columns, std::vector<NodeP> cells);
// EmptyN for no node, the node itself for one, else combine(nodes).
NodeP Flat01(std::vector<NodeP> nodes, const std::function<NodeP(std::vector<NodeP>)>& combine);
NodeP PlusN(NodeP node);
NodeP MinusN(NodeP node);  // "−" U+2212
// The terms of a sum, each already carrying its sign.
NodeP TermsN(std::vector<NodeP> terms);
NodeP MulN(std::vector<NodeP> factors);
// The node after one product gap: a thin space between factors.
NodeP LeftPadN(NodeP node);
// The node after a centred dot "⋅".
NodeP LeftDotN(NodeP node);
NodeP BinProdN(NodeP left, std::string op, NodeP right);
NodeP RelationN(NodeP left, std::string relation, NodeP right);
// Items separated by commas; no node gives a grid without cells.
NodeP ListN(std::vector<NodeP> items);

// --- Enclosures, rules and accents.

// A delimiter; grouping 1 marks one inserted by the conversion (class
// DelimiterGrouping), 0 one the user or a builder wrote. Any other value is a
// programming error.
NodeP scaledCharN(std::string ch, int grouping);
NodeP wrappedN(NodeP left, NodeP content, NodeP right);
NodeP ParenN(NodeP content, int grouping);
NodeP BracketN(NodeP content, int grouping);
NodeP BraceN(NodeP content, int grouping);
NodeP BarN(NodeP content);        // |x|
NodeP DoubleBarN(NodeP content);  // ‖x‖
// Square brackets around the cells, columns per row.
NodeP MatrixN(int columns, std::vector<NodeP> cells);
NodeP FracN(NodeP numerator, NodeP denominator);
NodeP SubsuperN(NodeP base, NodeP subscript, NodeP superscript);
NodeP RadicalN(NodeP radicand, NodeP index);
// The expression, a vertical bar, the substitution set smaller.
NodeP SubstN(NodeP expression, NodeP substitution);
NodeP OverlinedN(NodeP content);
NodeP OverdottedN(NodeP mark, NodeP base);
NodeP PaddingN(Pad pad, NodeP node);

// --- Calculus and vector analysis.

NodeP GradN(NodeP operand);
NodeP LaplaceN(NodeP operand);
// op is "⋅" (divergence) or "×" (curl).
NodeP DivCurlN(NodeP operand, std::string op);
// (a⋅∇) b
NodeP DotGradN(NodeP a, NodeP b);
NodeP LimitN(NodeP variable, NodeP target, NodeP body);
NodeP IntegralN(NodeP lower, NodeP upper, NodeP integrand, NodeP variable);
// sign is "∑" or "∏"; the upper part above it, the lower part below.
NodeP BigPiSigmaN(std::string sign, NodeP lower, NodeP upper, NodeP body);
// d/dx f, or ∂ when partial; compact writes the operand on the fraction
// (df/dx), which takes no order: a compact derivative with an order (a node
// other than Empty) is a programming error.
NodeP DiffN(NodeP variable, NodeP order, NodeP operand, bool partial, bool compact);

}  // namespace ui
