#pragma once
// The list editor: one plain widget turned into an editable list of items
// whose rows are typeset cells, laid out as one grid under an optional
// header row, scrolled and painted by the widget itself with the selected
// item highlighted. It owns the list and the selection; the caller renders
// items, opens its own editors for new and changed items, and feeds the
// editing operations in as a stream (tool-bar actions, push buttons).
//
// Written once for any item type: the template below keeps only what needs
// the type (the list, the operations, ordered insertion); the grid, the
// painting, the keys, the presses and the announcements are shared code.
// GUI thread only.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "qt/derived_state.h"
#include "qt/multi_state.h"
#include "qt/on.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget.h"
#include "rx/empty_value.h"
#include "rx/observable.h"
#include "rx/sources.h"
#include "ui/editor/scroll.h"
#include "ui/typeset/a11y_tools.h"
#include "ui/typeset/style.h"
#include "ui/typeset/typesetting1.h"
#include "util/list.h"
#include "util/panic.h"

namespace ui {

using ListEditOp = int;
inline constexpr ListEditOp ListEditAddTop = 0;     // Blank() before the first item, selected
inline constexpr ListEditOp ListEditAddBottom = 1;  // Blank() after the last item, selected
inline constexpr ListEditOp ListEditCreate = 2;     // the caller's editor for new items
inline constexpr ListEditOp ListEditDelete = 3;
inline constexpr ListEditOp ListEditMoveUp = 4;
inline constexpr ListEditOp ListEditMoveDown = 5;
inline constexpr ListEditOp ListEditModify = 6;        // the selected item, changed in place
inline constexpr ListEditOp ListEditModifySorted = 7;  // ... then moved to its ordered place

using ListEditConfig = int;
// Operations 3 to 7 and the selection band need the keyboard focus.
inline constexpr ListEditConfig ListEditFocusGuard = 0x01;
// No header row while the list is empty.
inline constexpr ListEditConfig ListEditHideEmptyHeader = 0x10;

// The operations that would act now, for greying out buttons and actions.
struct ListEditOps {
  std::uint32_t bits = 0;
  bool Has(ListEditOp op) const { return op >= 0 && op < 32 && (bits >> op & 1u) != 0; }
  friend bool operator==(const ListEditOps&, const ListEditOps&) = default;
};

// One rendered item: its rows of cells, where it stands in the grid (Top:
// the y of its first row, header included) and how tall its rows are.
struct ListEditItemContent {
  std::vector<std::vector<NodeP>> Nodes;
  double Top = 0;
  double Height = 0;
  AltTextFn AltText;
};

// What the renderer makes of one item: its rows (each RowSize cells), its
// spoken text, and data it wants back with the same index next time.
struct ListEditRendered {
  std::vector<std::vector<NodeP>> Rows;
  AltTextFn AltText;
  std::any Data;
};

// (item, the data returned for the same index at the previous rebuild, or
// an empty any).
template <class T>
using ListEditRenderer = std::function<ListEditRendered(const T&, const std::any&)>;

template <class T>
struct ListEdit {
  std::vector<T> Initial;
  // Needed for operations 0 and 1.
  std::function<T()> Blank;
  // −1, 0 or +1; needed for operations 2 and 7.
  std::function<int(const T&, const T&)> Compare;
  // Opens the caller's editor for new items in the scope given, which the
  // list editor opened for it; add inserts an item, close ends the scope.
  std::function<void(const qt::Pkg& scope, std::function<void()> close, std::function<void(T)> add)>
      Create;
  // Opens the caller's editor for the selected item: the row's current
  // content, the y of the grid's top edge in the widget, the edit scope and
  // its close; every finished transaction of the State returned is a
  // committed change of the item.
  std::function<qt::State<T>(const T& item, const qt::State<ListEditItemContent>& row,
                             double originY, const qt::Pkg& scope, std::function<void()> close)>
      Modify;
  rx::Observable<ListEditOp> EditOps = rx::Empty<ListEditOp>();
  ListEditConfig Config = 0;
  qt::State<ui::Style> Style;
  int RowSize = 1;
  std::vector<NodeP> Header;  // empty, or RowSize cells
  qt::State<ListEditRenderer<T>> Content;
};

// The whole list as rendered (contentsT).
struct listEditContents {
  std::vector<ListEditItemContent> list;
  NodeP node;  // the grid of every cell
  double headerHeight = 0;
};

// What the type-independent part keeps of one list editor.
struct listEditCore {
  qt::Widget widget;
  ListEditConfig config = 0;
  qt::State<Style> style;
  qt::State<int> selection;
  qt::State<listEditContents> contents;
  qt::State<std::optional<ListEditItemContent>> selectedRow;
  ScrollView view;
  std::shared_ptr<scrollbarGeometry> geometry;
  qt::MultiState<rx::EmptyValue> openEditors;
  qt::State<bool> editorOpen;
  qt::State<bool> focus;
  qt::State<ListEditOps> enabled;

