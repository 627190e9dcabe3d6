/*
 * Turns a display tree into one line of text by a recursive walk. print opens a string stream and
 * hands it to printTo, which writes a node's own notation; for kinds with cells it calls children,
 * which calls printTo again for each cell. The marks flag is passed down unchanged, so it holds
 * for the whole tree. A node's colour and effect suffixes come last, after the closing bracket of
 * its cells.
 */
#include "ui/typeset/node_print.h"

#include <any>
#include <sstream>

namespace node_print {

namespace {

using ui::nodeClass;
using ui::nodeType;

const char* glyphSuffix(nodeClass c) {
  switch (c) {
    case nodeClass::GlyphsBold:
      return "b";
    case nodeClass::GlyphsItalic:
      return "i";
    case nodeClass::GlyphsBoldItalic:
      return "bi";
    case nodeClass::GlyphsNumeric:
      return "n";
    default:
      return "";
  }
}

const char* gridName(nodeClass c) {
  switch (c) {
    case nodeClass::GridLeftAligned:
      return "col";
    case nodeClass::GridFraction:
      return "frac";
    case nodeClass::GridSubstitution:
      return "subst";
    case nodeClass::GridBigOperator:
      return "bigop";
    case nodeClass::GridLimit:
      return "lim";
    default:
      return "row";
  }
}

void printTo(std::ostringstream& out, const ui::Node& n, bool marks);

void children(std::ostringstream& out, const ui::Node& n, bool marks) {
  // The stream's default number format applies, so a spacing of 4.0 prints as 4 and 4.5 as 4.5.
  out << n.spacing << '[';
  for (std::size_t i = 0; i < n.children.size(); ++i) {
    if (i) out << ' ';
    printTo(out, *n.children[i], marks);
  }
  out << ']';
}

void printTo(std::ostringstream& out, const ui::Node& n, bool marks) {
  if (marks && (n.exprInfo.expr || n.exprInfo.parentExpr)) out << '@';
  switch (n.type) {
    case nodeType::Empty:
      out << '_';
      break;
    case nodeType::Placeholder:
      out << '?';
      break;
    case nodeType::Glyphs:
      out << '\'' << n.content << '\'' << glyphSuffix(n.class_);
      break;
    case nodeType::NativeText:
      out << '"' << n.content << '"';
      break;
    case nodeType::Delimiter:
      out << (n.class_ == nodeClass::DelimiterGrouping ? "g'" : "d'") << n.content << '\'';
      break;
    case nodeType::HRule:
      out << '-';
      break;
    case nodeType::VRule:
      out << '|';
      break;
    case nodeType::DoubleVRule:
      out << "||";
      break;
    case nodeType::Grid:
      // Four cells with rowSize 2 and spacing 4.5 print as grid2,4.5[...]; the comma keeps rowSize
      // apart from the spacing that children writes next. Grids of another class print only their
      // name, so their rowSize does not show.
      if (n.class_ == nodeClass::Plain && n.rowSize != static_cast<int>(n.children.size()))
        out << "grid" << n.rowSize << ',';
      else
        out << gridName(n.class_);
      children(out, n, marks);
      break;
    case nodeType::Enclosure:
      out << "enc";
      children(out, n, marks);
      break;
    case nodeType::Scripts:
      out << (n.class_ == nodeClass::ScriptsIntegral ? "int" : "scr");
      children(out, n, marks);
      break;
    case nodeType::Radical:
      out << "rad";
      children(out, n, marks);
      break;
    case nodeType::OverRule:
      out << "ovr";
      children(out, n, marks);
      break;
    case nodeType::OverMark:
      out << "ovm";
      children(out, n, marks);
      break;
    case nodeType::Pad: {
      // The cast throws std::bad_any_cast unless contentI holds a ui::Pad, so a Pad node must
      // carry one.
      const auto& p = std::any_cast<const ui::Pad&>(n.contentI);
      out << "pad(" << p.left << ',' << p.top << ',' << p.right << ',' << p.bottom << ')';
      children(out, n, marks);
      break;
    }
    case nodeType::Custom:
      out << "custom(" << n.width << 'x' << n.height << ')';
      break;
  }
  if (n.color != ui::ColorKey::None) out << '#' << static_cast<int>(n.color);
  if (n.effect & ui::kEffectStrikeOut) out << '~';
  // The flag promises a subscriptInfo in contentI. contentI holds one value at a time, so a Pad
  // node with this flag would throw here.
  if (n.effect & ui::kEffectSubscriptInfo)
    out << '^' << std::any_cast<const ui::subscriptInfo&>(n.contentI).baseName;
}

}  // namespace

std::string print(const ui::NodeP& n, bool marks) {
  std::ostringstream out;
  printTo(out, *n, marks);
  return out.str();
}

}  // namespace node_print
