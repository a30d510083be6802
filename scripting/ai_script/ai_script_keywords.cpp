/*
 * Holds the script language's vocabulary and turns a keyword's text into its command number. The
 * table of spellings and argument kinds is the source of everything else here: at compile time
 * each spelling is packed into a fixed-size key, and the keys are hashed into an index with one
 * slot per hash. A compile-time check then proves that no keyword has displaced another, so no
 * probing is needed. The line reader in ai_script.cpp uses the same index and takes both the
 * command number and the argument kind from the entry it gets.
 */
#include "scripting/ai_script/ai_script_keywords.h"

#include <cstring>

// A row's position is the command number written into the records, so inserting or moving a row
// renumbers the commands after it. The second value selects the arguments ReadLine demands: 0 to 3
// mean that many numbers, 4 to 6 a label followed by 0 to 2 numbers, and 7 eight numbers.
// GO_IF_OVER_MY_UNIT, with 6, thus needs a label and two numbers, while SET_COUNTER_UNIT, with 7,
// fills the whole args array.
constexpr AiScriptCommand gAiScriptCommands[AI_KEYWORD_COUNT] = {
    {"AICMD_NULL", static_cast<AiArgKind>(0)},
    {"PRIORITY_GATHER", static_cast<AiArgKind>(2)},
    {"SET_NO_BUILDER_COUNTER", static_cast<AiArgKind>(1)},
    {"ADD_NO_BUILDER_COUNTER", static_cast<AiArgKind>(2)},
    {"SUB_NO_BUILDER_COUNTER", static_cast<AiArgKind>(2)},
    {"SET_NO_BUILDER_BERY", static_cast<AiArgKind>(1)},
    {"ADD_NO_BUILDER_BERY", static_cast<AiArgKind>(2)},
    {"SUB_NO_BUILDER_BERY", static_cast<AiArgKind>(2)},
    {"SET_NEW_BASE_BERY", static_cast<AiArgKind>(1)},
    {"ADD_NEW_BASE_BERY", static_cast<AiArgKind>(2)},
    {"SUB_NEW_BASE_BERY", static_cast<AiArgKind>(2)},
    {"PRIORITY_UNITMAKE", static_cast<AiArgKind>(2)},
    {"SET_NO_SUPPLY", static_cast<AiArgKind>(1)},
    {"ADD_NO_SUPPLY", static_cast<AiArgKind>(2)},
    {"SUB_NO_SUPPLY", static_cast<AiArgKind>(2)},
    {"SET_NO_SUPPLY_BY_UNIT", static_cast<AiArgKind>(1)},
    {"ADD_NO_SUPPLY_BY_UNIT", static_cast<AiArgKind>(2)},
    {"SUB_NO_SUPPLY_BY_UNIT", static_cast<AiArgKind>(2)},
    {"SET_NO_BASE_UNIT", static_cast<AiArgKind>(1)},
    {"ADD_NO_BASE_UNIT", static_cast<AiArgKind>(2)},
    {"SUB_NO_BASE_UNIT", static_cast<AiArgKind>(2)},
    {"SET_NO_MIDDLE_UNIT", static_cast<AiArgKind>(1)},
    {"ADD_NO_MIDDLE_UNIT", static_cast<AiArgKind>(2)},
    {"SUB_NO_MIDDLE_UNIT", static_cast<AiArgKind>(2)},
    {"SET_NO_HIGH_UNIT", static_cast<AiArgKind>(1)},
    {"ADD_NO_HIGH_UNIT", static_cast<AiArgKind>(2)},
    {"SUB_NO_HIGH_UNIT", static_cast<AiArgKind>(2)},
    {"SET_UNIT_MAKE", static_cast<AiArgKind>(2)},
    {"ADD_UNIT_MAKE", static_cast<AiArgKind>(3)},
    {"SUB_UNIT_MAKE", static_cast<AiArgKind>(3)},
    {"SET_UNIT_BY_ENEMY", static_cast<AiArgKind>(1)},
    {"ADD_UNIT_BY_ENEMY", static_cast<AiArgKind>(2)},
    {"SUB_UNIT_BY_ENEMY", static_cast<AiArgKind>(2)},
    {"SET_COUNTER_UNIT", static_cast<AiArgKind>(7)},
    {"SET_ATTACK_INTERVAL", static_cast<AiArgKind>(1)},
    {"ADD_ATTACK_INTERVAL", static_cast<AiArgKind>(2)},
    {"SUB_ATTACK_INTERVAL", static_cast<AiArgKind>(2)},
    {"SET_ATTACK_COUNTER", static_cast<AiArgKind>(1)},
    {"ADD_ATTACK_COUNTER", static_cast<AiArgKind>(2)},
    {"SUB_ATTACK_COUNTER", static_cast<AiArgKind>(2)},
    {"SET_ATTACK_WINABLE", static_cast<AiArgKind>(1)},
    {"ADD_ATTACK_WINABLE", static_cast<AiArgKind>(2)},
    {"SUB_ATTACK_WINABLE", static_cast<AiArgKind>(2)},
    {"SET_ATTACK_BY_ENEMY", static_cast<AiArgKind>(1)},
    {"ADD_ATTACK_BY_ENEMY", static_cast<AiArgKind>(2)},
    {"SUB_ATTACK_BY_ENEMY", static_cast<AiArgKind>(2)},
    {"SET_ATTACK_BACK", static_cast<AiArgKind>(1)},
    {"ADD_ATTACK_BACK", static_cast<AiArgKind>(2)},
    {"SUB_ATTACK_BACK", static_cast<AiArgKind>(2)},
    {"SET_ATTACK_UNIT", static_cast<AiArgKind>(1)},
    {"ADD_ATTACK_UNIT", static_cast<AiArgKind>(2)},
    {"SUB_ATTACK_UNIT", static_cast<AiArgKind>(2)},
    {"SET_ATTACK_UNIT_PS", static_cast<AiArgKind>(1)},
    {"ADD_ATTACK_UNIT_PS", static_cast<AiArgKind>(2)},
    {"SUB_ATTACK_UNIT_PS", static_cast<AiArgKind>(2)},
    {"SET_ATTACK_MOVE", static_cast<AiArgKind>(1)},
    {"ADD_ATTACK_MOVE", static_cast<AiArgKind>(2)},
    {"SUB_ATTACK_MOVE", static_cast<AiArgKind>(2)},
    {"SET_DEFENSE_POS", static_cast<AiArgKind>(1)},
    {"ADD_DEFENSE_POS", static_cast<AiArgKind>(2)},
    {"SUB_DEFENSE_POS", static_cast<AiArgKind>(2)},
    {"SET_DEFENSE_TOWER", static_cast<AiArgKind>(1)},
    {"ADD_DEFENSE_TOWER", static_cast<AiArgKind>(2)},
    {"SUB_DEFENSE_TOWER", static_cast<AiArgKind>(2)},
    {"PRIORITY_UPGRADE", static_cast<AiArgKind>(2)},
    {"SET_UPGRADE", static_cast<AiArgKind>(1)},
    {"ADD_UPGRADE", static_cast<AiArgKind>(2)},
    {"SUB_UPGRADE", static_cast<AiArgKind>(2)},
    {"SET_UPGRADE_BERY", static_cast<AiArgKind>(1)},
    {"SET_UPGRADE_EXP", static_cast<AiArgKind>(1)},
    {"SET_UPGRADE_DETECT", static_cast<AiArgKind>(1)},
    {"SET_HUNT", static_cast<AiArgKind>(1)},
    {"ADD_HUNT", static_cast<AiArgKind>(2)},
    {"SUB_HUNT", static_cast<AiArgKind>(2)},
    {"GO", static_cast<AiArgKind>(4)},
    {"GO_RANDOM", static_cast<AiArgKind>(6)},
    {"GO_IF_ISLAND", static_cast<AiArgKind>(4)},
    {"GO_IF_NO_ISLAND", static_cast<AiArgKind>(4)},
    {"SET_RUNCNT", static_cast<AiArgKind>(1)},
    {"SET_ATTCNT", static_cast<AiArgKind>(1)},
    {"GO_IF_OVER_RUNCNT", static_cast<AiArgKind>(5)},
    {"GO_IF_UNDER_RUNCNT", static_cast<AiArgKind>(5)},
    {"GO_IF_OVER_ATTCNT", static_cast<AiArgKind>(5)},
    {"GO_IF_UNDER_ATTCNT", static_cast<AiArgKind>(5)},
    {"GO_IF_OVER_RELCNT", static_cast<AiArgKind>(5)},
    {"GO_IF_UNDER_RELCNT", static_cast<AiArgKind>(5)},
    {"GO_IF_OVER_MY_UNIT", static_cast<AiArgKind>(6)},
    {"GO_IF_UNDER_MY_UNIT", static_cast<AiArgKind>(6)},
    {"GO_IF_OVER_MY_ATTACK_UNIT", static_cast<AiArgKind>(5)},
    {"GO_IF_UNDER_MY_ATTACK_UNIT", static_cast<AiArgKind>(5)},
    {"GO_IF_OVER_ENEMY_UNIT", static_cast<AiArgKind>(6)},
    {"GO_IF_UNDER_ENEMY_UNIT", static_cast<AiArgKind>(6)},
    {"GO_IF_OVER_ENEMY_ATTACK_UNIT", static_cast<AiArgKind>(5)},
    {"GO_IF_UNDER_ENEMY_ATTACK_UNIT", static_cast<AiArgKind>(5)},
    {"GO_IF_MY_TRIBE", static_cast<AiArgKind>(5)},
    {"GO_IF_ENEMY_TRIBE", static_cast<AiArgKind>(5)},
    {"LOAD_SCENARIO", static_cast<AiArgKind>(1)},
    {"UNUSED_SCRIPT", static_cast<AiArgKind>(0)},
    {"UNUSE_SCRIPT", static_cast<AiArgKind>(0)},
    {"ON_EXCEPT_TRIGGER_TEAM", static_cast<AiArgKind>(0)},
    {"OFF_EXCEPT_TRIGGER_TEAM", static_cast<AiArgKind>(0)},
    {"END", static_cast<AiArgKind>(0)},
};

