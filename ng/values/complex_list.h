#pragma once
// Flat lists of decimal complex values, the storage of numeric values: one
// allocation per list, shared by reference and never written once handed
// out. A list may be a slice of a larger one (a matrix sample cut from a
// value of many samples) and keeps the whole storage alive.
//
// A default-constructed list is absent: it means "no value", which is not
// the same as a list of no values.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <utility>

#include "df/complex.h"
#include "util/panic.h"

namespace ng {

class ComplexList {
 public:
  ComplexList() = default;
  // A new list of these values.
  ComplexList(std::initializer_list<df::Complex> values)
      : ComplexList(Copy(std::span<const df::Complex>(values.begin(), values.size()))) {}

  // n copies of one value.
  static ComplexList Filled(int n, df::Complex value);
  // A new list holding a copy of the values.
  static ComplexList Copy(std::span<const df::Complex> values);

  bool Present() const { return owner_ != nullptr; }
  explicit operator bool() const { return Present(); }

  int size() const { return size_; }
  const df::Complex* data() const { return data_; }
  const df::Complex* begin() const { return data_; }
  const df::Complex* end() const { return data_ + size_; }
  const df::Complex& operator[](int i) const { return data_[i]; }
  std::span<const df::Complex> Span() const { return {data_, static_cast<std::size_t>(size_)}; }

  // The values from offset on, count of them, sharing this storage.
  ComplexList Slice(int offset, int count) const {
    util::Assert(offset >= 0 && count >= 0 && offset + count <= size_, "invalid argument");
    return ComplexList(owner_, data_ + offset, count);
  }
  // Whether both are the same values of the same storage (not a copy).
  bool SameAs(const ComplexList& other) const {
    return data_ == other.data_ && size_ == other.size_ && owner_ == other.owner_;
  }

 private:
  friend class ComplexListBuilder;
  ComplexList(std::shared_ptr<const df::Complex[]> owner, const df::Complex* data, int size)
      : owner_(std::move(owner)), data_(data), size_(size) {}

  std::shared_ptr<const df::Complex[]> owner_;
  const df::Complex* data_ = nullptr;
  int size_ = 0;
};

// A new list of n complex zeros, written by its maker and then handed over
// with Done(); nothing can write it afterwards.
class ComplexListBuilder {
 public:
  explicit ComplexListBuilder(int n)
      : storage_(std::make_shared<df::Complex[]>(static_cast<std::size_t>(checked(n)))), size_(n) {}

  int size() const { return size_; }
  df::Complex* data() { return storage_.get(); }
  df::Complex& operator[](int i) { return storage_[i]; }
  std::span<df::Complex> Span() { return {storage_.get(), static_cast<std::size_t>(size_)}; }

  ComplexList Done() && {
    const df::Complex* data = storage_.get();
    return ComplexList(std::move(storage_), data, size_);
  }

 private:
  static int checked(int n) {
    util::Assert(n >= 0, "invalid argument");
    return n;
  }

  std::shared_ptr<df::Complex[]> storage_;
  int size_;
};

inline ComplexList ComplexList::Copy(std::span<const df::Complex> values) {
  ComplexListBuilder b(static_cast<int>(values.size()));
  std::copy(values.begin(), values.end(), b.data());
  return std::move(b).Done();
}

inline ComplexList ComplexList::Filled(int n, df::Complex value) {
  ComplexListBuilder b(n);
  for (df::Complex& z : b.Span()) z = value;
  return std::move(b).Done();
}

}  // namespace ng
