#pragma once
// Failures a user can cause travel as error values, never as exceptions: a
// step returns its result together with a failure or none. A failure is shared
// by reference, so a caller can recognise the very object that was returned,
// and a wrapping failure keeps its cause so that callers can search a chain of
// causes for a kind of their own.

#include <memory>
#include <string>
#include <utility>

namespace util {

class Failure {
 public:
  virtual ~Failure() = default;
  // The failure's message text.
  virtual std::string Error() const = 0;
  // The failure this one wraps, or null.
  virtual std::shared_ptr<const Failure> Cause() const { return nullptr; }
};

// A failure, or none (null).
using Err = std::shared_ptr<const Failure>;

// A failure that is nothing but its text.
class TextError final : public Failure {
 public:
  explicit TextError(std::string text) : text_(std::move(text)) {}
  std::string Error() const override { return text_; }

 private:
  std::string text_;
};

inline Err MakeError(std::string text) {
  return std::make_shared<TextError>(std::move(text));
}

// The first failure of kind F along the chain of causes starting at err, or null.
template <class F>
std::shared_ptr<const F> FindCause(Err err) {
  for (; err; err = err->Cause()) {
    if (auto f = std::dynamic_pointer_cast<const F>(err)) return f;
  }
  return nullptr;
}

// A value together with a failure; on failure the value is the default one.
template <class T>
struct Result {
  using value_type = T;
  T value{};
  Err err;
};

}  // namespace util
