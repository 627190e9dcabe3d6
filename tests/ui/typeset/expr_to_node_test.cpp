/*
 * Checks how editor expressions turn into display nodes, and how display nodes of unchanged lines
 * are reused. The tables send a text form through the parser, the converter and the printer, then
 * compare the result with a literal tree. A second group walks the editor tree and the display
 * tree together to prove that the links from display nodes to editor nodes are complete and
 * unique. The last group passes one cache through successive conversions; the order of those calls
 * matters, because each conversion rewrites the links in reused nodes and drops lines that have
 * left the sheet.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/expect_panic.h"
#include "ui/expr/expr_text.h"
#include "ui/expr/parsed_expr.h"
#include "ui/typeset/node_print.h"
#include "ui/typeset/typesetting3.h"

namespace {

using node_print::print;
using ui::ExprP;
using ui::NodeP;

using uitest::parse;

std::string convert(std::string_view text) {
  // Printed without the link flag, so the tables compare structure and text but see no '@' marks.
  // Links need the separate tests further down.
  return print(ui::ExprToNode(parse(text)));
}

// The expected text is the printer's notation: a node kind with its number, then the children in
// square brackets, where '_' is an empty slot and a trailing i marks italics. For example "(# x :
// 2)" prints as scr3['x'i _ '2'], which is base, absent subscript, superscript.
struct nodeRow {
  const char* name;
  const char* text;
  const char* expected;
};

void expectConverts(const std::vector<nodeRow>& cases) {
  // EXPECT_EQ does not stop the test, so one wrong row still lets the remaining rows run, and the
  // message tells which row failed.
  for (const nodeRow& c : cases) EXPECT_EQ(convert(c.text), c.expected) << c.name << ": " << c.text;
}

// A plain number keeps its digits as typed, as '007' shows. A quantity's value is formatted anew:
// $2$ appears as '2.0' in the Parentheses table.
TEST(ExprToNode, Leaves) {
  expectConverts({
      {"blank", "?", "?"},
      {"number", "007", "'7'"},
      {"quantity", "$1.5$m,1,1", "row6['1.5'n row2.5['m'n]]"},
      {"symbol", "x", "'x'i"},
      {"variable named like a function", "sin", "'sin'#15~"},
      {"infinity", "'inf", "'∞'"},
      {"zero matrix", "'zero", "'0'b"},
      {"unit matrix", "'unit", "'1'b"},
  });
}

// Display children do not always follow the order of the text form. A substitution names the
// equation first but shows the expression first, and a sum sign takes lower bound, upper bound,
// term while its node holds upper bound, sign, lower bound. The optional slot of a builtin also
// depends on the function: the 2 becomes a superscript for sin and a subscript for log.
TEST(ExprToNode, Kinds) {
  expectConverts({
      {"fraction", "(/ a b)", "frac4.5['a'i - 'b'i]"},
      {"scripts with an absent slot", "(# x : 2)", "scr3['x'i _ '2']"},
      {"square root draws no index", "(~ : x)", "rad4.5['x'i d'√' - _]"},
      {"cube root", "(~ 3 x)", "rad4.5['x'i d'√' - '3']"},
      {"negation", "(- a)", "row7.5['−' 'a'i]"},
      {"sum", "(+ a b c)", "row7.5['a'i row7.5['+' 'b'i] row7.5['+' 'c'i]]"},
      {"list", "(& a b)", "row6[row1.5['a'i ','] 'b'i]"},
      {"matrix", "(matrix.2x2 a b c d)", "enc13.5[d'[' grid2,18['a'i 'b'i 'c'i 'd'i] d']']"},
      {"equation", "(= x (+ a b))", "row8.25['x'i '=' row7.5['a'i row7.5['+' 'b'i]]]"},
      {"dot product", "(dot a b)", "row3.75['a'i '⋅' 'b'i]"},
      {"substitution: expression, then what is substituted", "(% (= x 1) f)",
       "subst9['f'i | row8.25['x'i '=' '1']]"},
      {"user function with scripts", "(fn!f 1 2 x)",
       "row4.5[scr3['f'i '1' '2'] enc1.5[g'(' 'x'i g')']]"},
      {"builtin power slot", "(sin 2 x)", "row4.5[scr3['sin' _ '2'] 'x'i]"},
      {"builtin base slot", "(log 2 x)", "row4.5[scr3['log' '2' _] 'x'i]"},
      {"builtin without slot", "(exp x)", "row4.5['exp' 'x'i]"},
      {"one-letter builtin name is parenthesised", "(real z)",
       "row4.5['ℜ'i enc1.5[g'(' 'z'i g')']]"},
      {"limit", "(lim x 0 f)", "row9[lim4.5['lim' row8.25['x'i '→' '0']] 'f'i]"},
      {"integral", "(int 0 1 x f)", "row9[int3['∫' '0' '1'] 'f'i row2.25['d' 'x'i]]"},
      {"sum sign", "(sum (= i 1) n a)", "row9[bigop4.5['n'i '∑' row8.25['i'i '=' '1']] 'a'i]"},
      {"product sign", "(prod k 3 a)", "row9[bigop4.5['3' '∏' 'k'i] 'a'i]"},
      {"gradient", "(grad f)", "row0['∇' 'f'i]"},
      {"Laplacian", "(laplace f)", "row0[scr3['∇' _ '2'] 'f'i]"},
      {"divergence of a sum", "(div (+ a b))",
       "row3.75['∇' '⋅' enc1.5[g'(' row7.5['a'i row7.5['+' 'b'i]] g')']]"},
      {"curl", "(curl a)", "row3.75['∇' '×' 'a'i]"},
      {"directional derivative", "(dotvxl a b)",
       "row3.75[enc1.5[d'(' row6.75['a'i '⋅' '∇'] d')'] 'b'i]"},
      {"conjugate", "(^ z)", "ovr4.5[- 'z'i]"},
      {"conjugate transpose of a scripts node", "(^^ (# A : 2))",
       "scr3[enc1.5[g'(' scr3['A'i _ '2'] g')'] _ '∗']"},
      {"absolute value", "(! x)", "enc1.5[| 'x'i |]"},
      {"norm", "(!! x)", "enc1.5[|| 'x'i ||]"},
      {"superscript plus", "(++ x)", "scr3['x'i _ '+']"},
      {"superscript minus", "(-- x)", "scr3['x'i _ '−']"},
      {"sheet", "(sheet a b)", "col8['a'i 'b'i]"},
  });
}

// Whether an operand gets brackets depends on its own content as well as its kind. After sin, the
// product 2x stays bare, but x⋅2 is bracketed because it shows a dot, and so is a product that
// contains another function. Vector products add a rule across operands: a alone needs no brackets
// in "(dot a b)", yet it gets them in "(cross a (+ b c))" because the right side has them.
TEST(ExprToNode, Parentheses) {
  expectConverts({
      {"sum after a symbol: dot and parentheses", "(* x (+ y z))",
       "row4.5['x'i row4.5['⋅' enc1.5[g'(' row7.5['y'i row7.5['+' 'z'i]] g')']]]"},
      {"sum after a number: no dot", "(* 2 (+ y z))",
       "row4.5['2' enc1.5[g'(' row7.5['y'i row7.5['+' 'z'i]] g')']]"},
      {"user function of a symbol", "(fn!f : : x)", "row4.5['f'i enc1.5[g'(' 'x'i g')']]"},
      {"user function of a sum", "(fn!f : : (+ a b))",
       "row4.5['f'i enc1.5[g'(' row7.5['a'i row7.5['+' 'b'i]] g')']]"},
      {"sin 2x", "(sin : (* 2 x))", "row4.5['sin' row4.5['2' 'x'i]]"},
      {"sin of a product holding a function", "(sin : (* x (sin : y)))",
       "row4.5['sin' enc1.5[g'(' row4.5['x'i row4.5['sin' 'y'i]] g')']]"},
      {"sin of a product with a dot", "(sin : (* x 2))",
       "row4.5['sin' enc1.5[g'(' row4.5['x'i row4.5['⋅' '2']] g')']]"},
      {"sin of a product with a bracket inside", "(sin : (* 2 (+ a b)))",
       "row4.5['sin' enc1.5[g'[' row4.5['2' enc1.5[g'(' row7.5['a'i row7.5['+' 'b'i]] g')']] "
       "g']']]"},
      {"sin of a sum", "(sin : (+ a b))",
       "row4.5['sin' enc1.5[g'(' row7.5['a'i row7.5['+' 'b'i]] g')']]"},
      {"sin of a fraction", "(sin : (/ a b))", "row4.5['sin' frac4.5['a'i - 'b'i]]"},
      {"function inside a product not at its end", "(* (sin : x) y)",
       "row4.5[enc1.5[g'(' row4.5['sin' 'x'i] g')'] 'y'i]"},
      {"sum in a sum", "(+ a (+ b c))",
       "row7.5['a'i row7.5['+' enc1.5[g'(' row7.5['b'i row7.5['+' 'c'i]] g')']]]"},
      {"negation term without plus", "(+ a (- b))", "row7.5['a'i row7.5['−' 'b'i]]"},
      {"negation of a sum", "(- (+ a b))",
       "row7.5['−' enc1.5[g'(' row7.5['a'i row7.5['+' 'b'i]] g')']]"},
      {"fraction over a fraction", "(/ (/ a b) c)",
       "frac4.5[enc1.5[g'(' frac4.5['a'i - 'b'i] g')'] - 'c'i]"},
      {"sum as base of scripts", "(# (+ a b) : 2)",
       "scr3[enc1.5[g'(' row7.5['a'i row7.5['+' 'b'i]] g')'] _ '2']"},
      {"quantity factor", "(* x $2$m,1,1)",
       "row4.5['x'i row4.5['⋅' enc1.5[g'(' row6['2.0'n row2.5['m'n]] g')']]]"},
      {"equation inside a substitution's expression", "(% (= x 1) (= a b))",
       "subst9[enc1.5[g'(' row8.25['a'i '=' 'b'i] g')'] | row8.25['x'i '=' '1']]"},
      {"sum as integrand", "(int 0 1 x (+ a b))",
       "row9[int3['∫' '0' '1'] enc1.5[g'(' row7.5['a'i row7.5['+' 'b'i]] g')'] "
       "row2.25['d' 'x'i]]"},
      {"sum as derivative operand", "(diff x : (+ a b))",
       "row9[frac4.5['d' - row4.5['d' 'x'i]] enc1.5[g'(' row7.5['a'i row7.5['+' 'b'i]] g')']]"},
      {"vector product: right bracket forces the left", "(cross a (+ b c))",
       "row3.75[enc1.5[g'(' 'a'i g')'] '×' enc1.5[g'(' row7.5['b'i row7.5['+' 'c'i]] g')']]"},
      {"vector product of a number", "(dot 2 a)", "row3.75[enc1.5[g'(' '2' g')'] '⋅' 'a'i]"},
      {"vector product of a product", "(cross (* 2 a) b)",
       "row3.75[enc1.5[g'(' row4.5['2' 'a'i] g')'] '×' 'b'i]"},
  });
}

// Bracket shapes are chosen from the inside out. In "(* (+ (* (+ a b) c) d) e)" the inner a+b
// takes round brackets and the sum around it takes square ones; a third level takes braces, and so
// does any level beyond. Fractions, subscripts and list items restart the count, so brackets
// around them are round again even when they hold brackets themselves. The base of a scripts node
// does not restart it, hence the square brackets in that row.
TEST(ExprToNode, BracketLevels) {
  expectConverts({
      {"parentheses inside square brackets", "(* (+ (* (+ a b) c) d) e)",
       "row4.5[enc1.5[g'[' row7.5[row4.5[enc1.5[g'(' row7.5['a'i row7.5['+' 'b'i]] g')'] 'c'i] "
       "row7.5['+' 'd'i]] g']'] 'e'i]"},
      {"braces from the third level on", "(* (+ (* (+ (* (+ a b) c) d) e) f) g)",
       "row4.5[enc1.5[g'{' row7.5[row4.5[enc1.5[g'[' row7.5[row4.5[enc1.5[g'(' "
       "row7.5['a'i row7.5['+' 'b'i]] g')'] 'c'i] row7.5['+' 'd'i]] g']'] 'e'i] "
       "row7.5['+' 'f'i]] g'}'] 'g'i]"},
      {"fourth level braces again", "(* (+ (* (+ (* (+ (* (+ a b) c) d) e) f) g) h) i)",
       "row4.5[enc1.5[g'{' row7.5[row4.5[enc1.5[g'{' row7.5[row4.5[enc1.5[g'[' "
       "row7.5[row4.5[enc1.5[g'(' row7.5['a'i row7.5['+' 'b'i]] g')'] 'c'i] row7.5['+' 'd'i]] "
       "g']'] 'e'i] row7.5['+' 'f'i]] g'}'] 'g'i] row7.5['+' 'h'i]] g'}'] 'i'i]"},
      {"a fraction restarts the nesting", "(* (+ (/ (* (+ a b) c) d) e) f)",
       "row4.5[enc1.5[g'(' row7.5[frac4.5[row4.5[enc1.5[g'(' row7.5['a'i row7.5['+' 'b'i]] "
       "g')'] 'c'i] - 'd'i] row7.5['+' 'e'i]] g')'] 'f'i]"},
      {"a subscript restarts the nesting", "(* (+ (# x (* (+ a b) c) :) d) e)",
       "row4.5[enc1.5[g'(' row7.5[scr3['x'i row4.5[enc1.5[g'(' row7.5['a'i row7.5['+' 'b'i]] "
       "g')'] 'c'i] _] row7.5['+' 'd'i]] g')'] 'e'i]"},
      {"a base does not", "(* (+ (# (+ a b) : 2) d) e)",
       "row4.5[enc1.5[g'[' row7.5[scr3[enc1.5[g'(' row7.5['a'i row7.5['+' 'b'i]] g')'] _ '2'] "
       "row7.5['+' 'd'i]] g']'] 'e'i]"},
      {"a list restarts the nesting", "(fn!f : : (& (* (+ a b) c) d))",
       "row4.5['f'i enc1.5[g'(' row6[row1.5[row4.5[enc1.5[g'(' row7.5['a'i row7.5['+' 'b'i]] "
       "g')'] 'c'i] ','] 'd'i] g')']]"},
  });
}

// A separator is stored in an extra row together with the factor on its right: x⋅2 prints as
// row4.5['x'i row4.5['⋅' '2']]. With no separator the right factor sits directly in the outer row,
// and a thin space is the same extra row with an empty first slot. The choice looks at both
// neighbours and at the context: x y has no dot, but a multi-letter name or Delta on the left
// forces one, and so does standing in a subscript.
TEST(ExprToNode, ProductSeparators) {
  expectConverts({
      {"symbol then number: dot", "(* x 2)", "row4.5['x'i row4.5['⋅' '2']]"},
      {"number then symbol: none", "(* 2 x)", "row4.5['2' 'x'i]"},
      {"two one-letter symbols: none", "(* x y)", "row4.5['x'i 'y'i]"},
      {"multi-letter symbol: dot", "(* ab c)", "row4.5['ab' row4.5['⋅' 'c'i]]"},
      {"Delta then symbol: dot", "(* Delta x)", "row4.5['Δ'i row4.5['⋅' 'x'i]]"},
      {"delta then scripts of a symbol: dot", "(* delta (# x : 2))",
       "row4.5['ẟ'i row4.5['⋅' scr3['x'i _ '2']]]"},
      {"in a subscript: dot between symbols", "(# x (* a b) :)",
       "scr3['x'i row4.5['a'i row4.5['⋅' 'b'i]] _]"},
      {"scripts of a multi-letter base: dot", "(* (# ab : 2) c)",
       "row4.5[scr3['ab' _ '2'] row4.5['⋅' 'c'i]]"},
      {"scripts of a one-letter base then symbol: none", "(* (# a : 2) c)",
       "row4.5[scr3['a'i _ '2'] 'c'i]"},
      {"scripts of a number: dot", "(* 3 (# 2 : x))", "row4.5['3' row4.5['⋅' scr3['2' _ 'x'i]]]"},
      {"two functions: thin space", "(* (sin : x) (cos : x))",
       "row4.5[row4.5['sin' 'x'i] row4.5[_ row4.5['cos' 'x'i]]]"},
      {"number then function: thin space", "(* 2 (sin : x))",
       "row4.5['2' row4.5[_ row4.5['sin' 'x'i]]]"},
      {"del operator after a number: brackets, no dot", "(* 2 (grad f))",
       "row4.5['2' enc1.5[g'(' row0['∇' 'f'i] g')']]"},
      {"number then fraction: none", "(* 2 (/ a b))", "row4.5['2' frac4.5['a'i - 'b'i]]"},
      {"symbol then function: none", "(* x (sin : y))", "row4.5['x'i row4.5['sin' 'y'i]]"},
      {"blank: dot", "(* ? x)", "row4.5[? row4.5['⋅' 'x'i]]"},
      {"blank after a symbol: dot", "(* x ?)", "row4.5['x'i row4.5['⋅' ?]]"},
      {"bracket after scripts of a symbol: dot", "(* (# x : 2) (+ a b))",
       "row4.5[scr3['x'i _ '2'] row4.5['⋅' enc1.5[g'(' row7.5['a'i row7.5['+' 'b'i]] g')']]]"},
      {"bracket after a bracket: none", "(* (+ a b) (+ c d))",
       "row4.5[enc1.5[g'(' row7.5['a'i row7.5['+' 'b'i]] g')'] "
       "enc1.5[g'(' row7.5['c'i row7.5['+' 'd'i]] g')']]"},
  });
}

// The suffix ^m on a leaf records the symbol whose subscript it stands in. The name passes down
// through a list to its items, so both a and b carry ^x. It is absent when the base is a number or
// when the leaf is in the superscript.
TEST(ExprToNode, SubscriptBaseNames) {
  expectConverts({
      {"symbol as the subscript of a symbol", "(# m e :)", "scr3['m'i 'e'i^m _]"},
      {"list items in a subscript", "(# x (& a b) :)",
       "scr3['x'i row6[row1.5['a'i^x ','] 'b'i^x] _]"},
      {"a list elsewhere", "(& a b)", "row6[row1.5['a'i ','] 'b'i]"},
      {"a number base names nothing", "(# 2 a :)", "scr3['2' 'a'i _]"},
      {"a superscript is no subscript", "(# m : e)", "scr3['m'i _ 'e'i]"},
  });
}

// The compact form pulls the operand into the numerator, df over dx; the operator form puts d over
// dx in front of the operand. Compact needs an operand that is a symbol, with or without a
// subscript, and no order. The enclosing node counts too: "(diff y : f)" is compact inside pdiff
// but falls back to the operator form inside another diff, so both levels of that row print as
// operators.
TEST(ExprToNode, Derivatives) {
  expectConverts({
      {"compact of a symbol", "(diff x : f)", "frac4.5[row4.5['d' 'f'i] - row4.5['d' 'x'i]]"},
      {"compact of a subscripted symbol", "(diff x : (# f 1 :))",
       "frac4.5[row4.5['d' scr3['f'i '1' _]] - row4.5['d' 'x'i]]"},
      {"a superscript makes it an operator", "(diff x : (# f : 2))",
       "row9[frac4.5['d' - row4.5['d' 'x'i]] scr3['f'i _ '2']]"},
      {"an order makes it an operator", "(diff x 2 f)",
       "row9[scr3[frac4.5['d' - row4.5['d' 'x'i]] _ '2'] 'f'i]"},
      {"d of d is not compact", "(diff x : (diff y : f))",
       "row9[frac4.5['d' - row4.5['d' 'x'i]] row9[frac4.5['d' - row4.5['d' 'y'i]] 'f'i]]"},
      {"d inside ∂ is compact", "(pdiff x : (diff y : f))",
       "row9[frac4.5['∂' - row4.5['∂' 'x'i]] frac4.5[row4.5['d' 'f'i] - row4.5['d' 'y'i]]]"},
      {"compact binds like a fraction", "(# (diff x : f) : 2)",
       "scr3[enc1.5[g'(' frac4.5[row4.5['d' 'f'i] - row4.5['d' 'x'i]] g')'] _ '2']"},
      {"compact after a symbol", "(* a (diff x : f))",
       "row4.5['a'i frac4.5[row4.5['d' 'f'i] - row4.5['d' 'x'i]]]"},
      {"operator form in a product is bracketed", "(* a (diff x 2 f))",
       "row4.5['a'i row4.5['⋅' enc1.5[g'(' row9[scr3[frac4.5['d' - row4.5['d' 'x'i]] _ '2'] "
       "'f'i] g')']]]"},
  });
  // The predicate accepts derivatives as its subject; a plain symbol panics instead of yielding
  // false.
  EXPECT_PANIC(ui::isCompactDiff(*parse("x"), nullptr), "invalid argument");
}

// --- Links from display nodes back to editor nodes.

struct nodeLink {
  // Compared by address, not by content, so two equal-looking subtrees remain distinct parents.
  // Null stands for the root's missing parent.
  const ui::Expr* parent;
  // Position in the parent's child list, with absent slots counted; -1 for the root.
  int index;
  // Lets whole vectors of links be compared in a single EXPECT_EQ.
  friend bool operator==(const nodeLink&, const nodeLink&) = default;
};

// Gathers links in a list per editor node rather than a single value, so a node shown twice
// appears as two entries instead of overwriting the first. The keys are raw pointers and stay
// valid only while the caller keeps the editor tree alive.
void collectLinks(const NodeP& n, std::map<const ui::Expr*, std::vector<nodeLink>>& links) {
  // Display nodes with no editor counterpart, such as brackets, dots and separator rows, have a
  // null expr and add nothing.
  if (n->exprInfo.expr)
    links[n->exprInfo.expr.get()].push_back({n->exprInfo.parentExpr.get(), n->exprInfo.childIndex});
  // Children are dereferenced without a check, so a display tree must hold real nodes in its empty
  // slots. Editor trees differ: their absent children are null.
  for (const NodeP& c : n->children) collectLinks(c, links);
}

// Every editor node is shown by exactly one display node that names its
// parent and position, the root by {root, none, -1}.
void expectLinked(const ExprP& root) {
  const NodeP n = ui::ExprToNode(root);
  std::map<const ui::Expr*, std::vector<nodeLink>> links;
  collectLinks(n, links);
  // The top display node must carry the root's link itself; a link found somewhere deeper would
  // satisfy the map but not this check.
  EXPECT_EQ(n->exprInfo.expr, root);
  std::size_t count = 0;
  // A std::function gives the lambda a name it can call recursively.
  std::function<void(const ExprP&, const ui::Expr*, int)> walk =
      [&](const ExprP& e, const ui::Expr* parent, int index) {
        ++count;
        // Indexing the map creates an empty list for an editor node that no display node names, so
        // a lost link fails here as a mismatch with the one expected entry, and a doubled link
        // fails by length.
        EXPECT_EQ(links[e.get()], (std::vector<nodeLink>{{parent, index}}))
            << ui::exprS(e) << " in " << ui::exprS(root);
        // An absent slot is skipped but still uses up its index, so later siblings keep their true
        // position.
        for (std::size_t i = 0; i < e->children.size(); ++i)
          if (e->children[i]) walk(e->children[i], e.get(), static_cast<int>(i));
      };
  walk(root, nullptr, -1);
  // Since the lookups above add missing keys, a surplus here means that some display node links to
  // an expression outside the tree.
  EXPECT_EQ(links.size(), count) << ui::exprS(root);
}

TEST(ExprToNode, EveryEditorNodeIsLinkedOnce) {
  // The list favours shapes where conversion adds nodes of its own: brackets, separators, compact
  // derivatives, and signs such as the Laplacian's 2, which must stay unlinked. It also has
  // products and sums of more than two operands.
  const char* trees[] = {
      "?",
      "7",
      "$1.5$m,1,1",
      "x",
      "(/ (/ a b) c)",
      "(# x : 2)",
      "(# m (& a b) :)",
      "(~ : x)",
      "(~ 3 (+ a b))",
      "(- (+ a b))",
      "(+ a (- b) (+ c d))",
      "(* x (+ y z) 2 (sin : x))",
      "(& a (& b c))",
      "(matrix.2x2 a b c d)",
      "(= x (+ a b))",
      "(cross a (+ b c))",
      "(% (= x 1) (= a b))",
      "(fn!f : 2 (+ a b))",
      "(log : x)",
      "(sin 2 (* x y))",
      "(sum (= i 1) n (+ a b))",
      "(int 0 1 x (+ a b))",
      "(lim x 'inf (- a))",
      "(diff x : (diff y 2 f))",
      "(pdiff x : (diff y : f))",
      "(grad (+ a b))",
      "(laplace f)",
      "(div (* a b))",
      "(dotvxl a (+ b c))",
      "(^ z)",
      "(^^ (# A : 2))",
      "(! (+ a b))",
      "(!! x)",
      "'inf",
      "'zero",
      "'unit",
      "(++ (+ a b))",
      "(-- x)",
      "(sheet (+ a b) (* ? x) c)",
  };
  for (const char* t : trees) expectLinked(parse(t));
}

TEST(ExprToNode, WrappersTakeTheLink) {
  const ExprP e = parse("(* x (+ y z))");
  const NodeP n = ui::ExprToNode(e);
  // row4.5['x'i row4.5['⋅' @enc[…]]]: the separator row carries no link.
  const NodeP& dotted = n->children[1];
  EXPECT_EQ(dotted->exprInfo.expr, nullptr);
  // The link for y+z sits on the bracket node, so the brackets belong to the sum as far as the
  // editor is concerned.
  EXPECT_EQ(dotted->children[1]->exprInfo.expr, e->children[1]);
  // Child 0 of the enclosure is the opening bracket and child 1 the content. The content row must
  // not repeat the link, or the sum would be linked twice.
  EXPECT_EQ(dotted->children[1]->children[1]->exprInfo.expr, nullptr);
  // With the second argument true, the printer puts '@' before each node that has a link.
  EXPECT_EQ(print(n, true),
            "@row4.5[@'x'i row4.5['⋅' @enc1.5[g'(' row7.5[@'y'i row7.5['+' @'z'i]] "
            "g')']]]");
}

TEST(ExprToNode, BlanksAndSumsInSumsKeepTheirLinkInsideTheBrackets) {
  // The reverse of the product case: the brackets around the blank are unlinked and the blank
  // itself keeps the link. The inner sum below behaves the same way.
  EXPECT_EQ(print(ui::ExprToNode(parse("(dot ? a)")), true),
            "@row3.75[enc1.5[g'(' @? g')'] '⋅' @'a'i]");
  EXPECT_EQ(print(ui::ExprToNode(parse("(+ a (+ b c))")), true),
            "@row7.5[@'a'i row7.5['+' enc1.5[g'(' @row7.5[@'b'i row7.5['+' @'c'i]] g')']]]");
}

int countText(const ui::Node& n, std::string_view text) {
  // The comparison yields 0 or 1 for this node, and the loop adds the matches of the subtrees.
  // Only glyph nodes with exactly this text count.
  int count = n.type == ui::nodeType::Glyphs && n.content == text;
  for (const NodeP& c : n.children) count += countText(*c, text);
  return count;
}

TEST(ExprToNode, DeepTrees) {
  // As deep as the text form allows, each level bracketed.
  ExprP e = parse("x");
  // Each round wraps the tree so far, giving kMaxExprDepth negations around one x.
  for (int i = 0; i < ui::kMaxExprDepth; ++i) e = ui::Expr1(ui::ExprType::Negation, e);
  // One minus sign per level shows that the recursion reached the bottom and dropped no level. The
  // sign searched for is the typographic minus that the converter emits, not the hyphen of the
  // text form.
  EXPECT_EQ(countText(*ui::ExprToNode(e), "−"), ui::kMaxExprDepth);
}

// --- The line cache.

TEST(LineCache, TheSameRootGivesTheSameLineNodes) {
  const ExprP sheet = parse("(sheet (+ a b) (* 2 x) c)");
  ui::LineCache cache;
  const NodeP first = ui::ExprToNode2(sheet, &cache);
  const NodeP second = ui::ExprToNode2(sheet, &cache);
  // Fatal on purpose of the loop below, which indexes three children.
  ASSERT_EQ(second->children.size(), 3u);
  // Compares the node pointers, so an equal but newly built line would fail.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(second->children[i], first->children[i]) << i;
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_FALSE(cache.contains(sheet)) << "a sheet is never a key";
}

TEST(LineCache, OnlyAnEditedLineIsNew) {
  const ExprP old = parse("(sheet (+ a b) (* 2 x) c)");
  ui::LineCache cache;
  const NodeP before = ui::ExprToNode2(old, &cache);
  // Path copying: a new root and a new second line, the other lines shared.
  const ExprP edited =
      ui::ExprN(ui::ExprType::Sheet, old->children[0], parse("(* 3 x)"), old->children[2]);
  const NodeP after = ui::ExprToNode2(edited, &cache);
  EXPECT_EQ(after->children[0], before->children[0]);
  EXPECT_NE(after->children[1], before->children[1]);
  EXPECT_EQ(print(after->children[1]), "row4.5['3' 'x'i]");
  EXPECT_EQ(after->children[2], before->children[2]);
  // The reused nodes name the new sheet.
  EXPECT_EQ(after->children[0]->exprInfo.parentExpr, edited);
  // Reused nodes are updated in place, so the tree held in before shares them and now names the
  // edited sheet as well. An older result is therefore not a snapshot once the cache has been used
  // again.
  EXPECT_EQ(after->children[2]->exprInfo.childIndex, 2);
  EXPECT_EQ(after->exprInfo.expr, edited);
  EXPECT_EQ(after->exprInfo.childIndex, -1);
}

TEST(LineCache, ADeletedLineLeavesTheCache) {
  const ExprP old = parse("(sheet a b c)");
  ui::LineCache cache;
  const NodeP before = ui::ExprToNode2(old, &cache);
  const ExprP shorter = ui::ExprN(ui::ExprType::Sheet, old->children[0], old->children[2]);
  const NodeP after = ui::ExprToNode2(shorter, &cache);
  // The cache keeps just the lines of the sheet converted last: three entries shrink to two, and
  // the one for b is gone.
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_FALSE(cache.contains(old->children[1]));
  // The last line moved up and says so.
  EXPECT_EQ(after->children[1], before->children[2]);
  // The index went from 2 to 1 in the same node object, so the link was rewritten without
  // rebuilding the line.
  EXPECT_EQ(after->children[1]->exprInfo.childIndex, 1);
}

TEST(LineCache, ARootOtherThanASheet) {
  const ExprP e = parse("(+ a b)");
  ui::LineCache cache;
  const NodeP first = ui::ExprToNode2(e, &cache);
  // A root that is not a sheet is treated as a line of its own and cached under itself.
  EXPECT_EQ(ui::ExprToNode2(e, &cache), first);
  EXPECT_EQ(first->exprInfo.expr, e);
  EXPECT_EQ(first->exprInfo.parentExpr, nullptr);
  // Without a sheet around it, the line carries the root's link: no parent and index -1.
  EXPECT_EQ(first->exprInfo.childIndex, -1);
  // A root of one line turned into the first line of a sheet keeps its node.
  const ExprP sheet = ui::ExprN(ui::ExprType::Sheet, e, parse("c"));
  const NodeP lines = ui::ExprToNode2(sheet, &cache);
  EXPECT_EQ(lines->children[0], first);
  // Seen through the old pointer: first is the very node now in the sheet, and its link changed
  // from the root's values to parent sheet, index 0.
  EXPECT_EQ(first->exprInfo.parentExpr, sheet);
  EXPECT_EQ(first->exprInfo.childIndex, 0);
  // Without the cache everything is new.
  EXPECT_NE(ui::ExprToNode(e), first);
}

TEST(LineCache, ALineMetTwiceGetsTwoNodes) {
  const ExprP line = parse("(+ a b)");
  // The same editor object fills both slots, so both positions look up the same cache key. A
  // display node holds a single parent and index, so sharing one node would leave one of the two
  // positions wrong.
  const ExprP sheet = ui::ExprN(ui::ExprType::Sheet, line, line);
  ui::LineCache cache;
  // The first round starts with an empty cache, the second with an entry for the line already
  // there. Both paths must still produce two separate nodes.
  for (int round = 0; round < 2; ++round) {
    const NodeP n = ui::ExprToNode2(sheet, &cache);
    EXPECT_NE(n->children[0], n->children[1]) << round;
    EXPECT_EQ(n->children[0]->exprInfo.childIndex, 0) << round;
    EXPECT_EQ(n->children[1]->exprInfo.childIndex, 1) << round;
  }
}

}  // namespace
