/*
 * Turns each input line into either a formula appended to sheet_ or a directive that changes the
 * session. A pass runs the evaluator over the sheet as a spawned task, while the calling thread
 * runs loop_ until completion is reported; the callbacks leave the newest response in last_.
 * answerOf then looks a line up in last_ by its element pointer. Settings are kept in document_,
 * declarations_ and timeLimit_, and take effect through newEvaluator, which must run before the
 * next pass. The trace hook and pass share evaluated_, which collects the evaluated line numbers.
 */
#include "sheet_session.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>

#include "ng/text/numeric_text.h"
#include "ng/text/sexpr.h"
#include "rx/observable.h"
#include "rx/spawn.h"
#include "ui/compile/constants.h"
#include "ui/document/data_compiler.h"
#include "ui/expr/expr_text.h"
#include "ui/input/expr_input.h"

namespace sheet_eval {

// A raw string, so the backslashes, quotes and tabs below are printed exactly as they stand here.
const char kUsage[] = R"(usage: sheet-eval [--help]

Reads a worksheet on standard input, one line at a time, and writes one
answer line per input line on standard output (traces go to standard error).
The sheet starts as a new document: hybrid mode, the imaginary unit i, only
the elementary charge among the constants, the default options and a time
limit of 10 s.

A line is a formula or a definition typed as in the input popup ("x = 2",
"y = x^2 + 1", "sqrt 8", "9.8 m/s/s"). It is appended to the sheet, the
sheet is evaluated, and the new line's answer is written, fields separated
by tabs:
  ok EXACT NUMERIC FLAGS   the exact result in the editor's text form, the
                           numeric value ("N/A" when it cannot be shown),
                           the flags def (a definition), echo (the exact
                           result repeats the input), trivial (the exact
                           result is a plain number); "-" for what is absent
  error FAMILY CODE TEXT   a compile, assignment or engine failure and the
                           plain text of its message
  unreadable N             the line is not a complete formula (N: the bytes
                           read); it is not added
An empty line and ";" answer an empty line.

Directives (each setting makes a new evaluator and evaluates the sheet again;
they answer "ok", or "unreadable" and the reason):
  \constants NAME...       the enabled constants, by stored name
                           (elementary_charge, speed_of_light, ...)
  \range NAME R            a variable's range: complex, real, integer, real+,
                           integer+, real-, integer-, zero or (Matrix real 2 3)
  \dimension NAME D        a variable's dimension: bases L M T I Th N J with
                           exponents, such as L T^-1
  \numeric on|off          numeric-only mode
  \imag i|j                the letter of the imaginary unit
  \timelimit S|off         the time limit in seconds (1 to 900), or none
  \option NAME V           an advanced option: PreferSineSquared,
                           ChainRuleOnFallbackDeps, NumericIntegralEnabled,
                           DiffIntoIntegral, CalculusOnUnknownPower,
                           CasualSubst, AlwaysMergePower, CancelArcTrig
                           (on|off), ExpandPolicy (never_exapnd, auto_expand,
                           always_expand), DenominatorPolicy (never_dispatch,
                           common_base_dispatch, common_base_gcd_dispatch)
  \edit K TEXT             replaces line K (from 1) and answers "evaluated"
                           and the lines the pass evaluated
  \delete K                deletes line K, answering the same way
  \show K                  the answer of line K

Example:
  $ printf 'x = 2\ny = x^2 + 1\ny/x\n\\edit 1 x = 3\n\\show 3\n' | sheet-eval
  ok	2	2	def echo trivial
  ok	5	5	def trivial
  ok	(/ 5 2)	2.5	-
  evaluated	1 2 3
  ok	(/ 10 3)	3.333333333333333333333333333333333	-
)";

