/*
 * Drives a list-editing widget with operations, keys, mouse presses and a simulated clock, and
 * checks the list, the selection and what is announced. The fixture's setup builds the
 * configuration with callbacks that record what the editor hands them; start installs it on the
 * view and begins counting finished transactions. Tests then act through ops, key and select, and
 * play the part of the item editor by calling the stored close and add functions or setting the
 * edited State. The selection is read back from the painted picture, so it is the visible band
 * that is checked, not an internal index.
 */
#include "ui/editor/listedit.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "qt/fake_gui_loop.h"
#include "qt/text_services.h"
#include "rx/subject.h"
#include "support/expect_panic.h"
#include "ui/editor/view_fixture.h"

namespace {

namespace vt = varnel_testing;
using vt::MouseAction;

// Equality takes in the text, while the list's Compare looks at the key alone: {3, b} and {3, c}
// are different items that share one place in the order.
struct Item {
  int key = 0;
  std::string text;
  friend bool operator==(const Item&, const Item&) = default;
};

// Flattens a list for comparison: {1, a}, {3, b} becomes "1a,3b", and an empty list an empty
// string.
std::string keys(const std::vector<Item>& items) {
  std::string out;
  for (const Item& i : items) out += (out.empty() ? "" : ",") + std::to_string(i.key) + i.text;
  return out;
}

constexpr int kRow = 20;  // every row: cells 20 px high on a common baseline

// A toy item type in a 300 × 200 list whose rows are two cells 20 px high,
// so item i spans grid y 20 i to 20 i + 20 (below a 20-px header if any).
class ListEditor : public viewtest::ViewTest {
 protected:
  // The painter draws nothing, so the row's background stays visible for the pixel checks.
  ui::NodeP cell(double width) const {
    return ui::CustomN([](const qt::Painter&, const ui::Node&, double, double) {}, width, kRow);
  }

  // Only builds the configuration, so that a test can alter it or install it on another widget
  // before calling SetupListEdit.
  ui::ListEdit<Item> setup(std::vector<Item> initial, ui::ListEditConfig config = 0) {
    ui::ListEdit<Item> s;
    s.Initial = std::move(initial);
    s.Blank = [] { return Item{0, "blank"}; };
    s.Compare = [](const Item& a, const Item& b) { return a.key < b.key ? -1 : a.key > b.key; };
    s.Create = [this](const qt::Pkg&, std::function<void()> close, std::function<void(Item)> add) {
      ++creates;
      closeCreate = std::move(close);
      addItem = std::move(add);
    };
    // Keeps what the list passes in and returns a State made in the edit's own scope. Setting that
    // State later stands for the user changing the item.
    s.Modify = [this](const Item& item, const qt::State<ui::ListEditItemContent>& row,
                      double originY, const qt::Pkg& scope, std::function<void()> close) {
      modifying = item;
      editedRow = row;
      editOrigin = originY;
      closeEdit = std::move(close);
      edited = qt::UseState<Item>(item, {}, scope);
      return edited;
    };
    s.EditOps = ops.Observe();
    s.Config = config;
    s.Style = qt::UseState<ui::Style>(style, {}, pkg);
    s.RowSize = 2;
    // Returns the item's key as the data to be handed back at the next rendering, and logs what
    // came in, with -1 for no data. The keys in use are not negative, so the two can't be
    // confused.
    s.Content = qt::UseState<ui::ListEditRenderer<Item>>(
        [this](const Item& item, const std::any& data) {
          ++renders;
          handedBack.push_back(data.has_value() ? std::any_cast<int>(data) : -1);
          return ui::ListEditRendered{
              {{cell(30), cell(40)}}, [text = item.text] { return text; }, item.key};
        },
        {}, pkg);
    return s;
  }

