/*
 * Turns a document record into JSON text and back. One template per record type lists its members
 * with their keys, and both directions walk that same list: MemberWriter visits it to fill an
 * ordered object, MemberReader to look each key up in a parsed one. The write and read overloads
 * recurse through lists and nested records until they reach plain values. The first failure ends
 * the walk, and each level it passes on the way out puts its key or index in front.
 */
#include "ui/document/data_json.h"

#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ui/document/json_read.h"
#include "ui/document/strict_json.h"
#include "ui/expr/expr_text.h"

namespace ui {

namespace {

using nlohmann::json;
using ojson = nlohmann::ordered_json;

// The members of each record, in the order they are written. A visitor's
// call operator takes a member; tree() takes an expression member that must
// hold a tree once read.
template <class S, class T>
concept Is = std::same_as<std::remove_const_t<S>, T>;

// S is a const record when writing and a plain one when reading, so one list serves both
// directions. The keys are the stored format: after a rename, existing files lose that member
// without an error, because the reader skips keys it does not look up.
template <Is<Line> S, class V>
void fields(S& r, V& v) {
  v.tree("expr", r.Expr);
  v("unit", r.Unit);
}
template <Is<VarKey> S, class V>
void fields(S& r, V& v) {
  v.tree("name", r.Name);
  v("arity", r.Arity);
}
template <Is<MatrixRange> S, class V>
void fields(S& r, V& v) {
  v("row", r.Row);
  v("column", r.Column);
  v("element", r.Element);
}
template <Is<VarOptDefaults> S, class V>
void fields(S& r, V& v) {
  v("range_scalar", r.ScalarRange);
  v("range_matrix", r.MatrixRange);
}
template <Is<VarOptItem> S, class V>
void fields(S& r, V& v) {
  v("var_key", r.VarKey);
  v("dim", r.Dimension);
  v("range_default", r.RangeDefault);
  v("range_scalar", r.ScalarRange);
  v("range_matrix", r.MatrixRange);
  v("deps", r.Dependencies);
}
template <Is<VarOpt> S, class V>
void fields(S& r, V& v) {
  v("items", r.Items);
  v("defaults", r.Defaults);
}
template <Is<AdvOpt> S, class V>
void fields(S& r, V& v) {
  v("prefer_sin_squared", r.PreferSineSquared);
  v("expand_policy", r.ExpandPolicy);
  v("denominator_policy", r.DenominatorPolicy);
  v("chain_rule_on_fallback_deps", r.ChainRuleOnFallbackDeps);
  v("numeric_integral_enabled", r.NumericIntegralEnabled);
  v("diff_into_integral", r.DiffIntoIntegral);
  v("calculus_on_unknown_power", r.CalculusOnUnknownPower);
  v("casual_subst", r.CasualSubst);
  v("always_merge_power", r.AlwaysMergePower);
  v("cancel_arc_trig", r.CancelArcTrig);
}
template <Is<Approx> S, class V>
void fields(S& r, V& v) {
  v.tree("var", r.Variable);
  v.tree("input", r.Input);
  v("cond", r.Cond);
  v("order", r.Order);
  v("pole", r.Pole);
}
template <Is<GraphItem> S, class V>
void fields(S& r, V& v) {
  v.tree("fn", r.Function);
  v("line_style", r.LineStyle);
  v("color", r.Color);
  v("hidden", r.Hidden);
  v("desc", r.Description);
}
template <Is<GraphConfig> S, class V>
void fields(S& r, V& v) {
  v("line_width", r.LineWidth);
  v("bg_color", r.BackgroundColor);
  v("show_axis", r.ShowAxis);
  v("show_grid", r.ShowGrid);
}
template <Is<Graph> S, class V>
void fields(S& r, V& v) {
  v("items", r.Items);
  v.tree("var", r.Variable);
  v("var_offset", r.VariableOffset);
  v("fn_offset", r.FunctionOffset);
  v("var_scale", r.VariableScale);
  v("fn_scale", r.FunctionScale);
  v("var_dim", r.VariableDimension);
  v("fn_dim", r.FunctionDimension);
  v("var_unit", r.VariableUnit);
  v("fn_unit", r.FunctionUnit);
  v("config", r.Config);
}
template <Is<Data> S, class V>
void fields(S& r, V& v) {
  v("version", r.Version);
  v("mode", r.Mode);
  v("imag_unit", r.ImagUnit);
  v("var_opt", r.VarOpt);
  v("adv_opt", r.AdvOpt);
  v("constants", r.Constants);
  v("round_num_digits", r.RoundNumDigits);
  v("lines", r.Lines);
  v("approx_list", r.ApproxList);
  v("graph_list", r.GraphList);
}

// Used only inside the unevaluated test of Record, so its bodies never run.
struct NoVisitor {
  template <class T>
  void operator()(const char*, T&) {}
  template <class T>
  void tree(const char*, T&) {}
};

// Having a fields overload is what makes a type a record; that alone selects the record forms of
// isZero, write and read.
template <class T>
concept Record = requires(T& r, NoVisitor& v) { fields(r, v); };

template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};

// ---- Writing ----

bool isZero(bool b) {
  return !b;
}
bool isZero(std::int32_t n) {
  return n == 0;
}
bool isZero(util::Ver32 v) {
  return v.v == 0;
}
bool isZero(const std::string& s) {
  return s.empty();
}
template <StoredTypeName N>
bool isZero(const StoredEnum<N>& e) {
  return e.empty();
}
// Only a null pointer counts as zero; a blank tree is still written.
bool isZero(const ExprP& e) {
  return e == nullptr;
}
bool isZero(const util::Color& c) {
  return c == util::Color{};
}
bool isZero(const GraphOffset& o) {
  return o.V.ExactlyZero();
}
bool isZero(GraphScale s) {
  return s.V == 0;
}
template <class T>
bool isZero(const std::vector<T>& list) {
  return list.empty();
}
// Records are always written, as {} when all their members are zero.
template <Record T>
bool isZero(const T&) {
  return false;
}

// The string of a value's own JSON writer.
template <class T>
util::Err writeString(const T& value, ojson& out) {
  // The value's own writer fills the default json type while out is the ordered one, so the text
  // is copied across. get_ref throws unless j holds a string.
  json j;
  if (util::Err e = value.MarshalJSONTo(j)) return e;
  out = j.get_ref<const std::string&>();
  return nullptr;
}

util::Err write(bool b, ojson& out) {
  out = b;
  return nullptr;
}
util::Err write(std::int32_t n, ojson& out) {
  out = n;
  return nullptr;
}
util::Err write(util::Ver32 v, ojson& out) {
  out = v.v;
  return nullptr;
}
util::Err write(const std::string& s, ojson& out) {
  out = s;
  return nullptr;
}
template <StoredTypeName N>
util::Err write(const StoredEnum<N>& e, ojson& out) {
  // The text goes out unchanged, so one the program does not know survives a load and a save.
  out = e.V;
  return nullptr;
}
util::Err write(const ExprP& e, ojson& out) {
  out = exprS(e);
  return nullptr;
}
util::Err write(const util::Color& c, ojson& out) {
  json j;
  c.MarshalJSONTo(j);
  out = j.get_ref<const std::string&>();
  return nullptr;
}
util::Err write(const GraphOffset& o, ojson& out) {
  return writeString(o, out);
}
util::Err write(GraphScale s, ojson& out) {
  out = s.V;
  return nullptr;
}
// Lists and records nest in each other, so both templates are declared before MemberWriter, whose
// call to write must find them.
template <class T>
util::Err write(const std::vector<T>& list, ojson& out);
template <Record T>
util::Err write(const T& record, ojson& out);

// Fills out_ with the members of one record. Once a member fails, the remaining ones are skipped
// and err() hands that first failure to the caller.
class MemberWriter {
 public:
  explicit MemberWriter(ojson& out) : out_(out) {}