namespace {

// Strips spaces and tabs from both ends and a carriage return from the end only, so lines with
// CRLF ends read like others. The result points into the argument's text and must not outlive it.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The first word and the rest.
std::pair<std::string_view, std::string_view> word(std::string_view s) {
  s = trim(s);
  const std::size_t end = s.find_first_of(" \t");
  // With "range  x real" the word is "range" and the rest "x real". A single word gives an empty
  // rest, which callers test to find a missing value.
  if (end == std::string_view::npos) return {s, {}};
  return {s.substr(0, end), trim(s.substr(end))};
}

// Takes the text only when the whole of it is a decimal int: "12" gives 12, while "", "12a", "+5"
// and values beyond int give none. A minus sign is accepted, so callers must check the range
// themselves.
std::optional<int> number(std::string_view s) {
  int n = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return n;
}

std::string unreadable(std::string_view why) {
  return "unreadable\t" + std::string(why);
}

struct typed {
  ui::ExprP expr;
  std::int32_t bytes = 0;
};

// The formula of a typed line, none when it is not complete.
std::optional<typed> read(std::string_view text, std::int32_t* bytes) {
  const ui::inputResult r = ui::inputExpr(text, ui::inputGenericRootP, nullptr, ui::inputOptions{});
  *bytes = r.n;
  // *bytes is set before this return, so the caller can report how far reading got even when there
  // is no formula.
  if (!r.ok || !r.expr) return std::nullopt;
  return typed{r.expr, r.n};
}

// Each call makes a new element, so an edited line gets a new pointer even if its formula is
// unchanged. Responses are looked up by this pointer, not by position.
ui::ElementP element(ui::ExprP e) {
  auto el = std::make_shared<ui::Element>();
  el->Expr = std::move(e);
  return el;
}

const char* family(ui::ErrorFamily f) {
  switch (f) {
    case ui::ErrorFamily::Compile:
      return "compile";
    case ui::ErrorFamily::Assignment:
      return "assignment";
    case ui::ErrorFamily::Engine:
      return "engine";
  }
  return "?";
}

// HasLHS with NumTrivial gives "def trivial". No flag at all gives "-", so the field is never
// empty.
std::string flags(const ui::ResponseFlags& f) {
  std::string out;
  const auto add = [&](bool on, const char* name) {
    if (!on) return;
    if (!out.empty()) out += ' ';
    out += name;
  };
  add(f.HasLHS, "def");
  add(f.SymEcho, "echo");
  add(f.NumTrivial, "trivial");
  return out.empty() ? "-" : out;
}

// Gives the address of the named field inside o, so that one lookup both recognises the name and
// lets the caller set it. Null means the name is no on/off option, and directive goes on to the
// policies.
bool* advancedFlag(ui::AdvOpt& o, std::string_view name) {
  if (name == "PreferSineSquared") return &o.PreferSineSquared;
  if (name == "ChainRuleOnFallbackDeps") return &o.ChainRuleOnFallbackDeps;
  if (name == "NumericIntegralEnabled") return &o.NumericIntegralEnabled;
  if (name == "DiffIntoIntegral") return &o.DiffIntoIntegral;
  if (name == "CalculusOnUnknownPower") return &o.CalculusOnUnknownPower;
  if (name == "CasualSubst") return &o.CasualSubst;
  if (name == "AlwaysMergePower") return &o.AlwaysMergePower;
  if (name == "CancelArcTrig") return &o.CancelArcTrig;
  return nullptr;
}

}  // namespace

// The limit is in milliseconds, 10000 being the 10 s of the help text. All three members must be
// set before newEvaluator runs, since it reads the document and shares the other two with the
// evaluator.
Session::Session()
    : document_(ui::BlankData()),
      timeLimit_(std::make_shared<std::atomic<std::int32_t>>(10000)),
      evaluated_(std::make_shared<std::vector<int>>()) {
  newEvaluator();
}

// Draining comes after the join, so that what the tasks have posted by then still runs while loop_
// and the other members exist; they are destroyed only after this body.
Session::~Session() {
  pass_ = nullptr;
  rx::JoinTasks();
  loop_.Drain();
}

void Session::newEvaluator() {
  auto cpCfg = std::make_shared<ui::CompilerConfig>(
      ui::LoadCompilerConfig(document_.Mode, document_.ImagUnit, document_.Constants));
  auto symCfg = std::make_shared<ng::SymbolConfig>(ui::Load(document_.VarOpt));
  // The typed declarations are applied after the document's own variable options and in the order
  // they were typed. directive has already tried each one, and a text that does not parse is
  // passed over.
  for (const std::string& d : declarations_) {
    if (const auto forms = ng::ParseSexprs(d); forms.Ok()) {
      for (const ng::Sexpr& f : *forms.Value) ng::ApplyDeclaration(f, *symCfg);
    }
  }
  auto opt = std::make_shared<ng::Options>(ui::Load(document_.AdvOpt));
  ui::evaluatorHooks hooks;
  // The hook holds its own share of the vector instead of the session, so the vector lives as long
  // as the evaluator keeps the hook.
  hooks.trace = [evaluated = evaluated_](std::string_view line) {
    // Written straight to standard error, past the stream buffers; a failed write loses the trace
    // but does not disturb the evaluation.
    const ssize_t ignored = ::write(2, line.data(), line.size());
    (void)ignored;
    // "[k] Eval": line k is evaluated.
    if (line.size() > 7 && line.front() == '[' && line.ends_with("] Eval\n")) {
      // "[12] Eval\n" has 10 characters, so 2 are taken from position 1: "12". The size test above
      // keeps size - 8 from wrapping below zero.
      if (const auto k = number(line.substr(1, line.size() - 8))) evaluated->push_back(*k);
    }
  };
  pass_ =
      ui::evalQ(std::move(cpCfg), std::move(symCfg), std::move(opt), timeLimit_, std::move(hooks));
  // The old evaluator's answers no longer count; until the next pass, answerOf gives "-".
  last_ = nullptr;
}

