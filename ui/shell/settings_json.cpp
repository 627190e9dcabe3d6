/*
 * Turns the settings and info records into JSON text and back. One fields overload per record
 * names its members, and the visitor passed to it decides what happens: MemberWriter writes them,
 * MemberReader fills them, NameCollector gathers their names. write and read call fields again for
 * nested records, and the first error stops the work and carries the key it happened under.
 * Top-level members that fields does not name travel as text in the record's Unknown list, so that
 * a read followed by a write keeps them.
 */
#include "ui/shell/settings_json.h"

#include <charconv>
#include <cmath>
#include <concepts>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "ui/document/json_read.h"
#include "ui/document/strict_json.h"

namespace ui {

namespace {

using ojson = nlohmann::ordered_json;

// Ignores const, so that one fields overload serves both the const record being written and the
// mutable one being read.
template <class S, class T>
concept Is = std::same_as<std::remove_const_t<S>, T>;

// The members of each record, in the order they are written; the settings
// object also holds the editor's members.
template <Is<qt::Font> S, class V>
void fields(S& r, V& v) {
  v("family", r.Family);
  v("size", r.Size);
  v("style", r.Style);
  v("weight", r.Weight);
}
template <Is<FontSetting> S, class V>
void fields(S& r, V& v) {
  v("default", r.Default);
  v("custom", r.Custom);
}
template <Is<Timeout> S, class V>
void fields(S& r, V& v) {
  v("enabled", r.Enabled);
  v("value", r.Seconds);
}
template <Is<Settings> S, class V>
void fields(S& r, V& v) {
  v("ui_font", r.UiFont);
  v("math_size", r.Editor.MathSize);
  v("math_spacing", r.Editor.MathSpacing);
  v("input_size", r.Editor.InputSize);
  v("msg_font", r.Editor.MsgFont);
  v("brackets", r.Editor.Brackets);
  v("timeout", r.Timeout);
}
template <Is<Info> S, class V>
void fields(S& r, V& v) {
  v("disclaimer_version", r.DisclaimerVersion);
}

template <class T>
concept Record = std::same_as<T, qt::Font> || std::same_as<T, FontSetting> ||
                 std::same_as<T, Timeout> || std::same_as<T, Settings> || std::same_as<T, Info>;

// ---- Writing ----

template <class T>
bool isZero(const T& value) {
  if constexpr (Record<T>) {
    return false;  // records are always written, as {} when all zero
  } else if constexpr (std::same_as<T, BracketsSetting>) {
    return value.empty();
  } else if constexpr (std::same_as<T, std::string>) {
    return value.empty();
  } else {
    // Negative zero compares equal to zero, so it is left out as well and loses its sign.
    return value == T{};
  }
}

util::Err write(const auto& value, ojson& out);

// The shortest text that reads back: 1 is written "1", not "1.0".
util::Err writeReal(double x, ojson& out) {
  // JSON has no text for infinity or NaN.
  if (!std::isfinite(x)) return util::MakeError("not a finite number");
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, x).ptr;
  const std::string_view s(text, static_cast<std::size_t>(end - text));
  std::int64_t n;
  // 1.0 gives "1", which parses as an integer and is stored as one; 0.5 has a point and stays a
  // double. Digits beyond the 64-bit range make from_chars fail, and the value stays a double too.
  if (s.find_first_of(".e") == s.npos && std::from_chars(s.data(), s.data() + s.size(), n).ec ==
                                             std::errc{}) {
    out = n;
  } else {
    out = x;
  }
  return nullptr;
}

class MemberWriter {
 public:
  explicit MemberWriter(ojson& out) : out_(out) {}
  template <class T>
  void operator()(const char* key, const T& value) {
    // After the first error the remaining members are passed over, so the error reported is that
    // of the earliest member in field order.
    if (err_ || isZero(value)) return;
    ojson j;
    if (util::Err e = write(value, j)) {
      err_ = PlaceError(key, std::move(e));
      return;
    }
    out_[key] = std::move(j);
  }
  util::Err err() const { return err_; }