  template <class T>
  void operator()(const char* key, const T& value) {
    // Leaving out a zero member loses nothing, because the reader does not touch a member it
    // cannot find: a line width of 0 is dropped and comes back as the 0 of a fresh record.
    if (err_ || isZero(value)) return;
    ojson j;
    if (util::Err e = write(value, j)) {
      err_ = PlaceError(key, std::move(e));
      return;
    }
    // ordered_json keeps the order of insertion, so the file lists the members as fields names
    // them.
    out_[key] = std::move(j);
  }
  // A null tree needs no special care here: it is zero and left out, and reading puts a blank in
  // its place.
  template <class T>
  void tree(const char* key, const T& value) {
    (*this)(key, value);
  }
  util::Err err() const { return err_; }

 private:
  ojson& out_;
  util::Err err_;
};

template <class T>
util::Err write(const std::vector<T>& list, ojson& out) {
  out = ojson::array();
  for (std::size_t i = 0; i < list.size(); ++i) {
    ojson j;
    // A NaN offset in the first graph fails as "var_offset", becomes "[0].var_offset" here and
    // "graph_list[0].var_offset" one level up. Zero elements are written too, since dropping one
    // would shift the indexes after it.
    if (util::Err e = write(list[i], j)) return PlaceError(IndexSegment(i), std::move(e));
    out.push_back(std::move(j));
  }
  return nullptr;
}

template <Record T>
util::Err write(const T& record, ojson& out) {
  // Set before any member, so that a record with nothing to write becomes {} and not null.
  out = ojson::object();
  MemberWriter writer(out);
  fields(record, writer);
  return writer.err();
}

// ---- Reading ----

struct ReadContext {
  // Null when the caller wants no report of replaced expressions.
  ExprReadContext* exprs;
  // The member keys and list indexes down to the value being read.
  std::vector<std::string> path;