namespace {

// The key of a keyword, as AiNameKeyAt builds it from text.
constexpr AiNameKey KeywordKey(std::string_view keyword) {
  // The words must start at zero: characters are ORed in, and the bytes past the end of a name
  // have to be equal in equal keys.
  AiNameKey key{};
  // The first character goes into the lowest byte: "GO" gives 0x4F47 in words[0]. Character 28,
  // the last of GO_IF_UNDER_ENEMY_ATTACK_UNIT, lands in words[3], shifted by 32. Widening before
  // the shift keeps the high characters of a word.
  for (size_t i = 0; i < keyword.size(); ++i)
    key.words[i / 8] |= uint64_t{static_cast<uint8_t>(keyword[i])} << (8 * (i % 8));
  key.length = keyword.size();
  return key;
}

constexpr AiKeywordIndex BuildIndex() {
  AiKeywordIndex index{};
  // Entry 0 stands for "no such keyword". Slots no keyword claims stay 0 from the initialisation
  // and so lead here, and ReadLine takes this entry directly for tokens too long to be a key.
  index.entry[0].command = -1;
  for (int32_t i = 0; i < AI_KEYWORD_COUNT; ++i) {
    const AiNameKey key = KeywordKey(gAiScriptCommands[i].keyword);
    // Entries are shifted by one to leave entry 0 free: the keyword of command 0 sits in entry 1.
    index.entry[i + 1] = AiKeywordEntry{key, i, gAiScriptCommands[i].kind};
    // The hash sees only the first 16 characters and the length. GO_IF_OVER_ENEMY_UNIT and
    // GO_IF_OVER_ENEMY_ATTACK_UNIT agree in those characters and differ here only by their
    // lengths, 21 and 28. A later keyword with the same hash silently replaces the earlier one.
    index.slot[AiKeywordHash(key.words[0], key.words[1], key.length)] = static_cast<uint8_t>(i + 1);
  }
  return index;
}

// Whether every keyword is found at its own slot: none was overwritten by
// another of the same hash.
constexpr bool IndexIsPerfect(const AiKeywordIndex& index) {
  for (int32_t i = 0; i < AI_KEYWORD_COUNT; ++i) {
    const AiNameKey& key = index.entry[i + 1].key;
    // If commands 3 and 9 shared a slot, it would hold 10 and the test for command 3, expecting 4,
    // would fail. The length test comes first because lookups turn away longer names before
    // consulting the index.
    if (key.length > AI_NAME_KEY_MOST || index.slot[AiKeywordHash(key.words[0], key.words[1], key.length)] != i + 1)
      return false;
  }
  return true;
}

}  // namespace

constexpr AiKeywordIndex gAiKeywordIndex = BuildIndex();
// Two keywords with the same length and the same first 16 characters collide whatever the factors
// are; one of them then needs another spelling.
static_assert(IndexIsPerfect(gAiKeywordIndex), "two keywords share a hash slot: choose other hash factors");

int32_t AiFindKeyword(std::string_view keyword) {
  // An over-long name gives -1, the same command that entry 0 carries, so callers test for one
  // value.
  return keyword.size() > AI_NAME_KEY_MOST ? -1 : AiFindKeywordKey(AiNameKeyOf(keyword, false));
}
