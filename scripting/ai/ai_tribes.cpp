/*
 * Holds the fixed per-tribe data and looks it up by the tribe number in the player's slot. The
 * unit lists are spans over the constant arrays here, which last as long as the program.
 */
#include "scripting/ai/ai_tribes.h"

#include "world/state/player_setup_block.h"

namespace {

constexpr int32_t kBase0[] = {1, 3};
constexpr int32_t kMiddle0[] = {2, 4, 7, 6, 15};
constexpr int32_t kHigh0[] = {8, 9};
constexpr int32_t kBase1[] = {17, 19};
constexpr int32_t kMiddle1[] = {18, 20, 21, 23, 28, 29};
constexpr int32_t kHigh1[] = {25, 26, 27};
constexpr int32_t kBase2[] = {33, 34, 36};
constexpr int32_t kMiddle2[] = {35, 37, 40, 39, 42, 46};
constexpr int32_t kHigh2[] = {45, 43, 44};
constexpr int32_t kBase3[] = {49, 50, 54};
constexpr int32_t kMiddle3[] = {57, 55, 56, 62, 63};
constexpr int32_t kHigh3[] = {53, 58};

}  // namespace

// Rows are positional and must follow the field order of AiTribe: in the first, 96 is the main
// building, 8 the capacity upgrade and 35 the counter percent.
const AiTribe gAiTribes[AI_TRIBES] = {
    {96, 98, 101, 0, 0, 5, 5, 8, 6, 35, kBase0, kMiddle0, kHigh0},
    {112, 114, 117, 16, 11, 22, 24, -1, 25, 35, kBase1, kMiddle1, kHigh1},
    {128, 130, 133, 32, 20, 38, 41, -1, 42, 35, kBase2, kMiddle2, kHigh2},
    {144, 146, 149, 48, 31, 51, 52, -1, 53, 60, kBase3, kMiddle3, kHigh3},
};

const AiTribe* AiTribeOf(int player) {
  if (player < 0 || player >= PLAYER_SETUP_SLOTS) return nullptr;
  const int32_t tribe = gPlayerSlots.tribes[player];
  return tribe >= 0 && tribe < AI_TRIBES ? &gAiTribes[tribe] : nullptr;
}