  // The segments graph_list, [0], items, [2], fn join to "graph_list[0].items[2].fn": a dot goes
  // before a name, none before an index or at the start.
  std::string place() const {
    std::string p;
    for (const std::string& segment : path) {
      if (!p.empty() && !segment.starts_with('[')) p += '.';
      p += segment;
    }
    return p;
  }
};

// The path segment pushed while a member or an element is read.
class PathSegment {
 public:
  // The destructor pops the segment, so the path is right again after an early return too. A copy
  // would pop a second time, hence the deleted copy operations.
  PathSegment(ReadContext& c, std::string segment) : c_(c) { c_.path.push_back(std::move(segment)); }
  ~PathSegment() { c_.path.pop_back(); }
  PathSegment(const PathSegment&) = delete;
  PathSegment& operator=(const PathSegment&) = delete;

 private:
  ReadContext& c_;
};

util::Err read(const json& j, bool& out, ReadContext&) {
  // Tested first because get<bool> throws on any other type.
  if (!j.is_boolean()) return ExpectError("boolean");
  out = j.get<bool>();
  return nullptr;
}
util::Err read(const json& j, std::int32_t& out, ReadContext&) {
  return ReadInteger(j, out);
}
util::Err read(const json& j, util::Ver32& out, ReadContext&) {
  return ReadInteger(j, out.v);
}
util::Err read(const json& j, std::string& out, ReadContext&) {
  if (!j.is_string()) return ExpectError("string");
  out = j.get_ref<const std::string&>();
  return nullptr;
}
template <StoredTypeName N>
util::Err read(const json& j, StoredEnum<N>& out, ReadContext& c) {
  return read(j, out.V, c);
}
util::Err read(const json& j, ExprP& out, ReadContext& c) {
  // Comparing the count before and after shows whether this expression was replaced. If so, its
  // place is added once; the path already ends in this member or element, as the caller pushed the
  // segment before calling read.
  const std::size_t unreadable = c.exprs ? c.exprs->replacedFields.size() : 0;
  util::Err err = UnmarshalJSONFrom(j, &out, c.exprs);
  if (c.exprs && c.exprs->replacedFields.size() > unreadable) c.exprs->places.push_back(c.place());
  return err;
}
util::Err read(const json& j, util::Color& out, ReadContext&) {
  // Read into a local, so a failure leaves the member as it was.
  util::Color color;
  if (util::Err e = color.UnmarshalJSONFrom(j)) return e;
  out = color;
  return nullptr;
}
util::Err read(const json& j, GraphOffset& out, ReadContext&) {
  return out.UnmarshalJSONFrom(j);
}
util::Err read(const json& j, GraphScale& out, ReadContext& c) {
  return read(j, out.V, c);
}
template <class T>
util::Err read(const json& j, std::vector<T>& out, ReadContext& c);
template <Record T>
util::Err read(const json& j, T& out, ReadContext& c);

// Stands for a record that is absent or null, so that the normal record reader runs and finds no
// members. It is static because callers hold it by reference.
const json& emptyObject() {
  static const json empty = json::object();
  return empty;
}

// Looks up only the keys that fields names, which is how unknown members come to be skipped. After
// the first failure the remaining members are left alone.
class MemberReader {
 public:
  MemberReader(const json& object, ReadContext& c) : object_(object), c_(c) {}

