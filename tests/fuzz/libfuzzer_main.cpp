// The libFuzzer entry of one target, chosen when the executable is built.

#include <cstddef>
#include <cstdint>

#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::Target* const target = fuzz::FindTarget(ZENTRIVO_FUZZ_TARGET);
  if (target == nullptr) fuzz::Fail("no fuzz target named " ZENTRIVO_FUZZ_TARGET);
  return target->Run(data, size);
}
