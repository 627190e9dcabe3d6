/*
 * Decides whether a dimension can be offered as a setting for a variable, and words that offer as
 * a message line. TryFixDim gives up with nullopt at the first check that fails; otherwise its
 * FixDim can be given to quickFixMessage.
 */
#include "ui/eval/quickfix.h"

#include "ng/store/symbol_code.h"
#include "ng/symbols/symbol_context.h"
#include "ui/document/var_dim.h"
#include "ui/document/win_varopt_item.h"

namespace ui {

std::optional<FixDim> TryFixDim(ng::Expr x, const ng::Dimension& d, const decompileContext& c) {
  if (x.Type != ng::ExprType::Symbol || x.Value == 0) return std::nullopt;
  const ng::SymbolKey32 key = ng::SymbolToKey(x.Value);
  // Built-in, quantity and temporary symbols have no key.
  if (key == 0) return std::nullopt;
  const ng::DecodedSymbol decoded = ng::SymbolDecode(key);
  const ng::SymbolContext* symbols = c.scope.context();
  if (!symbols) return std::nullopt;
  const auto text = symbols->strMap().find(decoded.Name);
  if (text == symbols->strMap().end()) return std::nullopt;
  return FixDim{StoreVarKey(text->second, decoded.Subscripts.Count), d};
}

MessageP quickFixMessage(const FixDim& fix) {
  // The whole FixDim travels in the link's payload, so a reader must cast the std::any back to
  // that type.
  return QuickFixPreset().Msg(
      "${1}の次元を${2}に設定する ${3}",
      {NodeSpan{varKeyAltText(fix.Key), varKeyN(fix.Key)},
       NodeSpan{dimensionAltText(fix.Dim), dimensionShortN(fix.Dim)}, LinkSpan{"実行", fix}});
}

}  // namespace ui
