// The library's exports are exactly the interface, and every resource the
// program reaches by name is in the bundle.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/testing/toolkit.h"
#include "toolkit_fixture.h"

namespace {

namespace vt = varnel_testing;

// Non-empty lines of a file without '#' comments, first word only.
std::vector<std::string> ReadList(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> words;
  for (std::string line; std::getline(in, line);) {
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    std::string word;
    if (fields >> word) words.push_back(word);
  }
  return words;
}

// Every exported name with its address.
std::map<std::string, std::string> Exports() {
  const std::string command = std::string("nm -D --defined-only ") + VARNEL_LIBRARY;
  std::map<std::string, std::string> exports;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return exports;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    std::istringstream fields(line);
    std::string address, kind, name;
    if (fields >> address >> kind >> name) exports[name] = address;
  }
  pclose(pipe);
  return exports;
}

TEST(AbiTest, ExportsAreExactlyTheInterface) {
  const std::vector<std::string> listed = ReadList(ABI_NAMES);
  const std::set<std::string> expected(listed.begin(), listed.end());
  EXPECT_EQ(expected.size(), listed.size()) << "a name is listed twice";
  // 207 functions and 88 constants, and the user folders, which start-up needs first.
  EXPECT_EQ(expected.size(), 296u);
  std::set<std::string> exported;
  for (const auto& [name, address] : Exports()) exported.insert(name);
  EXPECT_EQ(exported, expected);
}

TEST(AbiTest, SecondNamesShareTheirFunction) {
  const std::map<std::string, std::string> exports = Exports();
  const std::pair<const char*, const char*> pairs[] = {
      {"QtPaintDeviceFromSvgGenerator", "QtPaintDeviceFromImage"},
      {"QtDeleteSvgGenerator", "QtDeleteImage"},
      {"QtDeleteSvgRenderer", "QtDeleteBuffer"},
      {"QtToolBarAddAction", "QtMenuAddAction"},
      {"QtMsgBoxGetResultButton", "QtDialogGetResult"},
  };
  std::set<std::string> addresses;
  for (const auto& [second, first] : pairs) {
    ASSERT_TRUE(exports.count(second) && exports.count(first)) << second;
    EXPECT_EQ(exports.at(second), exports.at(first)) << second;
    addresses.insert(exports.at(first));
  }
  EXPECT_EQ(addresses.size(), 5u);
}

class BundleTest : public bridgetest::ToolkitTest {};

TEST_F(BundleTest, EveryStockIconIsThere) {
  const std::vector<std::string> names = ReadList(ICON_NAMES);
  EXPECT_EQ(names.size(), 230u);
  for (const std::string& name : names) {
    EXPECT_TRUE(vt::resourceExists(":/icons/" + name + ".svg")) << name;
  }
}

// The relative links of a page, without fragments.
std::set<std::string> LocalLinks(const std::string& html) {
  const std::string open = "href=\"";
  std::set<std::string> links;
  for (size_t at = html.find(open); at != std::string::npos; at = html.find(open, at)) {
    at += open.size();
    const std::string link = html.substr(at, html.find_first_of("\"#", at) - at);
    if (!link.empty() && link.find(':') == std::string::npos) links.insert(link);
  }
  return links;
}

TEST_F(BundleTest, AttributionLinksResolve) {
  std::set<std::string> linked;
  for (const char* module : {"qtcore", "qtgui", "qtsvg", "qtdbus"}) {
    const std::string index = std::string(":/attr5/") + module + "-index.html";
    const std::string page = vt::readResource(index);
    ASSERT_FALSE(page.empty()) << index;
    for (const std::string& link : LocalLinks(page)) {
      if (link.find("-attribution-") == std::string::npos) continue;
      linked.insert(link);
      const std::string target = ":/attr5/" + link;
      ASSERT_TRUE(vt::resourceExists(target)) << index << " -> " << link;
      // Its style sheet and the way back to the index resolve too; its links
      // into the toolkit's reference pages are not bundled.
      for (const std::string& back : LocalLinks(vt::readResource(target))) {
        if (back.rfind("style/", 0) != 0 && back.find("-index.html") == std::string::npos) {
          continue;
        }
        EXPECT_TRUE(vt::resourceExists(":/attr5/" + back)) << link << " -> " << back;
      }
    }
  }
  // The pages of the four modules, all but one linked from their index.
  int pages = 0;
  for (const std::string& name : vt::resourceFiles(":/attr5")) {
    pages += name.find("-attribution-") != std::string::npos;
  }
  EXPECT_EQ(pages, 59);
  EXPECT_EQ(linked.size(), 58u);
  EXPECT_TRUE(vt::resourceExists(":/attr5/style/offline.css"));
  EXPECT_FALSE(vt::resourceExists(":/attr6/style/offline.css"));
}

}  // namespace
