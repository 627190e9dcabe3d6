// Particles, the smallest pieces: absolute values and norms, integers,
// decimal quantities with exponent and units, sexagesimal angles and times,
// the special matrices, infinity, symbols, the blank and the copy of the
// reference expression; and the digit and unit rules shared with other
// levels.

#include <array>
#include <string>
#include <utility>

#include "ui/expr/expr_text.h"
#include "ui/input/expr_input_grammar.h"
#include "ui/quantity/quantity_angle.h"

namespace ui {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Digits are left out, so in «m2» the name run stops at «m» and the 2 is read as its exponent. The
// marks «%» and «''» are matched separately in unitPartP.
bool isUnitLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// The number of leading bytes of s from `from` on that satisfy pred.
template <class Pred>
std::size_t runOf(std::string_view s, std::size_t from, Pred pred) {
  // `from` may lie past the end of s: the loop then stops at once and the result is 0. Callers
  // rely on this when they scan from 1 before checking that the text is non-empty.
  std::size_t n = 0;
  while (from + n < s.size() && pred(s[from + n])) ++n;
  return n;
}

std::int32_t int32(std::size_t n) {
  return static_cast<std::int32_t>(n);
}

}  // namespace

ExprP inputGrammar::particleP(Input& in) {
  // The order matters. normP goes before absP because «||» also starts with «|», and «inf» goes
  // before the symbols because letterP would take its «i» alone.
  return rememberedExpr(rule::particle, in, [this](Input& at) -> ExprP {
    if (ExprP e = normP(at)) return e;
    if (ExprP e = absP(at)) return e;
    if (ExprP e = inputNumberQuantityP(at)) return e;
    if (at.MatchString("#0")) return Expr0(ExprType::ZeroMatrix, {});
    if (at.MatchString("#1")) return Expr0(ExprType::UnitMatrix, {});
    if (at.MatchString("inf")) return Expr0(ExprType::Infinity, {});
    if (ExprP e = inputSymbolP(at)) return e;
    if (at.MatchString("?")) return ExprBlank();
    // Without a reference expression «@» still succeeds and reads as a blank.
    if (at.MatchString("@")) return ctx_.ref ? CloneExpr(ctx_.ref) : ExprBlank();
    return nullptr;
  });
}

ExprP inputGrammar::normP(Input& in) {
  const Input start = in;
  if (!in.MatchString("||")) return nullptr;
  // The scope lasts until the return, so the operand is read one level deeper and the level is
  // given back on success and failure alike. Beyond the bound the operand is not read at all.
  groupScope group(*this);
  // The operand stops below the substitution level. With sideP here, the closing bars would be
  // tried as a substitution suffix first.
  ExprP inner = group.ok ? substOperandP(in) : nullptr;
  ExprP e = inner && in.MatchString("||") ? node(ExprType::Norm, {std::move(inner)}) : nullptr;
  if (!e) in = start;
  return e;
}

ExprP inputGrammar::absP(Input& in) {
  const Input start = in;
  if (!in.MatchString("|")) return nullptr;
  groupScope group(*this);
  ExprP inner = group.ok ? substOperandP(in) : nullptr;
  ExprP e = inner && in.MatchString("|") ? node(ExprType::Abs, {std::move(inner)}) : nullptr;
  // «|x=1» fails here because «=» follows x. Going back to the first bar lets sideP read the text
  // as a substitution with a blank operand.
  if (!e) in = start;
  return e;
}

// --- Digits ----------------------------------------------------------------------------

std::optional<std::string> inputGrammar::inputNumStrP(Input& in) {
  const std::string_view rest = in.Read();
  const std::size_t n = runOf(rest, 0, isDigit);
  if (n == 0) return std::nullopt;
  // Leading zeros are dropped but one digit stays: «007» gives lead 2 and "7", «000» finds no
  // other digit and gives "0".
  const std::size_t lead = rest.substr(0, n).find_first_not_of('0');
  std::string digits =
      lead == std::string_view::npos ? "0" : std::string(rest.substr(lead, n - lead));
  in.Proceed(int32(n));
  return digits;
}

ExprP inputGrammar::inputNumberP(Input& in) {
  std::optional<std::string> digits = inputNumStrP(in);
  if (!digits) return nullptr;
  return Expr0(ExprType::Number, std::move(*digits));
}

