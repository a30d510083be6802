// Seeds of the adoption fuzzer: units with every request kind and a cast,
// forced and not, with unit, value and tagged targets, in states the
// adoption test treats apart.
#include <cstdint>
#include <string>

#include "testsupport/fuzz_seeds.h"

namespace {

void Put(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// One unit's fields in the fuzzer's order.
std::string Unit(uint32_t type, uint32_t abilities, uint32_t state, uint32_t code, uint32_t target, uint32_t queued) {
  std::string out;
  for (uint32_t v : {type, abilities, 0u, 0u, 0u, state, 0u, 1u, 9u, code, target, 100u, 1u, queued, 0x00010203u, 0u})
    Put(out, v);
  return out;
}

}  // namespace

testsupport::FuzzSeeds FuzzerSeeds() {
  std::string kinds, states;
  for (uint32_t kind = 0; kind < 43; ++kind) kinds += Unit(kind % 2 ? 16 : 0, 0xFFFFFFFF, 1, kind, 928, kind % 11);
  for (uint32_t state : {69u, 91u, 96u, 110u, 111u})
    states += Unit(0, 0, state, 0x10000024, 0, 3) + Unit(16, 0x400, state, 0x2000002E, 464, 0);
  return {
      {"kinds.bin", kinds + "\x01"},  // odd size: the editor's rules
      {"kinds_game.bin", kinds},
      {"states.bin", states},
      {"tagged.bin", Unit(0, 0xFFFFFFFF, 2, 2, 0x80000004, 2) + Unit(0, 0xFFFFFFFF, 2, 22, 0xFFFFFFFF, 10)},
  };
}
