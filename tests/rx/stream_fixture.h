#pragma once
// The common ground of the stream tests: a fake loop, a recorder, a root
// context that every test subscribes under, and hot sources the test drives
// by hand. Tear-down disposes the root and checks that no context was left
// behind alive.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_event_loop.h"
#include "recorder.h"
#include "rx/context.h"
#include "rx/observable.h"

namespace rxtest {

// A source whose events the test emits by hand, to every subscription it got.
// Subscribing logs "sub:<name>"; the subscription's cleaner logs
// "clean:<name>".
template <class T>
class HotSource {
 public:
  HotSource(Recorder& rec, std::string name) : rec_(rec), name_(std::move(name)) {}

  rx::Observable<T> stream() {
    return rx::Observable<T>([this](const rx::DataPublisher<T>& p) {
      rec_.Add("sub:" + name_);
      pubs_.push_back(p);
      p.RegisterCleaner(rec_.Cleaner(name_));
    });
  }

  void Next(const T& v) {
    for (const auto& p : copy()) p.Next(v);
  }
  void Error(const std::string& text) {
    auto e = rx::MakeError(text);
    for (const auto& p : copy()) p.observer->error(e);
  }
  void Fail(const rx::ErrorRef& e) {
    for (const auto& p : copy()) p.observer->error(e);
  }
  void Complete() {
    for (const auto& p : copy()) p.Complete();
  }
  std::size_t Subscriptions() const { return pubs_.size(); }

 private:
  std::vector<rx::DataPublisher<T>> copy() const { return pubs_; }

  Recorder& rec_;
  std::string name_;
  std::vector<rx::DataPublisher<T>> pubs_;
};

class StreamTest : public ::testing::Test {
 protected:
  template <class T>
  void Subscribe(const rx::Observable<T>& s) {
    rx::run(s, loop.get(), root.context, rec.Observer<T>());
  }

  void TearDown() override {
    root.dispose();
    EXPECT_EQ(rx::liveContextCount(), baseline) << "a context was left alive";
  }

  FakeEventLoop loop;
  Recorder rec;
  std::size_t baseline = rx::liveContextCount();
  rx::ChildContext root = rx::createChild(nullptr);
};

}  // namespace rxtest
