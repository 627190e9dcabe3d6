#pragma once
// Painting split into pieces that touch disjoint pixels (runs of columns
// of one curve, strips of the view), shared between the caller and the
// idle paint workers.

#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>

#include "bridge/paint_workers.h"

namespace varnel {

// How many workers help, from what the last sets of pieces took: on a
// machine whose cores are all busy a worker waits for one while the caller
// waits for its piece, and the set takes longer than painted alone. A set
// that took longer than the caller alone would have (its own time per
// piece times the pieces) halves the helpers (down to none); a faster one
// doubles them, since on free cores the last helpers still pay; with none,
// every 16th set tries one again. VARNEL_PAINT_THREADS=n fixes the threads
// at n with the caller (1: the caller alone).
class PaintPace {
 public:
  using Clock = std::chrono::steady_clock;

  int helpers();
  // A set the caller painted alone.
  void alone(Clock::duration took, std::size_t pieces);
  // A set shared with that many helpers, of which the caller painted
  // ownPieces in own.
  void shared(Clock::duration took, Clock::duration own, std::size_t ownPieces,
              std::size_t pieces, int helpers);

 private:
  void learn(Clock::duration took, std::size_t pieces);

  std::mutex m_;
  int helpers_ = paintWorkerCount() - 1;
  int sinceTry_ = 0;
  double perPiece_ = 0;  // seconds per piece painted by the caller
};

// Paints the pieces 0 … count − 1 with paint(painter, i): on p, and on up to
// helpers idle workers' painters over target (the pixels p writes to), each
// set up as p (the engine's clip of the widget, device offset, pen, hints,
// blending). Every painter takes the next piece until none is left; the
// caller then waits only for pieces being painted, never for a worker that
// woke too late to find one. Returns when all are painted, having told pace
// what the set took.
void paintShared(QPainter* p, const QImage& target, std::size_t count, int helpers,
                 const std::function<void(QPainter*, std::size_t)>& paint, PaintPace& pace);

// This thread's image over the pixels of target.
QImage& threadImageOver(const QImage& target);

}  // namespace varnel
