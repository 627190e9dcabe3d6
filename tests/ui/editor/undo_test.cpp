// Undo and redo: the push rules, the action texts, the labels on standard
// error, and a long random run watched from outside that never loses a
// state.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "qt/action.h"
#include "support/expect_panic.h"
#include "ui/editor/edit_operations.h"
#include "ui/editor/editor_fixture.h"
#include "ui/editor/undo.h"
#include "ui/expr/expr_text.h"

namespace {

using ui::editorContent;

// Standard error as the writes that reach it, each one a packet of a
// socket, for as long as the object lives.
class StandardErrorWrites {
 public:
  StandardErrorWrites() {
    std::fflush(stderr);
    saved_ = dup(2);
    if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends_) != 0) ends_[0] = ends_[1] = -1;
    dup2(ends_[1], 2);
  }
  ~StandardErrorWrites() {
    restore();
    close(ends_[0]);
  }
  // Every write made so far, in order.
  std::vector<std::string> take() {
    restore();
    std::vector<std::string> writes;
    char packet[4096];
    for (ssize_t n; (n = recv(ends_[0], packet, sizeof packet, MSG_DONTWAIT)) > 0;) {
      writes.emplace_back(packet, static_cast<std::size_t>(n));
    }
    return writes;
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    close(ends_[1]);
    saved_ = -1;
  }
  int saved_ = -1;
  int ends_[2] = {-1, -1};
};

class Undo : public uitest::EditorTest {
 protected:
  Undo() {
    undoAction = qt::CreateAction("", "", "", {}, created.pkg);
    redoAction = qt::CreateAction("", "", "", {}, created.pkg);
  }

  // "text" and "enabled" of both actions after updateActions.
  std::string texts() {
    ui::updateActions(states.undo.Val(), undoAction, redoAction);
    return undoAction.getPropString("text") + (undoAction.getPropBool("enabled") ? "" : " (off)") +
           " / " + redoAction.getPropString("text") +
           (redoAction.getPropBool("enabled") ? "" : " (off)");
  }
  // What the key printed on standard error.
  std::string printed(const char* k) {
    ::testing::internal::CaptureStderr();
    key(k);
    return ::testing::internal::GetCapturedStderr();
  }
  int steps() { return states.undo.Val().undo.size(); }

  editorContent content() const {
    return {states.root.Val(), states.cursors.Val(), states.dataMap.Val()};
  }
  static bool same(const editorContent& a, const editorContent& b) {
    return a.root == b.root && a.cursors == b.cursors && a.dataMap.Root() == b.dataMap.Root();
  }
  // A quantity-style adjustment of the node with this text, as the popup
  // does: one node replaced under the caller's tag.
  void adjust(const char* old, const char* neu, const ui::undoTagP& tag) {
    ui::EditQty(named(old), parse(neu), tag, states, map);
    root = states.root.Val();
    relayout();
  }

  qt::Action undoAction, redoAction;
};

TEST_F(Undo, LabelsAndActionTexts) {
  load("(+ x| y)");
  EXPECT_EQ(texts(), "取り消し (off) / やり直し (off)");
  EXPECT_EQ(printed("BS"), "");  // the fixture's BS is the bare routine
  load("(+ x| y)");
  ::testing::internal::CaptureStderr();
  ui::Delete(true, states, map);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "削除\n");
  root = states.root.Val();
  relayout();
  EXPECT_EQ(shown(), "(+ ?| y)");
  EXPECT_EQ(texts(), "取り消し [削除] / やり直し (off)");
  EXPECT_EQ(printed("Undo"), "undo 削除\n");
  EXPECT_EQ(shown(), "(+ x| y)");
  EXPECT_EQ(texts(), "取り消し (off) / やり直し [削除]");
  EXPECT_EQ(printed("Redo"), "redo 削除\n");
  EXPECT_EQ(shown(), "(+ ?| y)");
  EXPECT_EQ(texts(), "取り消し [削除] / やり直し (off)");
  // Nothing to undo or redo prints nothing.
  EXPECT_EQ(printed("Redo"), "");
  EXPECT_EQ(printed("Undo"), "undo 削除\n");
  EXPECT_EQ(printed("Undo"), "");
}