 private:
  ojson& out_;
  util::Err err_;
};

util::Err write(const auto& value, ojson& out) {
  using T = std::remove_cvref_t<decltype(value)>;
  if constexpr (Record<T>) {
    // Made an object before any member is added; otherwise a record whose members are all zero
    // would come out as null instead of {}.
    out = ojson::object();
    MemberWriter writer(out);
    fields(value, writer);
    return writer.err();
  } else if constexpr (std::same_as<T, double>) {
    return writeReal(value, out);
  } else if constexpr (std::same_as<T, BracketsSetting>) {
    out = value.V;
  } else {
    out = value;
  }
  return nullptr;
}

util::Result<std::string> encode(const auto& record) {
  ojson root;
  if (util::Err e = write(record, root)) return {{}, e};
  // Unknown members are appended after the known ones, in the order they were read.
  for (const auto& [name, text] : record.Unknown) {
    // A member named twice would make the file unreadable.
    if (root.contains(name)) return {{}, util::MakeError("repeated member \"" + name + "\"")};
    // With exceptions turned off, text that does not parse comes back as a discarded value, which
    // is tested next.
    ojson value = ojson::parse(text, nullptr, false);
    if (value.is_discarded()) return {{}, PlaceError(name, util::MakeError("malformed JSON"))};
    root[name] = std::move(value);
  }
  // Indents by one tab a level and leaves non-ASCII text unescaped. Invalid UTF-8 in a string
  // becomes the replacement character, where the default handler would throw.
  return {root.dump(1, '\t', false, ojson::error_handler_t::replace), nullptr};
}

// ---- Reading ----

util::Err read(const ojson& j, auto& out);

// Holds a reference to the parsed object, which must outlive the reader. A member that is not
// found is not touched, so it keeps the value the record was created with.
class MemberReader {
 public:
  explicit MemberReader(const ojson& object) : object_(object) {}
  template <class T>
  void operator()(const char* key, T& member) {
    if (err_) return;
    const auto found = object_.find(key);
    // Left out, or null: zero.
    if (found == object_.end() || found->is_null()) return;
    if (util::Err e = read(*found, member)) err_ = PlaceError(key, e);
  }
  util::Err err() const { return err_; }

 private:
  const ojson& object_;
  util::Err err_;
};

// Collects the names the record's fields know.
struct NameCollector {
  std::vector<std::string> names;
  template <class T>
  void operator()(const char* key, T&) {
    names.emplace_back(key);
  }
};

// Picks the JSON type to expect from the C++ type of the member; types without a branch of their
// own go to ReadInteger. A member is assigned only after its check has passed.
util::Err read(const ojson& j, auto& out) {
  using T = std::remove_cvref_t<decltype(out)>;
  if constexpr (Record<T>) {
    if (!j.is_object()) return ExpectError("object");
    MemberReader reader(j);
    fields(out, reader);
    return reader.err();
  } else if constexpr (std::same_as<T, bool>) {
    if (!j.is_boolean()) return ExpectError("boolean");
    out = j.template get<bool>();
  } else if constexpr (std::same_as<T, double>) {
    if (!j.is_number()) return ExpectError("number");
    const double x = j.template get<double>();
    if (!std::isfinite(x)) return util::MakeError("number out of range");
    out = x;
  } else if constexpr (std::same_as<T, std::string> || std::same_as<T, BracketsSetting>) {
    if (!j.is_string()) return ExpectError("string");
    if constexpr (std::same_as<T, BracketsSetting>) {
      out.V = j.template get<std::string>();
    } else {
      out = j.template get<std::string>();
    }
  } else {
    return ReadInteger(j, out);
  }
  return nullptr;
}

// Starts from a value-initialized record, not from DefaultSettings: the text {} is a record with
// nothing set, whereas LoadSettings answers an empty file with the defaults before it gets here.
template <class T>
util::Result<T> decode(std::string_view bytes) {
  util::Result<ojson> parsed = ParseStrictOrderedJson(bytes);
  if (parsed.err) return {{}, parsed.err};
  if (!parsed.value.is_object()) return {{}, ExpectError("object")};
  T record{};
  if (util::Err e = read(parsed.value, record)) return {{}, e};
  NameCollector known;
  // Visits the fields for their names only; the values just read are not changed.
  fields(record, known);
  for (const auto& [name, value] : parsed.value.items()) {
    if (std::find(known.names.begin(), known.names.end(), name) == known.names.end()) {
      // Kept as compact text that encode parses again: a member "x" holding [1, 2] is stored as
      // the pair x and [1,2].
      record.Unknown.emplace_back(name, value.dump());
    }
  }
  return {std::move(record), nullptr};
}

}  // namespace

util::Result<std::string> EncodeSettings(const Settings& settings) {
  return encode(settings);
}

util::Result<Settings> DecodeSettings(std::string_view bytes) {
  return decode<Settings>(bytes);
}

util::Result<std::string> EncodeInfo(const Info& info) {
  return encode(info);
}

util::Result<Info> DecodeInfo(std::string_view bytes) {
  return decode<Info>(bytes);
}

}  // namespace ui
