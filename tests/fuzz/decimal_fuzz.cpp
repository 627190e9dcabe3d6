// The decimal readers on any text: the exact text reader, and the JSON
// readers of reals and complex numbers (on the text as a JSON document and
// on the text as one JSON string). Whatever reads back writes a text that
// reads back to the same datum, bit for bit.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "df/complex.h"
#include "df/real.h"
#include "df/text.h"
#include "fuzz_target.h"
#include "util/panic.h"

namespace fuzz {

namespace {

bool same(const df::Real& a, const df::Real& b) {
  return a.V == b.V;
}
bool same(const df::Complex& a, const df::Complex& b) {
  return same(a.X, b.X) && same(a.Y, b.Y);
}

// Any JSON as text, invalid UTF-8 replaced.
std::string show(const nlohmann::json& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A value read from JSON writes JSON that reads back as itself.
template <class T>
void jsonRoundTrip(const nlohmann::json& in) {
  T x;
  if (x.UnmarshalJSONFrom(in)) return;
  nlohmann::json out;
  if (x.MarshalJSONTo(out)) {
    if (x.Good()) Fail("a finite value read from JSON does not write: " + show(in));
    return;
  }
  T y;
  if (y.UnmarshalJSONFrom(out) || !same(x, y)) {
    Fail("JSON " + show(in) + " writes " + show(out) + ", which reads back otherwise");
  }
}

}  // namespace

int DecimalTexts(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    if (const std::optional<df::Real> x = df::parseExact(text)) {
      const std::string standard = df::standardString(*x);
      const std::optional<df::Real> back = df::parseExact(standard);
      if (!back || !same(*x, *back)) Fail("\"" + text + "\" reads, but " + standard + " not back");
    }
    const nlohmann::json asString = text;
    jsonRoundTrip<df::Real>(asString);
    jsonRoundTrip<df::Complex>(asString);
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_discarded()) {
      jsonRoundTrip<df::Real>(document);
      jsonRoundTrip<df::Complex>(document);
    }
  } catch (const util::ProgrammingError& e) {
    Fail(std::string("programming error: ") + e.what());
  }
  return 0;
}

}  // namespace fuzz
