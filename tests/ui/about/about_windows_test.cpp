/*
 * Opens the about, disclaimer, loading and attribution windows on real widgets and checks what
 * they show, how they hide and which links they follow; the last test looks at the help page's
 * copy on disk. The window tests make their windows in the fixture's package, so disposing that
 * package is the clean-up. Input is sent as events, and the queue has to be run before its effect
 * is read; a window that deletes itself needs a flush of deferred deletions as well. Attribution
 * windows are looked up by the name they were opened under, which for a clicked link is the link
 * itself.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <string>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/testing/text_documents.h"
#include "bridge/testing/toolkit.h"
#include "bridge/testing/url_handler.h"
#include "bridge/varnel.h"
#include "ui/about/help_page.h"
#include "ui/about/win_about.h"
#include "ui/about/win_attr.h"
#include "ui/about/win_disclaimer.h"
#include "ui/about/win_loading.h"
#include "ui/document/data.h"
#include "ui/expr/expr_lang.h"
#include "ui/shell/shell_testing.h"

namespace ui {
namespace {

namespace vt = varnel_testing;

class InfoWindows : public ::testing::Test {
 protected:
  void SetUp() override { pkg_ = qt::CreatePkg().pkg; }
  // Dispose first, then flush: the widgets are deleted later by the loop, and without the flush
  // they could still be counted as top-level widgets by the next test.
  void TearDown() override {
    pkg_.dispose();
    vt::flushDeferredDeletions();
  }
  // Focuses the window only when it is not active yet, then sends a full press and release and
  // runs the events, so the caller can check the outcome at once.
  void key(const qt::WindowBase& w, int code, int modifiers, const char* text) {
    if (!w.IsActive()) vt::focusWidget(w.ptr);
    vt::pressKey(w.ptr, code, modifiers, text);
    vt::releaseKey(w.ptr, code, modifiers, text);
    vt::processPendingEvents();
  }
  qt::Pkg pkg_;
};

TEST_F(InfoWindows, AboutShowsTheProductVersionAndBuild) {
  const AboutWindow about = CreateAboutWindow(kProgramVersion, pkg_);
  EXPECT_EQ(about.Title(), "Zentrivo について");
  EXPECT_EQ(about.Widgets->ProductName.Text(), "Zentrivo");
  EXPECT_EQ(about.Widgets->Version.Text(), "1.0-10");
  EXPECT_EQ(about.Widgets->Env.Text(), envText());
  // The comparison above only proves that the window shows envText(); this one fixes the form of
  // the text itself.
  EXPECT_TRUE(
      std::regex_match(envText(), std::regex(R"(amd64; GCC \d+\.\d+\.\d+; Qt 5\.\d+\.\d+)")))
      << envText();
  // Creating the window must not show it; that is left to Display().
  EXPECT_FALSE(about.Visible());
  EXPECT_FALSE(about.getPropBool("modal"));
}

TEST_F(InfoWindows, AboutHidesByReturnCloseShortcutAndButton) {
  const struct {
    const char* how;
    int key, modifiers;
    const char* text;
    bool hides;
  } ways[] = {
      {"Return", QtKey_Enter1, 0, "\r", true},
      {"Ctrl+W", 'W', QtModifier_Ctrl, "\x17", true},
      {"close button", 0, 0, "", true},
      // Escape is for modal windows only.
      {"Escape", QtKey_Escape, 0, "\x1b", false},
  };
  for (const auto& way : ways) {
    // A new window each time: the offscreen platform activates a window at
    // its first showing only.
    const AboutWindow about = CreateAboutWindow(kProgramVersion, pkg_);
    about.Display();
    vt::processPendingEvents();
    ASSERT_TRUE(about.Visible());
    // Key 0 marks the row that clicks the button instead of typing.
    if (way.key == 0) {
      about.Widgets->Close.Click();
    } else {
      key(about, way.key, way.modifiers, way.text);
    }
    EXPECT_EQ(about.Visible(), !way.hides) << way.how;
    // Needed for the Escape row, whose window is still visible and would otherwise stay open.
    about.Hide();
  }
}

TEST_F(InfoWindows, DisclaimerButtonOpensAModalWindowThatGoesWhenHidden) {
  const AboutWindow about = CreateAboutWindow(kProgramVersion, pkg_);
  about.Display();
  // Counted after the about window is shown, so that the only difference is the window the button
  // opens.
  const int before = vt::topLevelWidgetCount();
  about.Widgets->DisclaimerButton.Click();
  vt::processPendingEvents();
  EXPECT_EQ(vt::topLevelWidgetCount(), before + 1);
  about.Hide();
}

TEST_F(InfoWindows, DisclaimerSaysItsThreePointsAndClosesEachWay) {
  // Both Enter keys are listed, since the main one and the keypad's have different codes. Escape
  // belongs here because this window is modal, unlike the about window.
  const struct {
    const char* how;
    int key, modifiers;
    const char* text;
  } ways[] = {
      {"Return", QtKey_Enter1, 0, "\r"},
      {"Enter", QtKey_Enter2, 0, "\r"},
      {"Escape", QtKey_Escape, 0, "\x1b"},
      {"Ctrl+W", 'W', QtModifier_Ctrl, "\x17"},
  };
  for (const auto& way : ways) {
    const DisclaimerWindow w = ShowDisclaimerWindow(pkg_);
    vt::processPendingEvents();
    EXPECT_EQ(w.Title(), "利用規約・注意事項");
    EXPECT_TRUE(w.getPropBool("modal"));
    EXPECT_TRUE(w.Visible());
    const std::string text = vt::plainTextOf(w.Widgets->Content.ptr);
    // Only key phrases are searched for, so the wording around them can change; the full text is
    // printed when one is missing.
    EXPECT_NE(text.find("保証しません"), std::string::npos) << text;
    EXPECT_NE(text.find("責任を負いません"), std::string::npos) << text;
    EXPECT_NE(text.find("同値変形"), std::string::npos) << text;
    EXPECT_NE(text.find("誤差"), std::string::npos) << text;
    // The watch has to be set before the key is sent: closing deletes the window, and afterwards w
    // itself can no longer be asked.
    vt::ObjectWatch watch(w.ptr);
    key(w, way.key, way.modifiers, way.text);
    // The deletion is only queued by the key, so the window would still count as alive without
    // this flush.
    vt::flushDeferredDeletions();
    EXPECT_FALSE(watch.alive()) << way.how;
  }
}

TEST_F(InfoWindows, EachDisclaimerCallMakesANewWindow) {
  const DisclaimerWindow first = ShowDisclaimerWindow(pkg_);
  const DisclaimerWindow second = ShowDisclaimerWindow(pkg_);
  EXPECT_NE(first.ptr, second.ptr);
  vt::ObjectWatch watch(first.ptr);
  first.Widgets->Ok.Click();
  vt::flushDeferredDeletions();
  EXPECT_FALSE(watch.alive());
  // Closing the first window must not touch the second, which shares its package.
  EXPECT_TRUE(second.Visible());
  second.Hide();
}

TEST_F(InfoWindows, LoadingWindowIsAHiddenModalPlaceholder) {
  const LoadingWindow w = CreateLoadingWindow("定数", pkg_);
  EXPECT_EQ(w.Title(), "定数");
  EXPECT_FALSE(w.Visible());
  EXPECT_TRUE(w.getPropBool("modal"));
  const auto label = w.findChild("loading");
  // Stops the test when the label is missing, since the next line dereferences it.
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getPropString("text"), "Loading...");
}

TEST(AttrHtmlInflate, NamesThisSystemAndToolkitVersion) {
  // The words are replaced wherever they occur, even side by side or inside an address:
  // SYSTEMSYSTEM becomes linuxlinux, and /attrQTVER/ becomes /attr5/.
  EXPECT_EQ(attrHtmlInflate("a SYSTEM b QTVER SYSTEMSYSTEM qrc:/attrQTVER/x"),
            "a linux b 5 linuxlinux qrc:/attr5/x");
  EXPECT_EQ(attrHtmlInflate(""), "");
}

class AttrWindows : public InfoWindows {
 protected:
  // Opens the index page, or raises it when it is open already, and returns the window registered
  // under "index". If there is none, the failure is recorded and a default window is returned.
  AttrWindow openIndex() {
    OpenAttrWindow("index", AttrContent::Html, attrPage("index"), "", pkg_);
    vt::processPendingEvents();
    auto w = AttrWindowOf("index");
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(w);
    return w.value_or(AttrWindow{});
  }
  // Emits the text view's link signal directly, so no position of the link on the screen is
  // needed.
  void click(const AttrWindow& w, const std::string& target) {
    vt::emitAnchorClicked(w.Widgets->Content.ptr, target);
    vt::processPendingEvents();
  }
};

TEST_F(AttrWindows, SecondOpeningRaisesTheSameWindow) {
  const AttrWindow index = openIndex();
  EXPECT_EQ(index.Title(), "OSS 情報");
  EXPECT_TRUE(index.Visible());
  const int count = vt::topLevelWidgetCount();
  // Other content and another title are passed on purpose: the name alone decides, so the window
  // that exists keeps its own title and no new one appears.
  OpenAttrWindow("index", AttrContent::Text, "other", "other", pkg_);
  vt::processPendingEvents();
  EXPECT_EQ(vt::topLevelWidgetCount(), count);
  EXPECT_EQ(AttrWindowOf("index")->ptr, index.ptr);
  EXPECT_EQ(index.Title(), "OSS 情報");
  EXPECT_TRUE(index.IsActive());
  // Hidden, it comes back by the next opening.
  index.Widgets->Close.Click();
  EXPECT_FALSE(index.Visible());
  // The old handle is checked after this call, which proves that the hidden window was shown again
  // and not replaced by a new one.
  openIndex();
  EXPECT_TRUE(index.Visible());
  index.Hide();
}

TEST_F(AttrWindows, WindowsLeaveWithTheirScope) {
  openIndex();
  pkg_.dispose();
  EXPECT_FALSE(AttrWindowOf("index"));
  // The next opening needs a live package, and TearDown disposes whichever one is stored here.
  pkg_ = qt::CreatePkg().pkg;
  EXPECT_TRUE(openIndex().Visible());
}

TEST_F(AttrWindows, LinksOpenLicencesAndPagesInWindowsOfTheirOwn) {
  const AttrWindow index = openIndex();
  // One row for each kind of link: a licence text, the dependency page, and a page in the
  // resources, whose title ends with the file's name without ".html".
  const struct {
    const char* target;
    const char* title;
    const char* someText;
  } rows[] = {
      {"license://boost", "OSS 情報 - boost", "Boost Software License"},
      {"license://qt", "OSS 情報 - qt", "GNU LESSER GENERAL PUBLIC LICENSE"},
      {"page://qt-dyn-deps-5", "OSS 情報 - Qt Dependencies (Dynamically Linked, 5)", "HarfBuzz"},
      {"qrc:/attr5/qtcore-index.html", "OSS 情報 - Qt Depedencies (Bundled, 5): qtcore-index",
       "Qt"},
  };
  for (const auto& r : rows) {
    click(index, r.target);
    const auto w = AttrWindowOf(r.target);
    // Stops here when no window was opened, because w is dereferenced from the next line on.
    ASSERT_TRUE(w) << r.target;
    EXPECT_EQ(w->Title(), r.title);
    EXPECT_TRUE(w->Visible());
    EXPECT_NE(vt::plainTextOf(w->Widgets->Content.ptr).find(r.someText), std::string::npos)
        << r.target;
    // Clicked again: the same window.
    const int count = vt::topLevelWidgetCount();
    // The index is still visible behind the new window, so the same link can be followed again;
    // neither the count nor the pointer may change.
    click(index, r.target);
    EXPECT_EQ(vt::topLevelWidgetCount(), count) << r.target;
    EXPECT_EQ(AttrWindowOf(r.target)->ptr, w->ptr);
    w->Hide();
  }
  index.Hide();
}

TEST_F(AttrWindows, UnknownLinksDoNothingAndWebLinksGoToTheBrowser) {
  const AttrWindow index = openIndex();
  // Set up before any click, so that https addresses are recorded here for the comparison below.
  vt::UrlHandler https("https");
  const int count = vt::topLevelWidgetCount();
  // Covers known schemes with unknown names as well as schemes that are not handled at all.
  for (const char* target : {"license://no-such-licence", "page://qt-dyn-deps-7", "page://other",
                             "ftp://x", "mailto:a@b"}) {
    click(index, target);
    EXPECT_FALSE(AttrWindowOf(target)) << target;
  }
  // Catches a window opened under some other name, which the lookup in the loop would miss.
  EXPECT_EQ(vt::topLevelWidgetCount(), count);
  click(index, "https://www.qt.io/");
  EXPECT_EQ(https.urls(), std::vector<std::string>{"https://www.qt.io/"});
  index.Hide();
}

// Every link of the pages leads somewhere: a licence of the table, a page
// of the bridge's resources, or the dependency page.
TEST_F(AttrWindows, EveryLinkOfThePagesResolves) {
  int links = 0;
  for (const char* page : {"index", "qt-dyn-deps-5"}) {
    // The placeholders are filled in before the search, so addresses are tested in the form that
    // names a real resource.
    const std::string html = attrHtmlInflate(attrPage(page));
    const std::regex href(R"re(href="([^"]*)")re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), href);
         it != std::sregex_iterator(); ++it) {
      const std::string target = (*it)[1];
      ++links;
      if (target.starts_with("license://")) {
        EXPECT_TRUE(attributionTexts().contains(target.substr(10))) << page << ": " << target;
      } else if (target.starts_with("qrc:/")) {
        // Dropping "qrc" leaves a path that starts with ":/", the form Qt uses for resources
        // outside of URLs.
        EXPECT_TRUE(vt::resourceExists(target.substr(3))) << page << ": " << target;
      } else {
        EXPECT_EQ(target, "page://qt-dyn-deps-5") << page;
      }
    }
  }
  // Keeps the test from passing on nothing: a pattern that matched no link would leave the loop
  // without a single check.
  EXPECT_GT(links, 20);
}

TEST_F(AttrWindows, RowsForOtherSystemsAreGrey) {
  // The main page's Linux rows, as the user sees them here.
  const AttrWindow index = openIndex();
  // Link text is blue and plain text black, so neither of these rows is greyed.
  EXPECT_EQ(vt::textColorOf(index.Widgets->Content.ptr, "Qt D-Bus Dependencies"), "#0068da");
  EXPECT_EQ(vt::textColorOf(index.Widgets->Content.ptr, "linux"), "#000000");
  index.Hide();

  // A made-up table covers what the real page may not have: a row for another system, one for this
  // system, one listing both, and one without the attribute.
  const AttrWindow w = createAttrWindow(
      AttrContent::Html,
      attrPageHtml("<table>"
                   "<tr sys=\"windows\"><td>OnlyWin</td><td><a href=\"a\">WinLink</a></td></tr>"
                   "<tr sys=\"linux\"><td>OnlyLinux</td><td><a href=\"b\">LinuxLink</a></td></tr>"
                   "<tr sys=\"windows linux\"><td>Both</td><td><a href=\"c\">BothLink</a></td></tr>"
                   "<tr sys=\"macos\"><td>OnlyMac</td></tr>"
                   "<tr><td>Everywhere</td><td><a href=\"d\">AnyLink</a></td></tr>"
                   "</table>"),
      "", pkg_);
  // Grey has to reach links too: WinLink loses its blue, while BothLink keeps it because linux is
  // among its row's systems.
  const struct {
    const char* text;
    const char* color;
  } rows[] = {
      {"OnlyWin", "#c0c0c0"},   {"WinLink", "#c0c0c0"},   {"OnlyMac", "#c0c0c0"},
      {"OnlyLinux", "#000000"}, {"LinuxLink", "#0068da"}, {"Both", "#000000"},
      {"BothLink", "#0068da"},  {"AnyLink", "#0068da"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(vt::textColorOf(w.Widgets->Content.ptr, r.text), r.color) << r.text;
  }
}

// The help page's copy in the cache folder is written as settings.json is:
// through a link to a file that does not exist yet, the file is made where
// the link points (0600), the link kept; a copy replaced keeps its mode; a
// link to a FIFO is refused and the message names it once.
TEST(HelpPageCopy, ALinkIsFollowedAReplacedCopyKeepsItsModeAFifoIsRefused) {
  shelltest::TempFolder dir;
  // Points the user folders into the temporary one while it lives, so the copy is written under
  // dir and not in the real cache.
  const shelltest::UserFolderEnv env(dir.path());
  const std::filesystem::path folder = dir.path() / "cache/Zentrivo";
  std::filesystem::create_directories(folder);
  const std::string name = "help-" + kProgramVersion.String() + ".html";
  const std::string copy = folder / name, target = dir.path() / "elsewhere.html";
  // The target does not exist at this point, so the link dangles and the first call has to create
  // the file behind it.
  std::filesystem::create_symlink(target, copy);
  util::Result<std::string> url = HelpPageUrl();
  ASSERT_EQ(url.err, nullptr) << url.err->Error();
  // The address names the link in the cache, not the file it leads to.
  EXPECT_EQ(url.value, "file://" + copy);
  EXPECT_TRUE(std::filesystem::is_symlink(copy));
  EXPECT_NE(shelltest::readFile(target).find("<html"), std::string::npos);
  EXPECT_EQ(shelltest::permissions(target), 0600u);

  // 0644 differs from the 0600 a new file gets, so a kept mode can be told from a fresh one.
  ASSERT_EQ(chmod(target.c_str(), 0644), 0);
  // A marker to be overwritten; finding it afterwards would mean that the copy was not renewed.
  shelltest::writeFile(target, "old");
  ASSERT_EQ(HelpPageUrl().err, nullptr);
  EXPECT_NE(shelltest::readFile(target), "old");
  EXPECT_EQ(shelltest::permissions(target), 0644u);

  std::filesystem::remove(target);
  // The link still points to this path, so the next call meets a FIFO behind it. Opening one for
  // writing normally blocks until there is a reader, so it has to be noticed beforehand.
  ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
  url = HelpPageUrl();
  ASSERT_NE(url.err, nullptr);
  EXPECT_EQ(url.err->Error(), "replace " + target + ": Not a regular file (a FIFO)");
  // The refusal must leave the FIFO where it was.
  EXPECT_TRUE(std::filesystem::is_fifo(target));
}

}  // namespace
}  // namespace ui