ExprP inputGrammar::subscriptDigitsP(Input& in) {
  const std::string_view rest = in.Read();
  const std::size_t n = runOf(rest, 0, isDigit);
  if (n == 0) return nullptr;
  std::vector<ExprP> digits;
  // Each digit becomes a number of its own and zeros are kept, unlike in inputNumStrP: «05» gives
  // the list 0, 5. A single digit is returned without a list.
  for (std::size_t i = 0; i < n; ++i)
    digits.push_back(Expr0(ExprType::Number, std::string(1, rest[i])));
  in.Proceed(int32(n));
  if (digits.size() == 1) return std::move(digits.front());
  return node(ExprType::List, std::move(digits));
}

// --- Numbers and quantities ------------------------------------------------------------

ExprP inputGrammar::inputNumberQuantityP(Input& in) {
  std::optional<std::string> integer = inputNumStrP(in);
  if (!integer) return nullptr;
  // Tried before the plain number because the markers follow an integer directly. A failed attempt
  // puts the position back just after the integer, so the decimal reading can go on from there.
  if (ExprP angle = angle60P(in, *integer)) return angle;

  // A number without a decimal point takes no exponent and no unit.
  std::string_view rest = in.Read();
  if (rest.empty() || rest.front() != '.') return Expr0(ExprType::Number, std::move(*integer));
  // The 1 counts the point itself, so «5.» is accepted and has a fraction length of 1.
  const std::size_t fractionLength = 1 + runOf(rest, 1, isDigit);
  std::string number = std::move(*integer);
  const std::string_view fraction = rest.substr(0, fractionLength);
  // The leading point guarantees a match. «2.500» gives last 1 and the number 2.5; «2.» and «2.00»
  // give last 0 and become 2.0.
  const std::size_t last = fraction.find_last_not_of('0');
  number += last == 0 ? std::string_view(".0") : fraction.substr(0, last + 1);
  in.Proceed(int32(fractionLength));

  // The exponent: "e-3", "E5", "*10^4", or "*10" alone for e1.
  rest = in.Read();
  std::size_t mark = 0;
  if (!rest.empty() && (rest.front() == 'e' || rest.front() == 'E')) {
    mark = 1;
  } else if (rest.starts_with("*10^")) {
    mark = 4;
  }
  std::size_t exponentLength = 0;
  if (mark > 0) {
    const std::size_t sign = mark < rest.size() && rest[mark] == '-' ? 1 : 0;
    const std::size_t digits = runOf(rest, mark + sign, isDigit);
    // A mark without digits consumes nothing here, so in «2.5eV» the «e» stays for the unit eV.
    if (digits > 0) exponentLength = mark + sign + digits;
  }
  if (exponentLength > 0) {
    number += 'e';
    // Only the sign and digits are copied: «2.5*10^-3» has mark 4 and exponentLength 6, which
    // gives 2.5e-3.
    number += rest.substr(mark, exponentLength - mark);
    in.Proceed(int32(exponentLength));
  } else if (rest.starts_with("*10") && (rest.size() == 3 || !isDigit(rest[3]))) {
    // The digit test keeps «2.5*100» a product by 100 instead of an exponent followed by a stray
    // 0.
    number += "e1";
    in.Proceed(3);
  } else if (rest.size() == 1 && (rest[0] == 'e' || rest[0] == 'E')) {
    // An exponent still being typed is not read as a unit.
    in.Proceed(1);
  } else if (rest.size() == 2 && (rest[0] == 'e' || rest[0] == 'E') && rest[1] == '-') {
    // This applies only at the end of the input: in «2.5e-x» the «e» is still read as a unit and
    // «-x» is left for the sum level.
    in.Proceed(2);
  }
  return Expr0(ExprType::Quantity, encodeQuantity(number, unitP(in)));
}

namespace {

struct sexagesimalGroup {
  const char* unit;
  std::array<const char*, 3> markers;  // whole units, minutes, seconds
};

// The groups are tried in this order, and each row's unit is passed to angle60qty with the fields
// read by its markers.
constexpr std::array<sexagesimalGroup, 2> kSexagesimalGroups{{
    {"AS", {"deg", "'", "''"}},
    {"sRA", {"hRA", "mRA", "sRA"}},
}};

}  // namespace