  void start(std::vector<Item> initial, ui::ListEditConfig config = 0, bool header = false) {
    ui::ListEdit<Item> s = setup(std::move(initial), config);
    if (header) s.Header = {cell(30), cell(40)};
    std::tie(list, enabled) = ui::SetupListEdit(view, pkg, s);
    // Registered after set-up, so commits counts the transactions that finish from here on.
    list.OnTxnFinish(pkg, [this] { ++commits; });
  }

  // The item whose selection band the picture shows, among the rows in view.
  int selected(double scrollY = 0) {
    // Samples one pixel in the middle of each row and returns the first that has the band's
    // colour. With scrollY 200, item 12 is looked for at 20 * 12 + 10 - 200 = 50. Rows above the
    // view are skipped and the search ends at its lower edge, so -1 means either no selection or a
    // band out of view.
    const vt::Image image = grab(view);
    const util::ColorRGB band = style.ColorPalette.at(ui::ColorKey::ListSelectedRow);
    const int n = static_cast<int>(list.Val().size());
    for (int i = 0; i < n; ++i) {
      const double y = headerHeight + kRow * i + kRow / 2 - scrollY;
      if (y < 0) continue;
      if (y >= 200) break;
      const vt::Pixel p = image.at(270, static_cast<int>(y));
      if (p.red == band.R && p.green == band.G && p.blue == band.B) return i;
    }
    return -1;
  }
  bool headerBandShown() {
    const vt::Pixel p = grab(view).at(270, kRow / 2);
    const util::ColorRGB c = style.ColorPalette.at(ui::ColorKey::ListHeader);
    return p.red == c.R && p.green == c.G && p.blue == c.B;
  }

  void key(int k, int modifiers = 0, bool repeat = false) {
    vt::pressKey(view.ptr, k, modifiers, "", repeat);
  }
  void press(int x, int y) {
    vt::sendMouse(view.ptr, MouseAction::Press, QtMouseButton_Left, x, y);
    vt::sendMouse(view.ptr, MouseAction::Release, QtMouseButton_Left, x, y);
  }
  // A press somewhere else along the row each time: a second press where
  // the last one was would be the second half of a double click, which
  // the toolkit delivers as that alone.
  void pressRow(double gridY) {
    // The x position runs through 45, 70 and so on to 245, then 20, so two presses in a row are at
    // least 25 px apart and stay inside the 300 px view.
    static int presses = 0;  // across tests too
    presses = (presses + 1) % 10;
    press(20 + 25 * presses, static_cast<int>(gridY));
  }
  // Selects item i of a short list with the mouse.
  void select(int i) { pressRow(headerHeight + kRow * i + kRow / 2); }

