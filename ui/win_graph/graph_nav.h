#pragma once
// Moving around a graph window's plane: the view's cursor per tool, zoom
// steps from the actions, the wheel and the 1:1 button, the origin
// presets, dragging with the hand tool, Ctrl+arrows by two grid steps, and
// the column the pointer tool inspects. Every change goes through the
// scale and offset States of the build, which commit it. GUI thread only.

#include <chrono>
#include <functional>
#include <optional>

#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget.h"
#include "ui/win_graph/win_graph.h"

namespace ui {

// The clock that decides whether zoom steps follow each other closely
// enough to share one undo step; monotonic, replaceable for tests (null
// restores the steady clock).
using graphNavClock = std::function<std::chrono::steady_clock::time_point()>;
void setGraphNavClock(graphNavClock clock);

// Zoom steps closer than this form one undo step.
inline constexpr std::chrono::milliseconds kZoomGroupGap{100};

// Set-up in the build, after its tool, pressed, scale and offset States:
// the cursor, the pressed State, every command above, and b->inspected.
void setupGraphNavigation(const graphBuildP& b, const graphActions& actions,
                          const qt::Window<GraphWidgets>& window, const qt::Pkg& pkg);

// The steps one wheel turn with Ctrl gives: ⌈d / 50⌉ (so +2 for +60 and −1
// for −60); 0 for d = 0.
int graphWheelSteps(double d);

// The pixel column of an x position in the view, halves away from zero.
int graphColumnOf(double x);

}  // namespace ui
