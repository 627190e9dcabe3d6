#pragma once
// What a subscriber saw, as a list of texts: "1", "[a,b]", "complete",
// "error:boom", and whatever cleaners and probes add ("clean:A"). With a loop,
// each entry is prefixed with the virtual time ("800 2").

#include <array>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "fake_event_loop.h"
#include "rx/empty_value.h"
#include "rx/observable.h"
#include "util/pair.h"

namespace rxtest {

using Log = std::vector<std::string>;

inline std::string show(const std::string& s) {
  return s;
}
inline std::string show(const char* s) {
  return s;
}
inline std::string show(int v) {
  return std::to_string(v);
}
inline std::string show(bool v) {
  return v ? "true" : "false";
}
inline std::string show(const rx::EmptyValue&) {
  return "()";
}

template <class T>
std::string show(const std::vector<T>& list) {
  std::string s = "[";
  for (std::size_t i = 0; i < list.size(); ++i) s += (i ? "," : "") + show(list[i]);
  return s + "]";
}

template <class T, std::size_t N>
std::string show(const std::array<T, N>& a) {
  return show(std::vector<T>(a.begin(), a.end()));
}

template <class A, class B>
std::string show(const util::Pair<A, B>& p) {
  return "(" + show(p.A) + "," + show(p.B) + ")";
}

class Recorder {
 public:
  explicit Recorder(const FakeEventLoop* clock = nullptr) : clock_(clock) {}

  // From now on each entry carries the loop's virtual time.
  void SetClock(const FakeEventLoop* clock) { clock_ = clock; }

  void Add(const std::string& entry) {
    log_.push_back(clock_ ? std::to_string(clock_->Now()) + " " + entry : entry);
  }

  // An observer that records into this log.
  template <class T>
  rx::ObserverRef<T> Observer() {
    return rx::makeObserver<T>([this](const T& v) { Add(show(v)); },
                               [this](const rx::ErrorRef& e) { Add("error:" + e->Error()); },
                               [this] { Add("complete"); });
  }

  // A cleaner that records that it ran.
  rx::Cleaner Cleaner(std::string name) {
    return [this, name] { Add("clean:" + name); };
  }

  const Log& log() const { return log_; }
  Log Take() { return std::exchange(log_, {}); }

 private:
  const FakeEventLoop* clock_;
  Log log_;
};

}  // namespace rxtest