std::vector<int> Session::pass() {
  // Emptied in place and not replaced, because the trace hook holds this same vector.
  evaluated_->clear();
  bool done = false;
  // The task gets its own copies of the function and the list, so it does not read the session's
  // members from another thread.
  const ui::passFunction run = pass_;
  const std::vector<ui::ElementP> list = sheet_;
  const auto producer = rx::Spawn<ui::ResponseP>(
      [run, list](const rx::SpawnPublisher<ui::ResponseP>& sp) { run(list, sp); });
  // Each response overwrites last_, so the last one received stays. done may be captured by
  // reference because RunUntil below does not return before it is set; it must be set by a task of
  // loop_, or the wait would not end.
  rx::Subscribe(producer, loop_.get(),
                rx::Callback2<ui::ResponseP>([this](const ui::ResponseP& r) { last_ = r; },
                                             [&done] { done = true; }));
  loop_.RunUntil([&done] { return done; });
  return *evaluated_;
}

std::string Session::answerOf(std::size_t line) const {
  // line counts from 0 here. Without a response since the evaluator was made, or for a position
  // past the sheet, there is nothing to look up.
  if (!last_ || line >= sheet_.size()) return "-";
  const ui::ElementResponseP* found = last_->Lookup(sheet_[line]);
  if (!found) return "-";
  const ui::ElementResponse& a = **found;
  switch (a.Status) {
    case ui::ResponseStatus::Loading:
      return "loading";
    case ui::ResponseStatus::Cancelled:
      return "cancelled";
    case ui::ResponseStatus::Error:
      return std::string("error\t") + family(a.Error->Family) + " " +
             std::to_string(a.Error->Code) + "\t" + a.Error->Text();
    case ui::ResponseStatus::Result:
      break;
  }
  std::string numeric = "-";
  // ExprN present but null means the value cannot be shown, and it wins over Data. Otherwise Data
  // supplies the text, and without Data the field stays "-".
  if (a.ExprN && !*a.ExprN) {
    numeric = "N/A";
  } else if (a.Data) {
    numeric = ng::NumericText(*a.Data);
  }
  // A result has four tab-separated fields whatever is absent: the quotient 5/2 gives "ok", "(/ 5
  // 2)", "2.5" and "-".
  return "ok\t" + (a.Expr ? ui::exprS(a.Expr) : std::string("-")) + "\t" + numeric + "\t" +
         flags(a.Flags);
}

std::string Session::Answer(std::string_view line) {
  const std::string_view text = trim(line);
  if (text.empty() || text == ";") return "";
  if (text.front() == '\\') return directive(text.substr(1));
  std::int32_t bytes = 0;
  // The untrimmed line is read, so the byte count in the answer refers to the line as typed,
  // leading blanks included.
  const std::optional<typed> formula = read(line, &bytes);
  if (!formula) return "unreadable\t" + std::to_string(bytes);
  // The line stays in the sheet even if its evaluation fails. Only formulas are added, so the K of
  // \edit, \delete and \show does not count directives, empty lines or unreadable ones.
  sheet_.push_back(element(formula->expr));
  pass();
  return answerOf(sheet_.size() - 1);
}

// The pass fills last_ again, so that \show works at once under the new setting. The answer is
// "ok" even when lines of the sheet now fail.
std::string Session::settingChanged() {
  newEvaluator();
  pass();
  return "ok";
}

