/*
 * Builds the two status-only answers once, on first use, and hands out the same shared object on
 * each later call.
 */
#include "ui/eval/response.h"

namespace ui {

ElementResponseP LoadingResponse() {
  // The default member values already mean Loading.
  static const ElementResponseP loading = std::make_shared<const ElementResponse>();
  return loading;
}

ElementResponseP CancelledResponse() {
  static const ElementResponseP cancelled = [] {
    ElementResponse r;
    r.Status = ResponseStatus::Cancelled;
    return std::make_shared<const ElementResponse>(std::move(r));
  }();
  return cancelled;
}

}  // namespace ui