  template <class T>
  void operator()(const char* key, T& member) {
    if (err_) return;
    const auto found = object_.find(key);
    // A member left out, or null, stays zero; a record still gets the
    // blanks its trees need.
    const bool absent = found == object_.end() || found->is_null();
    // A variable item without "var_key" still has its key read from the empty object, where tree
    // makes the name a blank; a line without "unit" returns here and the pointer stays null.
    if (absent && !Record<T>) return;
    // This path serves the report of replaced expressions; the error text builds its own through
    // PlaceError on the way out.
    const PathSegment segment(c_, key);
    if (util::Err e = read(absent ? emptyObject() : *found, member, c_)) err_ = PlaceError(key, e);
  }
  void tree(const char* key, ExprP& member) {
    (*this)(key, member);
    // Catches an absent or null key, for which the call above left the pointer null. Code that
    // uses these members after a successful read can rely on a tree being there.
    if (!member) member = ExprBlank();
  }
  util::Err err() const { return err_; }

 private:
  const json& object_;
  ReadContext& c_;
  util::Err err_;
};

template <class T>
util::Err read(const json& j, std::vector<T>& out, ReadContext& c) {
  if (!j.is_array()) return ExpectError("array");
  out.clear();
  out.reserve(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    // A new element each round, so members absent from one element cannot keep the values of the
    // element before.
    T element{};
    const json& item = j[i];
    // A null element is a zero one (a record with its blanks).
    if (!item.is_null() || Record<T>) {
      const PathSegment segment(c, IndexSegment(i));
      if (util::Err e = read(item.is_null() ? emptyObject() : item, element, c)) {
        return PlaceError(IndexSegment(i), e);
      }
    }
    out.push_back(std::move(element));
  }
  return nullptr;
}

template <Record T>
util::Err read(const json& j, T& out, ReadContext& c) {
  // A null member or element does not get this far, since both callers pass the empty object
  // instead; any other type is refused.
  if (!j.is_object()) return ExpectError("object");
  MemberReader reader(j, c);
  fields(out, reader);
  return reader.err();
}

}  // namespace

util::Result<std::string> EncodeData(const Data& data) {
  ojson root;
  if (util::Err e = write(data, root)) return {{}, e};
  // One tab per level, and non-ASCII text stays as UTF-8 instead of escapes. With the replace
  // handler an invalid UTF-8 byte becomes U+FFFD; the default handler would throw.
  return {root.dump(1, '\t', false, ojson::error_handler_t::replace), nullptr};
}

util::Result<Data> DecodeData(std::string_view bytes, ExprReadContext* context) {
  // Empty input is not valid JSON, so it has to be handled before the parser sees it.
  if (bytes.empty()) return {BlankData(), nullptr};
  util::Result<json> parsed = ParseStrictJson(bytes);
  if (parsed.err) return {{}, parsed.err};
  if (!parsed.value.is_object()) return {{}, util::MakeError("expect object")};
  // Filled locally and returned only after the whole walk succeeds, so a failure yields an empty
  // record, not a half-read one. The context may hold entries by then all the same.
  Data data;
  ReadContext c{context, {}};
  if (util::Err e = read(parsed.value, data, c)) return {{}, e};
  return {std::move(data), nullptr};
}

}  // namespace ui