  // Whether operations 3 to 7 may act (the focus, under the focus guard).
  bool guard() const;
  // The y of the grid's top edge in the widget.
  double originY() const;
};

// One rebuild's renderings, in list order, given the previous data per index.
using listEditRenderAll =
    std::function<std::vector<ListEditRendered>(const std::vector<std::any>&)>;

// Set-up up to the operation handler: the accessible name, the selection,
// the contents (rebuilt when a dependency changes), the announcements, the
// scroll view, the open-editor flag, the focus flag and the enabled
// operations.
listEditCore listEditBegin(const qt::Widget& widget, const qt::Pkg& pkg, ListEditConfig config,
                           const qt::State<Style>& style, int rowSize, std::vector<NodeP> header,
                           const qt::StateI& list, const qt::StateI& renderer,
                           listEditRenderAll renderAll);
// The wheel, key, press, drag and paint handlers.
void listEditHandlers(const listEditCore& core, const qt::Pkg& pkg);
// Stores both values, then one transaction over the two States.
void listEditCommit(const qt::StateI& list, const qt::State<int>& selection, int selected);

template <class T>
std::pair<qt::State<std::vector<T>>, qt::State<ListEditOps>> SetupListEdit(
    const qt::Widget& widget, const qt::Pkg& pkg, const ListEdit<T>& setup) {
  using List = std::vector<T>;
  const qt::State<List> list = qt::UseState<List>(setup.Initial, {}, pkg);
  const qt::State<ListEditRenderer<T>> renderer = setup.Content;
  const listEditCore core =
      listEditBegin(widget, pkg, setup.Config, setup.Style, setup.RowSize, setup.Header, list,
                    renderer, [list, renderer](const std::vector<std::any>& cache) {
                      const List& items = list.peekValue();
                      const ListEditRenderer<T>& render = renderer.peekValue();
                      std::vector<ListEditRendered> out;
                      out.reserve(items.size());
                      static const std::any none;
                      for (std::size_t i = 0; i < items.size(); ++i) {
                        out.push_back(render(items[i], i < cache.size() ? cache[i] : none));
                      }
                      return out;
                    });

  const auto commit = [list, core](List items, int selected) {
    list.storeValue(std::move(items));
    listEditCommit(list, core.selection, selected);
  };
  const auto ordered = [compare = setup.Compare](const List& items, const T& item) {
    return util::InsertedOrdered(items, item,
                                 [&compare](const T& a, const T& b) { return compare(a, b); });
  };

  // The handler keeps the caller's functions, not its initial list.
  const std::function<T()> blank = setup.Blank;
  const auto create = setup.Create;
  const auto modify = setup.Modify;
  qt::On<ListEditOp>(setup.EditOps, pkg, [=](const ListEditOp& op) {
    List w = list.Val();
    const int sel = core.selection.Val();
    const int n = static_cast<int>(w.size());
    switch (op) {
      case ListEditAddTop:
        w.insert(w.begin(), blank());
        commit(std::move(w), 0);
        return;
      case ListEditAddBottom:
        w.push_back(blank());
        commit(std::move(w), n);
        return;
      case ListEditCreate: {
        const qt::CreatedPkg scope = qt::CreateSubpkg(pkg);
        auto working = std::make_shared<List>(std::move(w));
        create(scope.pkg, scope.dispose, [=](T item) {
          *working = ordered(*working, item).first;
          commit(*working, -1);
        });
        return;
      }
      default:
        break;
    }
    if (op < ListEditDelete || op > ListEditModifySorted || !core.guard() || sel == -1) return;
    switch (op) {
      case ListEditDelete:
        if (sel >= n) util::Panic("invalid argument");
        w.erase(w.begin() + sel);
        commit(std::move(w), -1);
        return;
      case ListEditMoveUp:
        if (sel == 0) return;
        std::swap(w[sel - 1], w[sel]);
        commit(std::move(w), sel - 1);
        return;
      case ListEditMoveDown:
        if (sel + 1 == n) return;
        std::swap(w[sel], w[sel + 1]);
        commit(std::move(w), sel + 1);
        return;
      default:
        break;
    }
    // Operations 6 and 7: an item edit lives in its own scope until closed.
    const bool sorted = op == ListEditModifySorted;
    const qt::CreatedPkg scope = qt::CreateSubpkg(pkg);
    qt::UsePartialState(core.openEditors, rx::EmptyValue{}, scope.pkg);
    auto e = std::make_shared<int>(sel);
    const qt::State<std::optional<ListEditItemContent>> selectedRow = core.selectedRow;
    const qt::State<int> selection = core.selection;
    const qt::State<ListEditItemContent> row =
        qt::UseState2(selectedRow, selection, {}, scope.pkg, [selectedRow, selection, e] {
          if (selection.peekValue() != *e || !selectedRow.peekValue()) {
            util::Panic("invalid usage");
          }
          return *selectedRow.peekValue();
        });
    auto working = std::make_shared<List>(std::move(w));
    const std::function<void()> close = [scope, selection] {
      scope.dispose();
      selection.Set(-1);
    };
    const qt::State<T> edited = modify((*working)[*e], row, core.originY(), scope.pkg, close);
    edited.OnTxnFinish(scope.pkg, [=] {
      const T& v = edited.peekValue();
      (*working)[*e] = v;
      if (!sorted) {
        list.Set(*working);
        return;
      }
      working->erase(working->begin() + *e);
      auto [items, k] = ordered(*working, v);
      *working = items;
      *e = static_cast<int>(k);
      commit(std::move(items), *e);
    });
  });

  listEditHandlers(core, pkg);
  return {list, core.enabled};
}

}  // namespace ui