ExprP inputGrammar::angle60P(Input& in, const std::string& integer) {
  const Input start = in;
  for (const sexagesimalGroup& g : kSexagesimalGroups) {
    int field = -1;
    // Seconds are tried first because «'» is a prefix of «''»: the other way round, «15''» would
    // be read as 15 minutes.
    for (int m = 2; m >= 0; --m) {
      if (in.MatchString(g.markers[m])) {
        field = m;
        break;
      }
    }
    if (field < 0) continue;
    std::array<std::string, 3> fields{"0", "0", "0"};
    // The first marker decides which field the integer fills, and larger fields stay "0":
    // «12'30''» gives 0, 12, 30.
    fields[field] = integer;
    for (int next = field + 1; next < 3; ++next) {
      const Input before = in;
      std::optional<std::string> value = inputNumStrP(in);
      // A number without its marker is not part of the angle: «5deg30» gives 5, 0, 0 and leaves
      // the 30 to be read as the next factor.
      if (!value || !in.MatchString(g.markers[next])) {
        in = before;
        break;
      }
      fields[next] = std::move(*value);
    }
    // The fraction of a second, written after the last marker: «15''.5».
    std::string fraction = "0";
    const std::string_view rest = in.Read();
    const std::size_t digits = runOf(rest, 1, isDigit);
    if (!rest.empty() && rest.front() == '.' && digits > 0) {
      fraction = rest.substr(1, digits);
      in.Proceed(int32(1 + digits));
    } else {
      // A point without digits after it is consumed and the fraction stays "0".
      in.MatchString(".");
    }
    const angleQuantity q = angle60qty({fields[0], fields[1], fields[2], fraction}, g.unit);
    if (q.ok) return Expr0(ExprType::Quantity, encodeQuantity(q.number, q.parts));
    // Otherwise the next group, from where this one stopped.
  }
  in = start;
  return nullptr;
}

// --- Units -----------------------------------------------------------------------------

std::vector<unitPartQ> inputGrammar::unitP(Input& in) {
  // The list may stay empty, which gives a quantity without units. A failed part restores its
  // position, so in «2.5m*3» the «*3» is left for the product.
  std::vector<unitPartQ> parts;
  while (std::optional<unitPartQ> p = unitPartP(in)) parts.push_back(std::move(*p));
  return parts;
}

std::optional<unitPartQ> inputGrammar::unitPartP(Input& in) {
  const Input start = in;
  // The slash inverts this part alone: in «m/s*kg» only s gets a negative exponent.
  const bool inverse = in.MatchString("/");
  if (!inverse) in.MatchString("*");

  std::string name;
  const std::string_view rest = in.Read();
  if (const std::size_t n = runOf(rest, 0, isUnitLetter); n > 0) {
    name = rest.substr(0, n);
    in.Proceed(int32(n));
    if (in.MatchString("''")) name += "AS";
  } else {
    const bool percent = in.MatchString("%");
    if (in.MatchString("''")) {
      name = "AS";
    } else if (percent) {
      name = "percent";
    } else {
      in = start;
      return std::nullopt;
    }
  }

  // The exponent "^2", "-2", "2", read on a copy: a "-" before a decimal
  // point belongs to a negative decimal of the sum level («m-2.5»).
  Input exponentEnd = in;
  const std::string_view e = in.Read();
  const std::size_t caret = !e.empty() && e.front() == '^' ? 1 : 0;
  const std::size_t minus = caret < e.size() && e[caret] == '-' ? 1 : 0;
  const std::size_t digits = runOf(e, caret + minus, isDigit);
  if (digits > 0) {
    exponentEnd.Proceed(int32(caret + minus + digits));
    // In «m-2.5» the point refuses the -2, so m keeps exponent 1. In «m^-2.5» the caret settles it
    // and -2 is taken.
    const bool refused = caret == 0 && minus == 1 && exponentEnd.Read().starts_with(".");
    if (!refused) {
      in = exponentEnd;
      std::string numerator(e.substr(caret, minus + digits));
      // The slash flips the sign of the exponent: «/s^-2» gives 2 and «/s2» gives -2.
      if (inverse && minus) {
        numerator.erase(0, 1);
      } else if (inverse) {
        numerator.insert(0, 1, '-');
      }
      std::string denominator = "1";
      Input denominatorEnd = in;
      const std::string_view d = in.Read();
      const std::size_t denominatorDigits = runOf(d, 1, isDigit);
      // A slash belongs to the exponent only when digits follow: «m^1/2» gives 1 over 2, while in
      // «m2/s» it starts the next part.
      if (!d.empty() && d.front() == '/' && denominatorDigits > 0) {
        denominatorEnd.Proceed(int32(1 + denominatorDigits));
        // In «m2/2.5» the point shows that 2.5 is a divisor, so the slash is left for the quotient
        // level and the denominator stays 1.
        if (!denominatorEnd.Read().starts_with(".")) {
          denominator = d.substr(1, denominatorDigits);
          in = denominatorEnd;
        }
      }
      return unitPartQ{std::move(name), std::move(numerator), std::move(denominator)};
    }
  }
  return unitPartQ{std::move(name), inverse ? "-1" : "1", "1"};
}

}  // namespace ui
