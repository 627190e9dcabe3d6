#pragma once
// A few threads kept for painting work that splits into independent parts
// (runs of columns of one image).

#include <functional>
#include <memory>

namespace varnel {

// Hands the work to the paint workers that are idle: each calls it once,
// in parallel, as soon as it wakes. The work claims its parts itself and
// returns at once when none are left, since a worker may wake after the
// caller has done them all; it is kept alive until the last call returns.
// The caller does parts itself and waits for those claimed by workers.
void offerToPaintWorkers(std::shared_ptr<const std::function<void()>> work);

// How many threads paint at once with the caller (1 on one core).
int paintWorkerCount();

}  // namespace varnel
