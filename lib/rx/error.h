#pragma once
// Error values of streams: anything with a text. They travel by shared
// reference, so that a subscriber can tell the very object that was raised
// (a Cancel, for instance) from a copy.

#include <memory>
#include <string>

namespace rx {

class ErrorValue {
 public:
  virtual ~ErrorValue() = default;
  virtual std::string Error() const = 0;
};

using ErrorRef = std::shared_ptr<const ErrorValue>;

// A plain failure that carries only its text.
class TextError final : public ErrorValue {
 public:
  explicit TextError(std::string text) : text_(std::move(text)) {}
  std::string Error() const override { return text_; }

 private:
  std::string text_;
};

ErrorRef MakeError(std::string text);

}  // namespace rx