// The evaluation worker traces on standard error at the same time: a label
// and its line end leave in one write, so no trace line can come between.
TEST_F(Undo, EachLabelIsOneWrite) {
  using Writes = std::vector<std::string>;
  load("(+ x| y)");
  StandardErrorWrites deleted;
  ui::Delete(true, states, map);
  EXPECT_EQ(deleted.take(), Writes{"削除\n"});
  root = states.root.Val();
  relayout();
  StandardErrorWrites undone;
  key("Undo");
  EXPECT_EQ(undone.take(), Writes{"undo 削除\n"});
  StandardErrorWrites redone;
  key("Redo");
  EXPECT_EQ(redone.take(), Writes{"redo 削除\n"});
}

TEST_F(Undo, UndoRedoSequenceNamesEachStep) {
  load("x|");
  key("+");
  key("/");
  EXPECT_EQ(texts(), "取り消し [割り算] / やり直し (off)");
  key("Undo");
  EXPECT_EQ(texts(), "取り消し [プラス] / やり直し [割り算]");
  key("Undo");
  EXPECT_EQ(shown(), "x|");
  EXPECT_EQ(texts(), "取り消し (off) / やり直し [プラス]");
  key("Redo");
  EXPECT_EQ(texts(), "取り消し [プラス] / やり直し [割り算]");
  key("Redo");
  EXPECT_EQ(shown(), "(+ x (/ ? ?|))");
  EXPECT_EQ(texts(), "取り消し [割り算] / やり直し (off)");
  // Undo then a new edit: the redo list is gone.
  key("Undo");
  key("=");
  EXPECT_EQ(texts(), "取り消し [イコール] / やり直し (off)");
}

TEST_F(Undo, CursorOnlyAndNoChangeLeaveEverything) {
  load("(+ a |b)");
  ::testing::internal::CaptureStderr();
  ui::Delete(true, states, map);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(shown(), "(+ a| b)");
  EXPECT_EQ(steps(), 0);
  EXPECT_EQ(texts(), "取り消し (off) / やり直し (off)");

  load("|?");
  int transactions = 0;
  states.root.OnTxnFinish(created.pkg, [&] { ++transactions; });
  states.undo.OnTxnFinish(created.pkg, [&] { ++transactions; });
  ::testing::internal::CaptureStderr();
  ui::Delete(true, states, map);
  ui::Delete(false, states, map);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(transactions, 0);
  EXPECT_EQ(steps(), 0);
}

TEST_F(Undo, TaggedRunsAreOneStep) {
  load("(+ a b|)");
  const ui::undoTagP tag = ui::newUndoTag();
  const editorContent before = content();
  adjust("a", "c", tag);
  adjust("c", "d", tag);
  adjust("d", "e", tag);
  EXPECT_EQ(ui::exprS(root), "(+ e b)");
  EXPECT_EQ(steps(), 1);
  adjust("e", "f", ui::newUndoTag());
  EXPECT_EQ(steps(), 2);
  key("Undo");
  key("Undo");
  EXPECT_TRUE(same(content(), before));

  // After an undo, an edit with the tag now on top keeps the redo list.
  load("(+ a b|)");
  const ui::undoTagP t1 = ui::newUndoTag();
  adjust("a", "c", t1);
  adjust("b", "d", ui::newUndoTag());
  key("Undo");
  ASSERT_TRUE(states.undo.Val().checkRedo());
  adjust("c", "k", t1);
  EXPECT_EQ(steps(), 1);
  EXPECT_TRUE(states.undo.Val().checkRedo());
  EXPECT_EQ(ui::exprS(root), "(+ k b)");
}

