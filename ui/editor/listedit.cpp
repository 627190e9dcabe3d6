/*
 * Runs the part of a list editor that does not depend on the item type. Set-up turns the list,
 * renderer and style into one laid-out grid, and derives from it and the selection the selected
 * row, the announcements and the enabled operations. The handlers are attached afterwards, since
 * they copy the States that set-up created; keys and presses write the selection, and painting
 * reads everything back. The selection is an index into the rendered items, with −1 for none, so a
 * change of the list must be committed together with a matching selection.
 */
#include "ui/editor/listedit.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "qt/double_mod_key_events.h"
#include "qt/painter.h"
#include "qt/state_node.h"
#include "qt/text_services.h"
#include "qt/toolkit_constants.h"
#include "rx/debounce.h"
#include "ui/editor/drag.h"
#include "ui/typeset/background.h"
#include "ui/typeset/layout.h"
#include "ui/typeset/render.h"

namespace ui {

namespace {

// Every row must have one cell per column.
void requireRowSize(const std::vector<NodeP>& cells, int rowSize) {
  // The cells go into one flat vector, so a row one cell short would shift every cell after it by
  // a column.
  if (static_cast<int>(cells.size()) != rowSize) util::Panic("row size mismatch");
}

// Formats in two passes: the first only measures, the second writes. The format must take an int
// and then a string. The extra byte holds the terminating null and is cut off at the end.
std::string formatted(const char* format, int n, const std::string& text) {
  const int size = std::snprintf(nullptr, 0, format, n, text.c_str());
  std::string out(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(out.data(), out.size(), format, n, text.c_str());
  out.resize(static_cast<std::size_t>(size));
  return out;
}

// A missing colour paints opaque black.
util::ColorRGB paletteColor(const Style& style, ColorKey key) {
  const auto it = style.ColorPalette.find(key);
  return it == style.ColorPalette.end() ? util::ColorRGB{} : it->second;
}

// The item whose rows hold grid y: Top ≤ y < Top + Height; −1 for none.
int itemAt(const std::vector<ListEditItemContent>& items, double y) {
  // Finds the first item starting below y; the candidate is the one before it. This needs the
  // items in ascending order of Top. With items at 30 and 50, each 20 tall, y = 50 gives item 1,
  // while y = 10 (the header) and y = 70 give −1.
  const auto after =
      std::upper_bound(items.begin(), items.end(), y,
                       [](double v, const ListEditItemContent& item) { return v < item.Top; });
  if (after == items.begin()) return -1;
  const auto it = after - 1;
  return y < it->Top + it->Height ? static_cast<int>(it - items.begin()) : -1;
}

}  // namespace

bool listEditCore::guard() const {
  // Asks the widget at the time of the call instead of reading the focus State.
  return (config & ListEditFocusGuard) == 0 || widget.HasFocus();
}

double listEditCore::originY() const {
  // With a top pad of 4 and a scroll of 10 the grid starts at −6, above the widget's top edge.
  return view.pad.peekValue().top - view.scroll.peekValue().y;
}

// The caller has already stored the new list; only the selection is stored here. Notifying for
// both at once matters when the last item is deleted: a reader that saw the shorter list with the
// old index would fail in at().
void listEditCommit(const qt::StateI& list, const qt::State<int>& selection, int selected) {
  selection.storeValue(selected);
  const qt::NodeRef nodes[] = {list.node(), selection.node()};
  qt::notifyNewValue(nodes);
}

listEditCore listEditBegin(const qt::Widget& widget, const qt::Pkg& pkg, ListEditConfig config,
                           const qt::State<Style>& style, int rowSize, std::vector<NodeP> header,
                           const qt::StateI& list, const qt::StateI& renderer,
                           listEditRenderAll renderAll) {
  listEditCore core;
  core.widget = widget;
  core.config = config;
  core.style = style;

  const std::string buddy = widget.BuddyText();
  widget.SetAccessibleName(buddy.empty() ? "リスト" : buddy + " リスト");

  core.selection = qt::UseState<int>(-1, widget, pkg);
  // Holds the renderer's data by index between rebuilds. It is empty at the first one, and an
  // index may belong to another item after an insertion or a move.
  auto cache = std::make_shared<std::vector<std::any>>();

  // Contents: rebuilt only when the list, the renderer or the style change.
  core.contents = qt::UseStateN<listEditContents>(
      {list.node(), renderer.node(), style.node()}, widget, pkg,
      [=, header = std::move(header), renderAll = std::move(renderAll)] {
        std::vector<ListEditRendered> rendered = renderAll(*cache);
        // An empty header is never shown; a given one is dropped only when the list is empty and
        // the config asks for that.
        const bool showHeader =
            !header.empty() && (!rendered.empty() || (config & ListEditHideEmptyHeader) == 0);
        if (showHeader) requireRowSize(header, rowSize);

        std::vector<NodeP> cells;
        if (showHeader) cells = header;
        std::vector<std::any> data;
        data.reserve(rendered.size());
        for (ListEditRendered& r : rendered) {
          for (const std::vector<NodeP>& cellsOfRow : r.Rows) {
            requireRowSize(cellsOfRow, rowSize);
            // Copied, not moved, because the rows go into the item content further down.
            cells.insert(cells.end(), cellsOfRow.begin(), cellsOfRow.end());
          }
          data.push_back(std::move(r.Data));
        }
        *cache = std::move(data);

        listEditContents out;
        out.node = TableN(rowSize, std::move(cells));
        out.node->fontSize = FontSize::M;
        // Layout has to run before the row heights are read.
        Layout(*out.node, style.peekValue().FontPalette);
        // A grid without cells has no rows.
        static const std::vector<double> noRows;
        const std::vector<double>& rows = out.node->extra ? out.node->extra->rowHeight : noRows;
        // Walks the grid's rows in the order the cells were added: the header first, then each
        // item's rows.
        std::size_t row = 0;
        if (showHeader) out.headerHeight = rows.at(row++);
        double y = out.headerHeight;
        out.list.reserve(rendered.size());
        for (ListEditRendered& r : rendered) {
          // Top is the running y. With a header of 30 and items whose rows are 20 and 15, then 25,
          // the items get Top 30, Height 35 and Top 65, Height 25.
          ListEditItemContent item{std::move(r.Rows), y, 0, std::move(r.AltText)};
          // Counts item.Nodes, as r.Rows has just been moved from.
          for (std::size_t k = 0; k < item.Nodes.size(); ++k) item.Height += rows.at(row++);
          y += item.Height;
          out.list.push_back(std::move(item));
        }
        return out;
      });

  const qt::State<int> selection = core.selection;
  const qt::State<listEditContents> contents = core.contents;
  core.selectedRow = qt::UseState2(
      selection, contents, {}, pkg, [selection, contents]() -> std::optional<ListEditItemContent> {
        const int sel = selection.peekValue();
        if (sel < 0) return std::nullopt;
        // A selection past the end throws here, so the list and the selection have to change in
        // one transaction.
        return contents.peekValue().list.at(static_cast<std::size_t>(sel));
      });

  // A still selection is announced after 500 ms.
  qt::On<rx::EmptyValue>(rx::DebounceTime(selection.ObserveTxnFinish(), 500), pkg,
                         [widget, selection, contents](const rx::EmptyValue&) {
                           // Read when the delay has run out, so the row announced is the one
                           // selected by then.
                           const int sel = selection.peekValue();
                           if (!qt::A11yActive() || !widget.HasFocus() || sel < 0) return;
                           const ListEditItemContent& item =
                               contents.peekValue().list.at(static_cast<std::size_t>(sel));
                           qt::Announce(
                               formatted("%d行目 %s", sel + 1, item.AltText ? item.AltText() : ""),
                               0, widget);
                         });
  // The whole list on a double Ctrl.
  qt::On<rx::EmptyValue>(
      qt::DoubleModKeyEvents(widget, qt::CTRL()), pkg, [widget, contents](const rx::EmptyValue&) {
        if (!qt::A11yActive()) return;
        const std::vector<ListEditItemContent>& items = contents.peekValue().list;
        // Two items speaking "a" and "b" give "リスト 2行 1行目:a,2行目:b".
        std::string text = "リスト " + std::to_string(items.size()) + "行 ";
        for (std::size_t i = 0; i < items.size(); ++i) {
          if (i > 0) text += ",";
          text += formatted("%d行目:%s", static_cast<int>(i) + 1,
                            items[i].AltText ? items[i].AltText() : "");
        }
        qt::Announce(text, 0, widget);
      });

  const qt::State<NodeP> grid =
      qt::UseState1(contents, {}, pkg, [contents] { return contents.peekValue().node; });
  core.view = {widget, grid, qt::UseState<Pad>({}, widget, pkg),
               qt::UseState<Scroll>({}, widget, pkg)};
  core.geometry = std::make_shared<scrollbarGeometry>();
  scrollInit(core.view, {}, {}, pkg);

  // Each item edit adds one value here in its own scope, so the flag below is true while at least
  // one is registered.
  core.openEditors = qt::UseMultiState<rx::EmptyValue>(pkg);
  const qt::MultiState<rx::EmptyValue> open = core.openEditors;
  core.editorOpen = qt::UseState1(open, widget, pkg, [open] { return !open.peekValue().empty(); });

  const bool guarded = (config & ListEditFocusGuard) != 0;
  // Without the focus guard this stays true, as no focus handler is attached to change it.
  core.focus = qt::UseState<bool>(!guarded || widget.HasFocus(), widget, pkg);
  if (guarded) {
    const qt::State<bool> focus = core.focus;
    widget.OnFocusIn(pkg, [focus] { focus.Set(true); });
    widget.OnFocusOut(pkg, [focus] { focus.Set(false); });
  }

  const qt::State<bool> focus = core.focus;
  core.enabled = qt::UseState3(contents, selection, focus, {}, pkg, [contents, selection, focus] {
    // Adding and creating need neither a selection nor the focus.
    ListEditOps ops{1u << ListEditAddTop | 1u << ListEditAddBottom | 1u << ListEditCreate};
    const int sel = selection.peekValue();
    const int n = static_cast<int>(contents.peekValue().list.size());
    if (sel != -1 && focus.peekValue()) {
      ops.bits |= 1u << ListEditDelete | 1u << ListEditModify | 1u << ListEditModifySorted;
      if (sel > 0) ops.bits |= 1u << ListEditMoveUp;
      // With three items, index 2 may move up but not down, since 2 > 3 − 2.
      if (sel <= n - 2) ops.bits |= 1u << ListEditMoveDown;
    }
    return ops;
  });
  return core;
}

void listEditHandlers(const listEditCore& core, const qt::Pkg& pkg) {
  const ScrollView view = core.view;
  const std::shared_ptr<scrollbarGeometry> geometry = core.geometry;
  const qt::State<int> selection = core.selection;
  const qt::State<listEditContents> contents = core.contents;

  core.widget.OnWheel(pkg, [view](double dx, double dy) { scrollByWheel(dx, dy, view); });
  core.widget.OnKeyPress(
      pkg, [view, selection, contents](qt::Key key, qt::Modifiers modifiers, bool repeat, char) {
        // Scrolling keys are tried first; what is left must come without modifiers to touch the
        // selection.
        if (scrollByKey(key, modifiers, view) || !modifiers.None()) return;
        const int sel = selection.peekValue();
        const int n = static_cast<int>(contents.peekValue().list.size());
        int next = sel;
        if (key == qt::ESC()) {
          // A held Escape clears the selection only on its first press, not on repeats.
          if (!repeat) next = -1;
        } else if (key == qt::UP()) {
          // From no selection, Up goes to the last item; on an empty list n − 1 is −1, so nothing
          // changes.
          next = sel == -1 ? n - 1 : sel > 0 ? sel - 1 : sel;
        } else if (key == qt::DOWN()) {
          // From no selection, Down goes to the first item, which needs the test for an empty
          // list. At the last item it stays.
          next = sel == -1 ? (n > 0 ? 0 : -1) : sel <= n - 2 ? sel + 1 : sel;
        }
        // Pressing on at either end sets nothing, so no new transaction starts.
        if (next != sel) selection.Set(next);
      });
  core.widget.OnMousePress(
      pkg, [view, geometry, selection, contents](qt::MouseButton button, double x, double y) {
        // The scrollbar sees the press first, whatever the button; a press it takes does not
        // change the selection.
        if (pressScrollbarTrack(button, x, y, *geometry, view) || button != qt::LeftButton())
          return;
        // Turns widget y into grid y: with a top pad of 4 and a scroll of 100, a press at 20 is at
        // 116 in the grid.
        const double gridY = y - (view.pad.peekValue().top - view.scroll.peekValue().y);
        // A press on the header or below the last item gives −1 and so clears the selection.
        selection.Set(itemAt(contents.peekValue().list, gridY));
      });
  qt::On<qt::DragEvent<snapshot>>(drag1(core.widget, view.scroll, view.pad, geometry), pkg,
                                  [view](const qt::DragEvent<snapshot>& d) {
                                    dragScrollbar(d.PressPoint, d.MovePoint, d.PressData.sg, view);
                                  });

  const listEditCore c = core;
  // The order is the stacking: background, header band, selection band, cells, and the scrollbars
  // on top.
  core.widget.OnPaint(pkg, [c](qt::Painter painter, double w, double h) {
    const Style& style = c.style.peekValue();
    const listEditContents& content = c.contents.peekValue();
    const Scroll& scroll = c.view.scroll.peekValue();
    const Pad& pad = c.view.pad.peekValue();
    drawBackground(style, painter, w, h);
    // This scope holds the stroke colour for one paint only, and is disposed of at the end.
    auto [scope, dispose] = qt::CreatePkg();
    painter.SetStrokeColor({0, 0, 0, 0}, scope);
    const qt::Point origin = nodeOffset(scroll, pad);
    // The bands fill the widget when the grid is narrower, and the whole grid when it is wider, so
    // they still reach across after scrolling sideways.
    const double bandWidth = std::max(w, content.node->width);
    if (content.headerHeight > 0) {
      painter.Fill(origin.x, origin.y, bandWidth, content.headerHeight,
                   paletteColor(style, ColorKey::ListHeader));
    }
    const int sel = c.selection.peekValue();
    // An open item editor keeps the band visible even when the list itself has lost the focus.
    if (sel >= 0 && (c.guard() || c.editorOpen.peekValue())) {
      const ListEditItemContent& item = content.list.at(static_cast<std::size_t>(sel));
      painter.Fill(origin.x, origin.y + item.Top, bandWidth, item.Height,
                   paletteColor(style, ColorKey::ListSelectedRow));
    }
    Render(*content.node, origin.x, origin.y, nullptr, style, painter, w, h);
    drawScrollbars(scroll, content.node.get(), pad, style, *c.geometry, painter, w, h);
    dispose();
  });
}

}  // namespace ui
