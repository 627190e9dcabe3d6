// Declarations of the S-expression form: the variable options of a table.

#include <array>
#include <charconv>

#include "ng/text/sexpr.h"
#include "ng/text/sexpr_lexical.h"

namespace ng {

namespace {

using Failure = std::optional<SexprError>;

// The offset comes from the form passed in, so callers pass one operand where the fault can be
// pinned to it and the whole declaration where it cannot.
Failure refuse(const Sexpr& at, std::string message) {
  return SexprError{at.Offset, std::move(message)};
}

// The result points into form and lives only as long as it does. A quoted first atom gives null,
// so ("Range" x real) does not count as a declaration.
const Sexpr* headOf(const Sexpr& form) {
  if (form.Form != Sexpr::Shape::List || form.Items.empty()) return nullptr;
  const Sexpr& head = form.Items[0];
  return head.Form == Sexpr::Shape::Atom && !head.Quoted ? &head : nullptr;
}

// A preset key: a name whose subscript digits count its places.
std::optional<SymbolKey> keyOf(const Sexpr& atom) {
  if (atom.Form != Sexpr::Shape::Atom) return std::nullopt;
  const sexpr::AtomParts parts = sexpr::SplitAtom(atom);
  if (!parts.Valid || parts.Flagged || parts.Name.empty()) return std::nullopt;
  // SplitAtom leaves a number or a raw code whole in Name, so this test keeps 12 and #7 from
  // becoming keys. In quotes the same text is an ordinary name.
  if (!atom.Quoted && !sexpr::IsNameStart(parts.Name)) return std::nullopt;
  // Only the count of digits enters the key: x_12 and x_34 both give the name x with 2 places.
  if (parts.Subscripts.size() > static_cast<std::size_t>(kMaxSubscripts)) return std::nullopt;
  return SymbolKey{std::string(parts.Name), static_cast<int>(parts.Subscripts.size())};
}

std::optional<BaseUnit> baseOf(std::string_view name) {
  // The position in this list is cast to BaseUnit, so the letters must stay in the order of the
  // kBase constants: T at index 2 is time, Θ at index 4 is temperature.
  static constexpr std::array<std::string_view, kBaseCount> kLetters = {"L", "M", "T", "I",
                                                                        "Θ", "N", "J"};
  for (int b = 0; b < kBaseCount; ++b) {
    if (name == kLetters[b]) return static_cast<BaseUnit>(b);
  }
  if (name == "Th") return kBaseTemperature;
  return std::nullopt;
}

// A range by name, as (Matrix element rows cols), or as its hexadecimal code.
std::optional<Range> rangeOf(const Sexpr& form) {
  if (form.Form == Sexpr::Shape::List) {
    const Sexpr* head = headOf(form);
    if (head == nullptr || head->Text != "Matrix" || form.Items.size() != 4) return std::nullopt;
    // The element is read by this same function, so it may be a name or a hexadecimal code. A
    // nested Matrix parses here too and is left to the Scalar test below.
    const std::optional<Range> element = rangeOf(form.Items[1]);
    const auto size = [&](int i) {
      const Sexpr& a = form.Items[i];
      return a.Form == Sexpr::Shape::Atom && !a.Quoted ? sexpr::ParseInteger(a.Text) : std::nullopt;
    };
    const auto rows = size(2), cols = size(3);
    // The optionals are tested before they are dereferenced, and both sizes must lie in 1 to 15
    // before Matrix is called; 0 and 16 are refused.
    if (!element || !element->Scalar() || !rows || !cols || *rows < 1 || *rows > 15 || *cols < 1 ||
        *cols > 15) {
      return std::nullopt;
    }
    return Matrix(*element, *rows, *cols);
  }
  if (form.Form != Sexpr::Shape::Atom || form.Quoted) return std::nullopt;
  static constexpr std::pair<std::string_view, Range> kNames[] = {
      {"invalid", kRangeInvalid},    {"complex", kRangeComplex},
      {"real", kRangeReal},          {"integer", kRangeInteger},
      {"real+", kRangePositiveReal}, {"integer+", kRangePositiveInteger},
      {"real-", kRangeNegativeReal}, {"integer-", kRangeNegativeInteger},
      {"zero", kRangeZero},
  };
  for (const auto& [name, r] : kNames) {
    if (form.Text == name) return r;
  }
  const std::string_view t = form.Text;
  // This leaves one to four digits after the prefix, so the value is at most 0xFFFF and the cast
  // to 16 bits below loses nothing.
  if (t.size() < 3 || t.size() > 6 || !t.starts_with("0x")) return std::nullopt;
  std::uint32_t v = 0;
  const auto [end, ec] = std::from_chars(t.data() + 2, t.data() + t.size(), v, 16);
  // from_chars stops without an error at the first character that is not a hexadecimal digit, so
  // comparing the end is what refuses 0x1g.
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return Range(static_cast<std::uint16_t>(v));
}

constexpr std::string_view kRangeExpected =
    "expected a range (complex, real, integer, real+, ..., (Matrix real 2 3) or 0x13)";

}  // namespace

bool IsDeclaration(const Sexpr& form) {
  const Sexpr* head = headOf(form);
  if (head == nullptr) return false;
  for (const std::string_view d :
       {"MatrixPrefix", "Dimension", "Depends", "Range", "DefaultRange", "DefaultMatrixRange"}) {
    if (head->Text == d) return true;
  }
  return false;
}

// Operands are checked in full before config is written, so a refused declaration leaves the
// configuration as it was.
std::optional<SexprError> ApplyDeclaration(const Sexpr& form, SymbolConfig& config) {
  if (!IsDeclaration(form)) return refuse(form, "not a declaration");
  const std::string& what = form.Items[0].Text;
  // IsDeclaration has established that Items holds at least the head, so subspan(1) is valid,
  // though it may be empty.
  const std::span<const Sexpr> args = std::span<const Sexpr>(form.Items).subspan(1);
  if (what == "MatrixPrefix") {
    if (args.size() != 1 || args[0].Form != Sexpr::Shape::Atom || !args[0].Quoted ||
        !args[0].Suffix.empty()) {
      return refuse(form, "MatrixPrefix takes one quoted text");
    }
    config.MatrixPrefix = args[0].Text;
    return std::nullopt;
  }
  if (what == "DefaultRange" || what == "DefaultMatrixRange") {
    // A wrong number of operands is turned into an absent range, so it gets the same message as an
    // unreadable one.
    const std::optional<Range> r = args.size() == 1 ? rangeOf(args[0]) : std::nullopt;
    if (!r) return refuse(form, std::string(kRangeExpected));
    (what == "DefaultRange" ? config.DefaultRange : config.DefaultMatrixRange) = *r;
    return std::nullopt;
  }
  if (args.empty()) return refuse(form, what + " takes a symbol key");
  const std::optional<SymbolKey> key = keyOf(args[0]);
  if (!key) return refuse(args[0], "expected a symbol key (a name with up to four subscripts)");
  if (what == "Range") {
    const std::optional<Range> r = args.size() == 2 ? rangeOf(args[1]) : std::nullopt;
    if (!r) return refuse(form, std::string(kRangeExpected));
    config.RangePreset[*key] = *r;
    return std::nullopt;
  }
  if (what == "Dimension") {
    Dimension d;
    for (const Sexpr& a : args.subspan(1)) {
      const auto p =
          a.Form == Sexpr::Shape::Atom && !a.Quoted ? sexpr::ParsePower(a.Text) : std::nullopt;
      const auto base = p ? baseOf(p->Base) : std::nullopt;
      if (!base) return refuse(a, "expected a base (L M T I Θ N J) with an optional exponent");
      // WithNewPower replaces the exponent of the base and does not add to it, so (Dimension v L
      // L^2) ends with length 2, not 3. With no powers listed, d stays dimensionless.
      d = d.WithNewPower(*base, p->Exponent);
    }
    config.DimensionPreset[*key] = d;
    return std::nullopt;
  }
  std::vector<SymbolKey> deps;
  for (const Sexpr& a : args.subspan(1)) {
    const std::optional<SymbolKey> d = keyOf(a);
    if (!d) return refuse(a, "expected a symbol key (a name with up to four subscripts)");
    deps.push_back(*d);
  }
  // (Depends x) without further keys stores an empty list.
  config.DependencyPreset[*key] = std::move(deps);
  return std::nullopt;
}

// The whole text is parsed before anything is applied, so a syntax fault changes nothing. A
// declaration that is refused later stops the loop, but those before it stay in config.
std::optional<SexprError> ReadDeclarations(std::string_view text, SymbolConfig& config) {
  auto forms = ParseSexprs(text);
  if (!forms.Ok()) return forms.Error;
  for (const Sexpr& form : *forms.Value) {
    if (auto error = ApplyDeclaration(form, config)) return error;
  }
  return std::nullopt;
}

}  // namespace ng