TEST_F(Undo, KeepsTheNewest1000Steps) {
  load("x|");
  const ui::ExprP first = root;
  ui::ExprP afterFirst;
  for (int i = 0; i < 1001; ++i) {
    adjust(i % 2 ? "y" : "x", i % 2 ? "x" : "y", nullptr);
    if (i == 0) afterFirst = states.root.Val();
  }
  EXPECT_EQ(steps(), 1000);
  for (int i = 0; i < 1000; ++i) key("Undo");
  EXPECT_FALSE(states.undo.Val().check());
  EXPECT_EQ(states.root.Val(), afterFirst);
  EXPECT_NE(states.root.Val(), first);
}

TEST_F(Undo, ChangeUnitTouchesOnlyTheDataMap) {
  load("(sheet a| b)");
  const ui::ExprP line = root->children[0];
  const editorContent before = content();
  ui::ChangeUnit(line, ng::unit1("m", 1), root, cursors.Val(), states.dataMap, states.undo);
  EXPECT_EQ(states.root.Val(), before.root);
  EXPECT_TRUE(states.dataMap.Val().Has(line));
  EXPECT_EQ(texts(), "取り消し [単位変換] / やり直し (off)");
  key("Undo");
  EXPECT_TRUE(same(content(), before));
  EXPECT_FALSE(states.dataMap.Val().Has(line));
}

// The root's observers see the cursors and data map of the same edit.
TEST_F(Undo, ObserversSeeOneWholeChange) {
  load("(sheet a| b)");
  states.dataMap.Set(states.dataMap.Val().Inserted(root->children[0],
                                                    std::make_shared<ui::ExprData>()));
  std::vector<std::string> seen;
  states.root.OnTxnFinish(created.pkg, [&] {
    const ui::ExprP r = states.root.Val();
    const bool caretInTree =
        ui::FindInExpr(r, [&](const ui::ExprP& e) { return e == states.cursors.Val().pos.expr; }) !=
        nullptr;
    const bool dataFollows = states.dataMap.Val().Has(r->children[0]);
    seen.push_back(std::to_string(caretInTree) + std::to_string(dataFollows) +
                   std::to_string(states.undo.Val().undo.size()));
  });
  key("+");
  key("Undo");
  EXPECT_EQ(seen, (std::vector<std::string>{"111", "110"}));
}

TEST_F(Undo, GenericStacksPushRules) {
  ui::genericUndoStacks<int> s;
  const ui::undoTagP t = ui::newUndoTag();
  int current = 0;
  EXPECT_TRUE(s.push("a", current, t));
  current = 1;
  EXPECT_FALSE(s.push("b", current, t));
  current = 2;
  EXPECT_TRUE(s.push("c", current, ui::newUndoTag()));
  current = 3;
  EXPECT_TRUE(s.push("d", current, nullptr));
  current = 4;
  EXPECT_TRUE(s.push("e", current, nullptr));  // null tags never merge
  current = 5;
  ASSERT_TRUE(s.pop(current));
  EXPECT_EQ(current, 4);
  EXPECT_EQ(s.redoName, "e");
  ASSERT_TRUE(s.popRedo(current));
  EXPECT_EQ(current, 5);
  EXPECT_EQ(s.redoName, "");
  // A copy shares its frames; popping the copy leaves the original.
  ui::genericUndoStacks<int> copy = s;
  ASSERT_TRUE(copy.pop(current));
  EXPECT_EQ(s.undo.size(), 4);
  EXPECT_EQ(copy.undo.size(), 3);

  const qt::Action u = qt::CreateAction("", "", "", {}, created.pkg);
  const qt::Action r = qt::CreateAction("", "", "", {}, created.pkg);
  s.updateActions("取り消し", u, "やり直し", r,
                  [](const std::string& n) { return "変更：" + n; });
  EXPECT_EQ(u.getPropString("text"), "取り消し [変更：e]");
  EXPECT_EQ(r.getPropString("text"), "やり直し");
  EXPECT_FALSE(r.getPropBool("enabled"));
}

