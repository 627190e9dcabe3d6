#pragma once
// The value of streams that only signal that something happened (timer
// expiry, transaction ends, shortcuts): a record without fields.

namespace rx {

struct EmptyValue {
  bool operator==(const EmptyValue&) const = default;
};

}  // namespace rx
