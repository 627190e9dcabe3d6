// The shared native listener behind Widget::singletonListen.

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "qt/widget.h"
#include "util/pair.h"

namespace qt {

namespace {

using EventHandler = std::function<void(Event)>;
using HandlerCell = std::shared_ptr<const EventHandler>;

// The handlers sharing one native listener for a widget pointer and event kind. An entry lasts
// from the first subscription until the release that empties K.
struct singletonHandler {
  Pkg context;  // owns the native listener
  PkgDispose dispose;
  std::vector<HandlerCell> K;  // in subscription order
};

using listenerKey = util::Pair<void*, EventKind>;

// GUI thread only.
std::unordered_map<listenerKey, singletonHandler>& sharedListeners() {
  static std::unordered_map<listenerKey, singletonHandler> table;
  return table;
}

}  // namespace

void Widget::singletonListen(EventKind kind, const Pkg& pkg, std::function<void(Event)> f) const {
  // Checked first, since the push at the end would refuse a disposed scope only after the handler
  // had entered the table.
  requireLive(pkg);
  // A cell of its own for each subscription: the release erases by pointer, so one function
  // subscribed twice is removed one subscription at a time.
  auto cell = std::make_shared<const EventHandler>(std::move(f));
  const listenerKey key{ptr, kind};
  auto& table = sharedListeners();
  auto it = table.find(key);
  if (it == table.end()) {
    CreatedPkg scope = CreatePkg();
    it = table.emplace(key, singletonHandler{scope.pkg, scope.dispose, {}}).first;
    listen(kind, false, scope.pkg, [key](Event e) {
      auto& t = sharedListeners();
      auto found = t.find(key);
      if (found == t.end()) return;
      // A copy, because a handler may subscribe or release during the loop, changing K or erasing
      // the entry. The cells keep the functions alive, so a handler released meanwhile still gets
      // this event.
      const std::vector<HandlerCell> snapshot = found->second.K;
      for (const HandlerCell& h : snapshot) (*h)(e);
    });
  }
  it->second.K.push_back(cell);
  pkg.push([key, cell] {
    auto& t = sharedListeners();
    auto found = t.find(key);
    if (found == t.end()) return;
    std::vector<HandlerCell>& list = found->second.K;
    std::erase(list, cell);
    if (!list.empty()) return;
    // Copied out because erasing destroys the entry. The entry leaves the table before the
    // listener goes, so a later subscription starts a new one.
    const PkgDispose dispose = found->second.dispose;
    t.erase(found);
    dispose();  // removes the native listener and its registration
  });
}

}  // namespace qt
