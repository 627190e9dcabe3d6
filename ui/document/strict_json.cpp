#include "ui/document/strict_json.h"

#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "util/utf8.h"

namespace ui {

namespace {

std::string validText(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const util::Decoded d = util::DecodeUtf8(s, i);
    util::AppendUtf8(out, d.c);
    i += d.width;
  }
  return out;
}

// Builds the tree from the parser's events, refusing repeated members and
// deep nesting; the parser itself keeps no recursion. An ordered tree finds
// members by a linear search: its objects keep a set of their member names,
// and new members are appended, so a file of many members reads in linear
// time.
template <class json>
class StrictBuilder {
  static constexpr bool kOrdered = std::is_same_v<json, nlohmann::ordered_json>;

 public:
  using number_integer_t = typename json::number_integer_t;
  using number_unsigned_t = typename json::number_unsigned_t;
  using number_float_t = typename json::number_float_t;
  using string_t = typename json::string_t;
  using binary_t = typename json::binary_t;

  bool null() { return value(json(nullptr)); }
  bool boolean(bool b) { return value(json(b)); }
  bool number_integer(number_integer_t n) { return value(json(n)); }
  bool number_unsigned(number_unsigned_t n) { return value(json(n)); }
  bool number_float(number_float_t x, const string_t&) { return value(json(x)); }
  bool string(string_t& s) { return value(json(std::move(s))); }
  bool binary(binary_t&) { return fail("unexpected binary value"); }

  bool start_object(std::size_t) { return open(json::object()); }
  bool start_array(std::size_t) { return open(json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(string_t& k) {
    Frame& top = stack_.back();
    const bool repeated = kOrdered ? !top.names.insert(k).second : top.node->contains(k);
    if (repeated) {
      top.key = std::move(k);
      return fail("repeated member \"" + top.key + "\"", false);
    }
    top.key = std::move(k);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    // Drop the library's "[json.exception.parse_error.101] " tag.
    std::string text = e.what();
    if (const std::size_t end = text.find("] "); text.starts_with("[json.") && end != text.npos) {
      text.erase(0, end + 2);
    }
    // The message quotes the bytes read last, which may be the bad ones.
    if (!util::ValidUtf8(text)) text = validText(text);
    if (!err_) err_ = util::MakeError(std::move(text));
    return false;
  }

  util::Err err() const { return err_; }
  json take() { return std::move(root_); }

 private:
  struct Frame {
    json* node;
    std::string key;  // the member being read, in an object
    std::unordered_set<std::string> names;  // of an ordered object
  };

  // Where the next value goes: the root, a new array element or the member
  // named by the last key.
  json* slot() {
    if (stack_.empty()) return &root_;
    Frame& top = stack_.back();
    if (top.node->is_array()) {
      top.node->push_back(nullptr);
      return &top.node->back();
    }
    if constexpr (kOrdered) {
      // The name is new (key() checked it): append without a search.
      auto& members = static_cast<std::vector<std::pair<const std::string, json>>&>(
          top.node->template get_ref<typename json::object_t&>());
      members.emplace_back(top.key, nullptr);
      return &members.back().second;
    } else {
      return &(*top.node)[top.key];
    }
  }

  bool value(json v) {
    *slot() = std::move(v);
    return true;
  }

  bool open(json container) {
    if (stack_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
      // The path of so deep a value says nothing.
      err_ = util::MakeError("nesting deeper than " + std::to_string(kMaxJsonDepth));
      return false;
    }
    json* node = slot();
    *node = std::move(container);
    stack_.push_back({node, {}, {}});
    return true;
  }

  bool close() {
    stack_.pop_back();
    return true;
  }

  // The path of the value being read, as "a.b[2].c"; the first levels only
  // of a very deep one.
  std::string path(bool withLastKey) const {
    constexpr std::size_t kMaxPathLevels = 32;
    std::string p;
    for (std::size_t i = 0; i < stack_.size(); ++i) {
      if (i == kMaxPathLevels) return p + "...";
      const Frame& f = stack_[i];
      const bool last = i + 1 == stack_.size();
      if (f.node->is_array()) {
        if (last) break;
        p += "[" + std::to_string(f.node->size() - 1) + "]";
      } else if (!last || withLastKey) {
        if (!p.empty()) p += '.';
        p += f.key;
      }
    }
    return p;
  }

  bool fail(std::string message, bool withLastKey = true) {
    const std::string where = path(withLastKey);
    err_ = util::MakeError(where.empty() ? std::move(message) : where + ": " + message);
    return false;
  }

  json root_;
  std::vector<Frame> stack_;
  util::Err err_;
};

template <class json>
util::Result<json> parseStrict(std::string_view text) {
  StrictBuilder<json> builder;
  const bool ok = json::sax_parse(text, &builder, json::input_format_t::json, true, false);
  if (!ok || builder.err()) {
    util::Err err = builder.err();
    if (!err) err = util::MakeError("malformed JSON");
    return {{}, err};
  }
  return {builder.take(), nullptr};
}

}  // namespace

util::Result<nlohmann::json> ParseStrictJson(std::string_view text) {
  return parseStrict<nlohmann::json>(text);
}

util::Result<nlohmann::ordered_json> ParseStrictOrderedJson(std::string_view text) {
  return parseStrict<nlohmann::ordered_json>(text);
}

}  // namespace ui
