#include "bridge/shared_painting.h"

#include <QPaintEngine>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <memory>

#include "bridge/paint_workers.h"

namespace varnel {

namespace {

double seconds(PaintPace::Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A set of pieces being painted. Alive until the last worker that was
// offered it returns; a worker touches the pieces and the target only
// after it has claimed a piece, and none is left once the caller returns.
struct SharedSet {
  std::function<void(QPainter*, std::size_t)> paint;
  std::size_t count = 0;
  QPen pen;
  QRegion engineClip;
  QTransform device;
  QPainter::RenderHints hints;
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
  double opacity = 1;
  const QImage* target = nullptr;

  // How many workers may join the caller; later ones go back to sleep.
  int helpers = 0;
  std::atomic<int> joined{0};
  std::atomic<std::size_t> next{0};
  std::mutex m;
  std::condition_variable finished;
  std::size_t painted = 0;  // under m

  bool claim(std::size_t& i) {
    i = next.fetch_add(1);
    return i < count;
  }
  void report(std::size_t n) {
    const std::lock_guard lock(m);
    painted += n;
    if (painted == count) finished.notify_all();
  }

  void work() {
    std::size_t i = 0;
    if (joined.fetch_add(1) >= helpers || !claim(i)) return;
    std::size_t n = 0;
    {
      QPainter q(&threadImageOver(*target));
      q.setRenderHints(hints);
      q.setCompositionMode(mode);
      q.setOpacity(opacity);
      // A rectangle clips at less cost than a region of one rectangle.
      if (engineClip.rectCount() == 1)
        q.setClipRect(engineClip.boundingRect());
      else if (!engineClip.isEmpty())
        q.setClipRegion(engineClip);
      q.setTransform(device);
      q.setPen(pen);
      do {
        paint(&q, i);
        ++n;
      } while (claim(i));
    }
    report(n);
  }
};

}  // namespace

int PaintPace::helpers() {
  if (const char* fixed = std::getenv("VARNEL_PAINT_THREADS")) {
    const int n = std::atoi(fixed);
    if (n >= 1) return std::min(n, paintWorkerCount()) - 1;
  }
  const std::lock_guard lock(m_);
  if (helpers_ > 0) return helpers_;
  if (++sinceTry_ < 16) return 0;
  sinceTry_ = 0;
  return 1;
}

void PaintPace::alone(Clock::duration took, std::size_t pieces) {
  const std::lock_guard lock(m_);
  learn(took, pieces);
}

void PaintPace::shared(Clock::duration took, Clock::duration own, std::size_t ownPieces,
                       std::size_t pieces, int helpers) {
  const std::lock_guard lock(m_);
  if (ownPieces > 0) learn(own, ownPieces);
  if (helpers == 0 || !(perPiece_ > 0)) return;
  const double single = perPiece_ * static_cast<double>(pieces);
  const int max = paintWorkerCount() - 1;
  helpers_ = seconds(took) > single ? helpers / 2 : std::min(max, 2 * helpers);
}

void PaintPace::learn(Clock::duration took, std::size_t pieces) {
  const double perPiece = seconds(took) / static_cast<double>(pieces);
  perPiece_ = perPiece_ > 0 ? 0.75 * perPiece_ + 0.25 * perPiece : perPiece;
}

void paintShared(QPainter* p, const QImage& target, std::size_t count, int helpers,
                 const std::function<void(QPainter*, std::size_t)>& paint, PaintPace& pace) {
  using Clock = PaintPace::Clock;
  const Clock::time_point start = Clock::now();
  auto shared = std::make_shared<SharedSet>();
  shared->paint = paint;
  shared->count = count;
  shared->pen = p->pen();
  // A pen fills in its dash pattern on first use, even through a const
  // copy; done here, before other threads share it, so they only read it.
  (void)shared->pen.dashPattern();
  shared->engineClip = p->paintEngine()->systemClip();
  shared->device = p->deviceTransform();
  shared->hints = p->renderHints();
  shared->mode = p->compositionMode();
  shared->opacity = p->opacity();
  shared->target = &target;
  shared->helpers = helpers;
  if (helpers > 0)
    offerToPaintWorkers(
        std::make_shared<const std::function<void()>>([shared] { shared->work(); }));
  std::size_t n = 0;
  Clock::duration own{};
  for (std::size_t i = 0; shared->claim(i); ++n) {
    const Clock::time_point t = Clock::now();
    paint(p, i);
    own += Clock::now() - t;
  }
  shared->report(n);
  {
    std::unique_lock lock(shared->m);
    shared->finished.wait(lock, [&] { return shared->painted == shared->count; });
  }
  pace.shared(Clock::now() - start, own, n, count, helpers);
}

QImage& threadImageOver(const QImage& target) {
  thread_local std::unique_ptr<QImage> image;
  const uchar* bits = target.constBits();
  if (!image || image->constBits() != bits || image->size() != target.size() ||
      image->bytesPerLine() != target.bytesPerLine() || image->format() != target.format()) {
    // The image does not own the pixels; constBits does not detach them.
    image = std::make_unique<QImage>(const_cast<uchar*>(bits), target.width(), target.height(),
                                     target.bytesPerLine(), target.format());
  }
  return *image;
}

}  // namespace varnel
