#include "content/builder/tribe_specials.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "content/builder/record_sources.h"

namespace content {

namespace {

constexpr int kSpecialTribes = 4;

// By tribe; the computer players' tribe tables name the same types.
constexpr int32_t kBuilderType[kSpecialTribes] = {0, 16, 32, 48};
constexpr int32_t kMainType[kSpecialTribes] = {96, 112, 128, 144};
constexpr int32_t kHall[kSpecialTribes] = {101, 117, 133, 149};
constexpr int32_t kDetector[kSpecialTribes] = {5, 22, 38, 51};
constexpr int32_t kTransport[kSpecialTribes] = {5, 24, 41, 52};
constexpr int32_t kGatheringUpgrade[kSpecialTribes] = {0, 11, 20, 31};

// The keys keep clear of the fighter's S, the shooter's L, the builder's W,
// the rally point's R and the halls' G command, on the same panels.
constexpr TribeSpecialType kSpecials[] = {
    {5, 0, SpecialKind::kScout, "Scout", 'O'},       {22, 1, SpecialKind::kScout, "Scout", 'O'},
    {24, 1, SpecialKind::kCarrier, "Carrier", 'C'},  {38, 2, SpecialKind::kScout, "Scout", 'O'},
    {41, 2, SpecialKind::kCarrier, "Carrier", 'C'},  {52, 3, SpecialKind::kCarrier, "Carrier", 'C'},
    {6, 0, SpecialKind::kAnswer, "Rammer", 'M'},
    {13, 0, SpecialKind::kPickedUp, "Rider", 'R'},   {28, 1, SpecialKind::kAnswer, "Clubman", 'B'},
    {29, 1, SpecialKind::kAnswer, "Shade", 'D'},
};

// The first tribe's answer of type 1 is the record without pictures that the
// unit archive keeps in member 1: the hall trains it, nothing draws it.
constexpr int32_t kUndrawnAnswer = 1;
constexpr int kUndrawnAnswerTribe = 0;

// Bit value 1 of the innate-ability word: the unit sees cloaked units.
constexpr uint32_t kInnateDetector = 0x1;

// Adds `type` to a list of the record (a packed count and 16 types, read and
// written by bytes) unless it is there already.
void AddToList(void* countField, void* listField, int32_t type) {
  uint32_t count;
  int32_t list[16];
  std::memcpy(&count, countField, sizeof count);
  std::memcpy(list, listField, sizeof list);
  for (uint32_t i = 0; i < count && i < 16; ++i)
    if (list[i] == type) return;
  if (count >= 16) throw std::runtime_error("records: no room for type " + std::to_string(type) + " in a list");
  list[count++] = type;
  std::memcpy(countField, &count, sizeof count);
  std::memcpy(listField, list, sizeof list);
}

}  // namespace

std::span<const TribeSpecialType> TribeSpecialTypes() { return kSpecials; }

UnitTypeRecord TribeSpecialRecord(const BuildPaths& paths, const TribeSpecialType& special) {
  const bool scoutFigure = special.kind == SpecialKind::kScout || special.kind == SpecialKind::kCarrier;
  UnitTypeRecord r = UnitSource(paths, scoutFigure ? "unit_005.txt" : "unit_003.txt");
  r.requiredTypes[0] = kHall[special.tribe];
  if (special.kind == SpecialKind::kCarrier) r.abilityFlags &= ~kInnateDetector;
  std::memset(r.name, 0, sizeof r.name);
  std::strncpy(r.name, special.name, sizeof r.name - 1);
  r.hotkey = special.hotkey;
  return r;
}

void TribeSpecialsOver(UnitTypeRecord& record, int32_t type, int tribe) {
  if (type == kHall[tribe]) {
    AddToList(&record.producibleCount, record.producibleTypes, kDetector[tribe]);
    AddToList(&record.producibleCount, record.producibleTypes, kTransport[tribe]);
    for (const TribeSpecialType& s : kSpecials)
      if (s.tribe == tribe && s.kind == SpecialKind::kAnswer)
        AddToList(&record.producibleCount, record.producibleTypes, s.type);
    if (tribe == kUndrawnAnswerTribe) AddToList(&record.producibleCount, record.producibleTypes, kUndrawnAnswer);
  }
  if (type == kMainType[tribe]) AddToList(&record.upgradeCount, record.upgradeTypes, kGatheringUpgrade[tribe]);
  if (type == kDetector[tribe]) record.abilityFlags |= kInnateDetector;
}

void TribeGatheringUpgradesOver(std::vector<UpgradeRecord>& upgrades) {
  for (int tribe = 0; tribe < kSpecialTribes; ++tribe) {
    UpgradeRecord& u = upgrades.at(static_cast<size_t>(kGatheringUpgrade[tribe]));
    u.unitCount = 1;
    u.unitTypes[0] = kBuilderType[tribe];
    u.buildingCount = 1;
    u.buildingTypes[0] = kMainType[tribe];
  }
}

}  // namespace content