TEST_F(Undo, CutReturnsTheSelectionThenDeletesIt) {
  load("(+ a ¦b c| d)");
  ::testing::internal::CaptureStderr();
  const ui::ExprP cut = ui::Cut(states, map);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "切り取り\n");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(ui::exprS(cut), "(+ b c)");
  root = states.root.Val();
  relayout();
  EXPECT_EQ(shown(), "(+ a ?| d)");
  // Nothing selected: nothing cut, nothing committed.
  EXPECT_EQ(ui::Cut(states, map), nullptr);
  EXPECT_EQ(steps(), 1);
}

TEST_F(Undo, NullExpressionsAreProgrammingErrors) {
  load("x|");
  EXPECT_PANIC(ui::InsertInput(nullptr, states, map), "");
  EXPECT_PANIC(ui::Paste(nullptr, states, map), "");
}

// Random edits, tagged runs, undos and redos; at every checkpoint Undo×k
// for every k must give the content committed just before the k-th last
// step, and Redo×k must come back to the very same content and texts.
TEST_F(Undo, RandomRunsNeverLoseAState) {
  for (unsigned seed : {1u, 2u}) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    load("(sheet a| b)");
    // The content before each step, newest last, and the tag of its step.
    std::vector<std::pair<editorContent, ui::undoTagP>> past;
    std::vector<editorContent> future;
    ui::undoTagP runTag;
    int runLeft = 0;
    const auto committedStep = [&](const editorContent& before, const ui::undoTagP& tag) {
      if (tag && !past.empty() && past.back().second == tag) return;
      past.push_back({before, tag});
      future.clear();
    };
    for (int step = 0; step < 2000; ++step) {
      const editorContent before = content();
      const int pick = static_cast<int>(rng() % 10);
      if (runLeft > 0 || pick == 0) {
        if (runLeft == 0) {
          runTag = ui::newUndoTag();
          runLeft = 1 + static_cast<int>(rng() % 3);
        }
        --runLeft;
        // Replace the caret's node by a fresh symbol.
        const ui::ExprP n = cursors.Val().pos.expr;
        ui::EditQty(n, parse(std::string(1, static_cast<char>('a' + rng() % 26))), runTag, states,
                    map);
        committedStep(before, runTag);
      } else if (pick <= 3) {
        key(pick == 1 ? "+" : pick == 2 ? "/" : "line-below");
        if (!(content().root == before.root)) committedStep(before, nullptr);
      } else if (pick == 4) {
        key(rng() % 2 ? "Left" : "Right");
        if (root != states.root.Val()) ADD_FAILURE() << "a cursor move changed the tree";
      } else if (pick <= 6) {
        key("Undo");
        if (!past.empty()) {
          future.push_back(before);
          EXPECT_TRUE(same(content(), past.back().first));
          past.pop_back();
        }
      } else if (pick <= 8) {
        key("Redo");
        if (!future.empty()) {
          past.push_back({before, nullptr});
          EXPECT_TRUE(same(content(), future.back()));
          future.pop_back();
        }
      } else {
        // Delete: an edit, a cursor step or nothing.
        ui::Delete(rng() % 2, states, map);
        if (content().root != before.root) committedStep(before, nullptr);
      }
      if (past.size() > 1000) past.erase(past.begin());
      if (root != states.root.Val()) {
        root = states.root.Val();
        relayout();
      }
      ASSERT_EQ(steps(), static_cast<int>(past.size())) << "step " << step;

      if (step % 250 != 249) continue;
      // The checkpoint: down the whole undo list and back.
      const editorContent top = content();
      const std::string topTexts = texts();
      const int depth = static_cast<int>(past.size());
      for (int k = 1; k <= depth; ++k) {
        key("Undo");
        ASSERT_TRUE(same(content(), past[static_cast<std::size_t>(depth - k)].first)) << k;
      }
      for (int k = 1; k <= depth; ++k) key("Redo");
      EXPECT_TRUE(same(content(), top));
      EXPECT_EQ(texts(), topTexts);
      // The redo frames carry no tags: a run of the top's tag starts anew.
      for (auto& frame : past) frame.second = nullptr;
      root = states.root.Val();
      relayout();
    }
  }
}

}  // namespace