std::string Session::directive(std::string_view line) {
  const auto [name, rest] = word(line);
  if (name == "constants") {
    // The names are gathered here and stored only once all are known, so an unknown one leaves the
    // document as it was. No names at all disables every constant.
    std::vector<ui::Constant> constants;
    for (std::string_view r = rest; !r.empty();) {
      const auto [c, more] = word(r);
      const auto names = ui::StoredConstantNames();
      if (std::none_of(names.begin(), names.end(), [c = c](const auto& s) { return s.name == c; }))
        return unreadable("unknown constant " + std::string(c));
      constants.push_back(ui::Constant{std::string(c)});
      r = more;
    }
    document_.Constants = std::move(constants);
    return settingChanged();
  }
  if (name == "range" || name == "dimension") {
    const auto [variable, value] = word(rest);
    if (variable.empty() || value.empty()) return unreadable("expect a name and a value");
    // Only the variable is split off, so a value may hold blanks: "\range A (Matrix real 2 3)"
    // becomes "(Range A (Matrix real 2 3))".
    const std::string d = std::string(name == "range" ? "(Range " : "(Dimension ") +
                          std::string(variable) + " " + std::string(value) + ")";
    // Tried on a throwaway configuration first, because a stored declaration is applied again by
    // each later newEvaluator.
    ng::SymbolConfig probe;
    if (const auto error = ng::ReadDeclarations(d, probe)) return unreadable(error->Text());
    declarations_.push_back(d);
    return settingChanged();
  }
  if (name == "numeric") {
    if (rest != "on" && rest != "off") return unreadable("expect on or off");
    document_.Mode = ui::Mode{rest == "on" ? "numeric" : "hybrid"};
    return settingChanged();
  }
  if (name == "imag") {
    if (rest != "i" && rest != "j") return unreadable("expect i or j");
    document_.ImagUnit = ui::ImagUnit{rest == "i" ? "small_i" : "small_j"};
    return settingChanged();
  }
  if (name == "timelimit") {
    if (rest == "off") {
      timeLimit_->store(-1);
    } else {
      const std::optional<int> s = number(rest);
      if (!s) return unreadable("expect seconds or off");
      // Clamped before the multiplication, so the product cannot overflow: 0 becomes 1000 ms and
      // 5000 becomes 900000 ms. "off" is stored as -1.
      timeLimit_->store(std::clamp(*s, 1, 900) * 1000);
    }
    return settingChanged();
  }
  if (name == "option") {
    const auto [option, value] = word(rest);
    // The pointer leads into document_ itself, so the value is checked before anything is written
    // through it.
    if (bool* flag = advancedFlag(document_.AdvOpt, option)) {
      if (value != "on" && value != "off") return unreadable("expect on or off");
      *flag = value == "on";
    } else if (option == "ExpandPolicy") {
      // The spelling never_exapnd is the one accepted, as in the help text; the name is handed on
      // unchanged.
      if (value != "never_exapnd" && value != "auto_expand" && value != "always_expand")
        return unreadable("unknown expand policy");
      document_.AdvOpt.ExpandPolicy = ui::ExpandPolicy{std::string(value)};
    } else if (option == "DenominatorPolicy") {
      if (value != "never_dispatch" && value != "common_base_dispatch" &&
          value != "common_base_gcd_dispatch")
        return unreadable("unknown denominator policy");
      document_.AdvOpt.DenominatorPolicy = ui::DenominatorPolicy{std::string(value)};
    } else {
      return unreadable("unknown option " + std::string(option));
    }
    return settingChanged();
  }
  if (name == "edit" || name == "delete" || name == "show") {
    const auto [k, text] = word(rest);
    const std::optional<int> index = number(k);
    // With three lines, 1 to 3 pass, while 0, 4 and "x" are refused. The test against 1 comes
    // before the cast, so a negative number cannot turn into a huge position.
    if (!index || *index < 1 || static_cast<std::size_t>(*index) > sheet_.size())
      return unreadable("no line " + std::string(k));
    const std::size_t at = static_cast<std::size_t>(*index) - 1;
    // Answers from the last response without running a pass.
    if (name == "show") return answerOf(at);
    if (name == "edit") {
      std::int32_t bytes = 0;
      const std::optional<typed> formula = read(text, &bytes);
      if (!formula) return "unreadable\t" + std::to_string(bytes);
      sheet_[at] = element(formula->expr);
    } else {
      sheet_.erase(sheet_.begin() + static_cast<std::ptrdiff_t>(at));
    }
    std::string out = "evaluated\t";
    // The numbers come in the order the trace reported them; a pass that evaluated nothing is
    // answered with "-".
    const std::vector<int> lines = pass();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) out += ' ';
      out += std::to_string(lines[i]);
    }
    return lines.empty() ? out + "-" : out;
  }
  return unreadable("unknown directive " + std::string(name));
}

}  // namespace sheet_eval
