/*
 * Maps the names of the fuzz targets to their entry points and sends each finding through one
 * replaceable handler. The default handler prints the finding and aborts; if an installed one
 * returns, Fail aborts itself, so code after a failed check does not run on.
 */
#include <array>
#include <cstdio>
#include <cstdlib>

#include "fuzz_target.h"

namespace fuzz {

namespace {

constexpr std::array<Target, 9> kTargets{{
    {"sexpr", SexprRoundTrip},
    {"session", SessionLines},
    {"engine", EngineForms},
    {"decimal", DecimalTexts},
    {"typed", TypedInput},
    {"document", DocumentFile},
    {"settings", SettingsFiles},
    {"exprtext", EditorText},
    {"sheet", SheetSession},
}};

void abortWith(const std::string& what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
  std::abort();
}

FailureHandler handler = abortWith;

}  // namespace

std::span<const Target> Targets() {
  return kTargets;
}

// The whole name must match, case included; an unknown name gives null.
const Target* FindTarget(std::string_view name) {
  for (const Target& t : kTargets) {
    if (name == t.Name) return &t;
  }
  return nullptr;
}

void SetFailureHandler(FailureHandler h) {
  handler = h;
}

void Fail(const std::string& what) {
  handler(what);
  std::abort();  // a handler that returns
}

}  // namespace fuzz
