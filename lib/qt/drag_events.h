#pragma once
// Gestures of the left button on one widget. A drag is reported at its
// press (MovePoint = PressPoint, before any move is listened to) and at
// every move until the left button is released; a click at the release.
// The press-data function runs once per accepted press (the press filter
// of leftBtnPressEvents applies), and every report of the gesture carries
// its result; without one the zero T. A new accepted press ends an open
// gesture silently; only a left release ends it otherwise, wherever it
// happens. Cold streams, delivered inside the toolkit's mouse handling.
//
//   qt::On<qt::DragEvent<Offsets>>(qt::DragEvents<Offsets>(view, [=] { return offsets.Val(); }),
//                                  pkg, [=](const qt::DragEvent<Offsets>& d) { ... });

#include <functional>
#include <utility>

#include "qt/event.h"
#include "qt/mouse_streams.h"
#include "qt/widget.h"
#include "rx/flatten.h"
#include "rx/map.h"
#include "rx/observable.h"
#include "rx/sequence.h"
#include "rx/take.h"

namespace qt {

template <class T>
struct DragEvent {
  T PressData{};
  Point PressPoint;
  Point MovePoint;
};

template <class T>
struct ClickEvent {
  T PressData{};
  Point PressPoint;
  Point ReleasePoint;
};

template <class T>
rx::Observable<DragEvent<T>> DragEvents(const Widget& w, std::function<T()> pressData = nullptr) {
  auto starts = rx::Map(leftBtnPressEvents(w), [pressData](const Point& p) {
    return DragEvent<T>{pressData ? pressData() : T{}, p, p};
  });
  return rx::SwitchMap(std::move(starts), [w](const DragEvent<T>& start) {
    auto moves = rx::Map(mouseMoveEvents(w), [start](const Point& m) {
      return DragEvent<T>{start.PressData, start.PressPoint, m};
    });
    return rx::StartWith(rx::TakeUntil(std::move(moves), leftBtnReleaseEvents0(w)), start);
  });
}

template <class T>
rx::Observable<ClickEvent<T>> ClickEvents(const Widget& w, std::function<T()> pressData = nullptr) {
  auto pending = rx::Map(leftBtnPressEvents(w), [pressData](const Point& p) {
    return ClickEvent<T>{pressData ? pressData() : T{}, p, Point{}};
  });
  return rx::SwitchMap(std::move(pending), [w](const ClickEvent<T>& click) {
    return rx::Map(rx::Take(leftBtnReleaseEvents1(w), 1), [click](const Point& r) {
      return ClickEvent<T>{click.PressData, click.PressPoint, r};
    });
  });
}

}  // namespace qt