  // Declared before the view and the states, so it is destroyed after them.
  qttest::FakeGuiLoop loop;
  qt::Widget view = focusableView(300, 200);
  rx::Subject<ui::ListEditOp> ops = rx::CreateSubject<ui::ListEditOp>(0);
  qt::State<std::vector<Item>> list;
  qt::State<ui::ListEditOps> enabled;
  int headerHeight = 0;
  int commits = 0;
  int renders = 0;
  std::vector<int> handedBack;
  int creates = 0;
  std::function<void()> closeCreate, closeEdit;
  std::function<void(Item)> addItem;
  Item modifying;
  qt::State<ui::ListEditItemContent> editedRow;
  // Starts at -1 so that the expected origin of 0 can come only from a call of Modify.
  double editOrigin = -1;
  qt::State<Item> edited;
};

// Each row of the table gets a fresh list, a selection made with the mouse and one operation.
// Added items end up selected, a moved item keeps its selection, and an operation that has nothing
// to do must leave the list as it was without a commit.
TEST_F(ListEditor, Operations) {
  const std::vector<Item> abc{{1, "a"}, {3, "b"}, {5, "c"}};
  const struct {
    const char* what;
    std::vector<Item> initial;
    int selection;
    ui::ListEditOp op;
    std::string after;
    int selectionAfter;
    bool committed;
  } rows[] = {
      {"add on top of nothing", {}, -1, ui::ListEditAddTop, "0blank", 0, true},
      {"add below nothing", {}, -1, ui::ListEditAddBottom, "0blank", 0, true},
      {"add on top", abc, 2, ui::ListEditAddTop, "0blank,1a,3b,5c", 0, true},
      {"add below", abc, -1, ui::ListEditAddBottom, "1a,3b,5c,0blank", 3, true},
      {"first up", abc, 0, ui::ListEditMoveUp, "1a,3b,5c", 0, false},
      {"last down", abc, 2, ui::ListEditMoveDown, "1a,3b,5c", 2, false},
      {"up", abc, 2, ui::ListEditMoveUp, "1a,5c,3b", 1, true},
      {"down", abc, 0, ui::ListEditMoveDown, "3b,1a,5c", 1, true},
      {"delete the only one", {{1, "a"}}, 0, ui::ListEditDelete, "", -1, true},
      {"delete nothing selected", abc, -1, ui::ListEditDelete, "1a,3b,5c", -1, false},
      {"no such operation", abc, 1, 8, "1a,3b,5c", 1, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    start(row.initial);
    ASSERT_TRUE(vt::focusWidget(view.ptr));
    if (row.selection >= 0) select(row.selection);
    ASSERT_EQ(selected(), row.selection);
    // Cleared after the selection is made, so that the operation alone is counted.
    commits = 0;
    ops.Next(row.op);
    EXPECT_EQ(keys(list.Val()), row.after);
    EXPECT_EQ(selected(), row.selectionAfter);
    EXPECT_EQ(commits > 0, row.committed);
    // The set-up goes before the next row puts another list on the same view; otherwise both would
    // be attached to it.
    root.dispose();
    root = qt::CreatePkg();
  }
}

// Create only opens the caller's dialog; the list changes when addItem is called, which may happen
// more than once before close. Each added item finds its place by key, and the selection is
// dropped.
TEST_F(ListEditor, CreatedItemsGoToTheirOrderedPlace) {
  start({{1, "a"}, {3, "b"}});
  select(0);
  ops.Next(ui::ListEditCreate);
  EXPECT_EQ(creates, 1);
  EXPECT_EQ(commits, 0) << "nothing until an item comes";
  EXPECT_EQ(selected(), 0);
  // Equal by Compare to an existing item: it replaces it.
  addItem({3, "c"});
  EXPECT_EQ(keys(list.Val()), "1a,3c");
  EXPECT_EQ(selected(), -1);
  addItem({2, "d"});
  EXPECT_EQ(keys(list.Val()), "1a,2d,3c");
  EXPECT_EQ(commits, 2);
  closeCreate();
  EXPECT_EQ(keys(list.Val()), "1a,2d,3c");
}

// A plain Modify leaves the item at its index whatever its new key: key 9 stays between 1 and 5.
// Closing the editor clears the selection.
TEST_F(ListEditor, EditsInPlaceAndInOrder) {
  start({{1, "a"}, {3, "b"}, {5, "c"}});
  ASSERT_TRUE(vt::focusWidget(view.ptr));
  select(1);
  ops.Next(ui::ListEditModify);
  EXPECT_EQ(modifying, (Item{3, "b"}));
  // Item 1 starts one row down, at 20 * 1.
  EXPECT_EQ(editedRow.Val().Top, kRow);
  EXPECT_EQ(editOrigin, 0);
  commits = 0;
  edited.Set({9, "B"});  // in place, even with another key
  EXPECT_EQ(keys(list.Val()), "1a,9B,5c");
  EXPECT_EQ(selected(), 1);
  EXPECT_EQ(commits, 1);
  closeEdit();
  EXPECT_EQ(selected(), -1);
}

// The item is placed again after each change. Key 1 turned into 4 goes between 3 and 5, index 1
// with its top at 20; turned into 6 it goes last, index 2 with its top at 40. Both the selection
// and the row State given to the editor must follow.
TEST_F(ListEditor, ASortedEditMovesTheItemAndKeepsItSelected) {
  start({{1, "a"}, {3, "b"}, {5, "c"}});
  ASSERT_TRUE(vt::focusWidget(view.ptr));
  select(0);
  ops.Next(ui::ListEditModifySorted);
  edited.Set({4, "a"});
  EXPECT_EQ(keys(list.Val()), "3b,4a,5c");
  EXPECT_EQ(selected(), 1);
  // The edit goes on with the item at its new place.
  EXPECT_EQ(editedRow.Val().Top, kRow);
  edited.Set({6, "a"});
  EXPECT_EQ(keys(list.Val()), "3b,5c,6a");
  EXPECT_EQ(selected(), 2);
  EXPECT_EQ(editedRow.Val().Top, 2 * kRow);
  closeEdit();
  EXPECT_EQ(selected(), -1);
  edited.Set({0, "late"});  // after close the State is nobody's
  EXPECT_EQ(keys(list.Val()), "3b,5c,6a");
}

TEST_F(ListEditor, TheRendererRunsOnListChangesOnlyAndGetsItsDataBack) {
  start({{1, "a"}, {3, "b"}});
  EXPECT_EQ(handedBack, (std::vector<int>{-1, -1}));
  // Selection, focus, scrolling and painting rebuild nothing.
  ASSERT_TRUE(vt::focusWidget(view.ptr));
  select(1);
  key(QtKey_PageDown);
  vt::sendWheel(view.ptr, 100, 100, 0, -120);
  grab(view);
  // Still the two calls made by start.
  EXPECT_EQ(renders, 2);
  // Each index gets what it returned last time; a new index nothing.
  handedBack.clear();
  ops.Next(ui::ListEditAddBottom);
  // The two old rows get back the keys they returned, and the third has no earlier data. These
  // three calls bring the count from 2 to 5.
  EXPECT_EQ(handedBack, (std::vector<int>{1, 3, -1}));
  EXPECT_EQ(renders, 5);
}

TEST_F(ListEditor, KeysMoveTheSelection) {
  start({});
  ASSERT_TRUE(vt::focusWidget(view.ptr));
  // An empty list keeps no selection.
  key(QtKey_Up);
  key(QtKey_Down);
  EXPECT_FALSE(enabled.Val().Has(ui::ListEditDelete));
  EXPECT_EQ(commits, 0);

  ops.Next(ui::ListEditAddBottom);
  ops.Next(ui::ListEditAddBottom);
  ops.Next(ui::ListEditAddBottom);
  // Adding selects the new item, so the selection is cleared to begin the table from none.
  key(QtKey_Escape);
  const struct {
    int key, modifiers;
    bool repeat;
    int after;
  } rows[] = {
      {QtKey_Up, 0, false, 2},  // from none: the last
      {QtKey_Up, 0, false, 1},
      {QtKey_Up, 0, false, 0},
      {QtKey_Up, 0, false, 0},  // at the first: nothing
      {QtKey_Down, QtModifier_Ctrl, false, 0},
      {QtKey_Down, QtModifier_Shift, false, 0},
      {QtKey_Down, 0, false, 1},
      {QtKey_Down, 0, false, 2},
      {QtKey_Down, 0, false, 2},   // at the last: nothing
      {QtKey_Escape, 0, true, 2},  // an auto-repeat does nothing
      {QtKey_Escape, QtModifier_Ctrl, false, 2},
      {QtKey_Escape, 0, false, -1},
      {QtKey_Down, 0, false, 0},  // from none: the first
  };
  // The rows are steps of one sequence: each begins with the selection the one before it left, so
  // their order matters.
  for (const auto& row : rows) {
    key(row.key, row.modifiers, row.repeat);
    EXPECT_EQ(selected(), row.after) << row.key << " " << row.modifiers;
  }
}

TEST_F(ListEditor, PressesSelectTheRowUnderThemAndNothingElsewhere) {
  start({{1, "a"}, {3, "b"}}, 0, true);
  // Tells select and selected that the rows start below the header; item 1 is now pressed at y =
  // 20 + 20 + 10 = 50.
  headerHeight = kRow;
  EXPECT_TRUE(headerBandShown());
  select(1);
  EXPECT_EQ(selected(), 1);
  pressRow(kRow / 2);  // the header
  EXPECT_EQ(selected(), -1);
  select(0);
  // The header and two items end at y = 60, and this press lands at 65.
  pressRow(3 * kRow + 5);  // below the last item
  EXPECT_EQ(selected(), -1);
  // Not the left button.
  select(0);
  // At y = 45 this is over item 1 while item 0 is selected, so a right press that selected would
  // show.
  vt::sendMouse(view.ptr, MouseAction::Press, QtMouseButton_Right, 50, 2 * kRow + 5);
  vt::sendMouse(view.ptr, MouseAction::Release, QtMouseButton_Right, 50, 2 * kRow + 5);
  EXPECT_EQ(selected(), 0);
}

// The list is 20000 px high and the view 200, so the last page begins at 200 * 99 = 19800, exactly
// the furthest scroll. Item 10 * page + k must then answer to the press at row k of the view on
// each page, with no drift over the whole length.
TEST_F(ListEditor, EveryRowOfALongListByItsPress) {
  std::vector<Item> many;
  for (int i = 0; i < 1000; ++i) many.push_back({i, "x"});
  start(many);
  ASSERT_TRUE(vt::focusWidget(view.ptr));
  // Ten rows a page; PageDown scrolls by the view's height.
  for (int page = 0; page < 100; ++page) {
    for (int k = 0; k < 10; ++k) {
      pressRow(kRow * k + kRow / 2);
      ASSERT_EQ(selected(200.0 * page), 10 * page + k);
    }
    key(QtKey_PageDown);
  }
  EXPECT_EQ(renders, 1000) << "rendered once";
}

// With this option the selection counts only while the view has the focus or an item editor is
// open. Item 1 is the last of two, hence Up is enabled and Down is not.
TEST_F(ListEditor, UnderTheFocusGuardTheBandNeedsTheFocusOrAnOpenEditor) {
  const qt::Widget other = focusableView(100, 100);
  start({{1, "a"}, {3, "b"}}, ui::ListEditFocusGuard);
  ASSERT_TRUE(vt::focusWidget(view.ptr));
  select(1);
  EXPECT_EQ(selected(), 1);
  EXPECT_TRUE(enabled.Val().Has(ui::ListEditDelete));
  EXPECT_TRUE(enabled.Val().Has(ui::ListEditMoveUp));
  EXPECT_FALSE(enabled.Val().Has(ui::ListEditMoveDown));

  ASSERT_TRUE(vt::focusWidget(other.ptr));
  EXPECT_EQ(selected(), -1) << "no band without the focus";
  EXPECT_FALSE(enabled.Val().Has(ui::ListEditDelete));
  // Sent past the disabled state on purpose: the operations themselves must do nothing without the
  // focus, and closeEdit stays empty because Modify was not called.
  ops.Next(ui::ListEditDelete);
  ops.Next(ui::ListEditModify);
  EXPECT_EQ(keys(list.Val()), "1a,3b");
  EXPECT_FALSE(closeEdit) << "no edit without the focus";

  ASSERT_TRUE(vt::focusWidget(view.ptr));
  ops.Next(ui::ListEditModify);
  ASSERT_TRUE(closeEdit);
  ASSERT_TRUE(vt::focusWidget(other.ptr));  // as an editor window takes it
  EXPECT_EQ(selected(), 1) << "the band while the item editor is open";
  closeEdit();
  // The focus is given back first, so that a missing band means the selection is gone and not
  // merely hidden.
  ASSERT_TRUE(vt::focusWidget(view.ptr));
  EXPECT_EQ(selected(), -1);
}

// An empty list hides its header only under the option; without it the band is painted even with
// no items.
TEST_F(ListEditor, HeaderBand) {
  start({}, ui::ListEditHideEmptyHeader, true);
  EXPECT_FALSE(headerBandShown()) << "hidden while empty";
  ops.Next(ui::ListEditAddBottom);
  EXPECT_TRUE(headerBandShown());
  root.dispose();
  root = qt::CreatePkg();
  start({}, 0, true);
  EXPECT_TRUE(headerBandShown());
}

// The header and each line of cells a renderer returns must have RowSize cells, here 2. The first
// case has a header of one cell, the second an item whose second line is one cell short.
TEST_F(ListEditor, ProgrammingErrors) {
  ui::ListEdit<Item> s = setup({{1, "a"}});
  s.Header = {cell(10)};
  EXPECT_PANIC(ui::SetupListEdit(view, pkg, s), "row size mismatch");
  s.Header = {};
  s.Content = qt::UseState<ui::ListEditRenderer<Item>>(
      [this](const Item&, const std::any&) {
        return ui::ListEditRendered{{{cell(10), cell(10)}, {cell(10)}}, nullptr, {}};
      },
      {}, pkg);
  EXPECT_PANIC(ui::SetupListEdit(view, pkg, s), "row size mismatch");

  // The selection moving while an item is edited.
  start({{1, "a"}, {3, "b"}});
  select(1);
  ops.Next(ui::ListEditModify);
  // Adding would select the new item while the editor still belongs to item 1.
  EXPECT_PANIC(ops.Next(ui::ListEditAddTop), "invalid usage");
}

// A selection change is announced 500 ms after the last one, with the row number and the
// renderer's text. The Down key at 300 ms starts the wait again, so row 1 is never spoken and row
// 2 comes at 800 ms.
TEST_F(ListEditor, Announcements) {
  std::vector<std::string> said;
  const qt::AnnouncerOverride announcer(
      [&](std::string_view text, int) { said.emplace_back(text); });
  view.SetAccessibleName("");
  start({{1, "a"}, {3, "b"}});
  EXPECT_EQ(view.getPropString("accessibleName"), "リスト");
  ASSERT_TRUE(vt::focusWidget(view.ptr));
  select(0);
  loop.Advance(300);
  key(QtKey_Down);
  loop.Advance(499);
  EXPECT_TRUE(said.empty()) << "only once the selection is still";
  loop.Advance(1);
  EXPECT_EQ(said, std::vector<std::string>{"2行目 b"});

  // Two presses of Ctrl 100 ms apart ask for the whole list: its name, the number of rows, then
  // each row.
  key(QtKey_Ctrl);
  loop.Advance(100);
  key(QtKey_Ctrl);
  loop.Advance(1000);
  EXPECT_EQ(said.back(), "リスト 2行 1行目:a,2行目:b");

  // No selection: nothing.
  said.clear();
  key(QtKey_Escape);
  loop.Advance(1000);
  EXPECT_TRUE(said.empty());
}

// The label is tied to the widget and given its text before set-up, and the accessible name is
// then that text followed by the list's own word.
TEST_F(ListEditor, NamedAfterItsLabel) {
  const qt::Widget window = Make("QWidget");
  const qt::Widget label = Make("QLabel", window);
  const qt::Widget inside = Make("QWidget", window);
  vt::setBuddy(label.ptr, inside.ptr);
  label.setPropString("text", "依存変数");
  const ui::ListEdit<Item> s = setup({});
  ui::SetupListEdit(inside, pkg, s);
  EXPECT_EQ(inside.getPropString("accessibleName"), "依存変数 リスト");
}

}  // namespace
