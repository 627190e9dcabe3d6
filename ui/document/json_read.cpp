/*
 * Builds the failures of the strict JSON readers. As a failure travels outward, PlaceError is
 * called once per level and extends the path in front of the same cause.
 */
#include "ui/document/json_read.h"

#include <memory>

namespace ui {

namespace {

class PlacedError final : public util::Failure {
 public:
  PlacedError(std::string path, util::Err cause) : path_(std::move(path)), cause_(std::move(cause)) {}
  std::string Error() const override { return path_ + ": " + cause_->Error(); }
  util::Err Cause() const override { return cause_; }
  util::Err Within(std::string_view member) const {
    std::string p(member);
    // "items" before "[2].color" gives "items[2].color", while "[2]" before "color" needs the dot.
    if (!path_.starts_with('[')) p += '.';
    return std::make_shared<PlacedError>(p + path_, cause_);
  }

 private:
  std::string path_;
  util::Err cause_;
};

}  // namespace

util::Err ExpectError(std::string_view what) {
  return util::MakeError("expect " + std::string(what));
}

util::Err PlaceError(std::string_view segment, util::Err err) {
  // Extending a placed failure instead of wrapping it keeps one path and one cause.
  if (auto placed = std::dynamic_pointer_cast<const PlacedError>(err)) return placed->Within(segment);
  return std::make_shared<PlacedError>(std::string(segment), std::move(err));
}

std::string IndexSegment(std::size_t i) {
  return "[" + std::to_string(i) + "]";
}

}  // namespace ui
