// The types the computer players' tables name, against the types the content
// set holds: each tribe's detector, transport and gathering upgrade can be
// had, and every type the committed counter table names is in the set and
// can be trained by the tribe that answers with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "scripting/ai/ai_production_tables.h"
#include "scripting/ai/ai_tribes.h"
#include "scripting/ai/counter_table/ai_counter_parse.h"
#include "content/tests/content_set_dir.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/text/text_tables.h"
#include "world/records/unit_bundle.h"
#include "world/upgrades/upgrade_table.h"

namespace {

using namespace content;

constexpr uint32_t kInnateDetector = 0x1;
constexpr int32_t kFirstBuilding = 96;

// Every type of the unit archive that has a record, by type.
class ComputerTypesTest : public ::testing::Test {
 protected:
  ComputerTypesTest() : folder_(ContentSetDir()) {}
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::is_regular_file(ContentSetDir() / kUnitArchive)) << "no content set in " << ContentSetDir();
    for (int32_t t = 0; t < UNIT_TYPE_COUNT; ++t) {
      std::unique_ptr<uint8_t[]> data = ArchiveLoadEntryAlloc(kUnitArchive, static_cast<uint32_t>(t), 0);
      if (!data) continue;
      const std::span<const uint8_t> bytes(data.get(), gArchiveReader.Entry().unpackedSize);
      UnitBundleLayout layout;
      if (!UnitBundleParse(bytes, false, layout, false) && layout.kind != UnitBundleKind::kEmpty)
        types_.emplace(t, layout.record);
    }
    ASSERT_FALSE(types_.empty());
  }
  void TearDown() override { ArchiveClose(); }

  bool Present(int32_t t) const { return types_.count(t) != 0; }
  // The types of the set that train type `t`, and that research upgrade `u`.
  std::set<int32_t> Producers(int32_t t) const {
    std::set<int32_t> out;
    for (const auto& [type, r] : types_)
      for (uint32_t i = 0; i < r.producibleCount && i < 16; ++i)
        if (r.producibleTypes[i] == t) out.insert(type);
    return out;
  }
  std::set<int32_t> Researchers(int32_t u) const {
    std::set<int32_t> out;
    for (const auto& [type, r] : types_)
      for (uint32_t i = 0; i < r.upgradeCount && i < 16; ++i)
        if (r.upgradeTypes[i] == u) out.insert(type);
    return out;
  }

  ScopedGameFolder folder_;
  std::map<int32_t, UnitTypeRecord> types_;
};

// The tribe's own buildings: its main, supply and third building.
std::set<int32_t> TribeBuildings(const AiTribe& t) { return {t.mainBuilding, t.supplyBuilding, t.thirdBuilding}; }

TEST_F(ComputerTypesTest, EachTribesDetectorTransportAndGatheringUpgradeCanBeHad) {
  ASSERT_TRUE(LoadTextTables(kTextArchive, 0));
  ASSERT_TRUE(LoadUpgradeTable());
  for (int tribe = 0; tribe < AI_TRIBES; ++tribe) {
    SCOPED_TRACE("tribe " + std::to_string(tribe));
    const AiTribe& t = gAiTribes[tribe];
    const std::set<int32_t> own = TribeBuildings(t);
    ASSERT_TRUE(Present(t.special));
    EXPECT_NE(types_.at(t.special).abilityFlags & kInnateDetector, 0u) << t.special;
    ASSERT_TRUE(Present(t.transport));
    EXPECT_GT(types_.at(t.transport).transportSlots, 0) << t.transport;
    for (int32_t type : {t.special, t.transport}) {
      const std::set<int32_t> producers = Producers(type);
      EXPECT_FALSE(producers.empty()) << type;
      for (int32_t p : producers) EXPECT_EQ(own.count(p), 1u) << type << " trained in " << p;
    }
    // The gathering upgrade: one of the tribe's buildings researches it, and
    // it needs only the tribe's buildings.
    const std::set<int32_t> researchers = Researchers(t.gatheringUpgrade);
    ASSERT_EQ(researchers.size(), 1u) << t.gatheringUpgrade;
    EXPECT_EQ(own.count(*researchers.begin()), 1u);
    const UpgradeRecord& u = gUpgradeTable[t.gatheringUpgrade];
    EXPECT_GT(u.maxLevel, 0);
    for (int32_t i = 0; i < u.buildingCount; ++i) EXPECT_EQ(own.count(u.buildingTypes[i]), 1u) << u.buildingTypes[i];
  }
  UpgradeTableReset();
  TextTablesReset();
}

TEST_F(ComputerTypesTest, EveryTypeTheCounterTableNamesIsInTheSetAndTheAnsweringTribeGetsIt) {
  std::vector<AiCounterRow> rows;
  std::string error;
  ASSERT_TRUE(AiReadCounterTable(testsupport::SourcePath("scripting/ai/counter_table/ai_counter_table.txt").string(), rows,
                                 error))
      << error;
  ASSERT_FALSE(rows.empty());
  for (const AiCounterRow& r : rows) {
    SCOPED_TRACE("tribe " + std::to_string(r.tribe) + ", enemy type " + std::to_string(r.enemyType));
    EXPECT_TRUE(Present(r.enemyType));
    const std::set<int32_t> own = TribeBuildings(gAiTribes[r.tribe]);
    for (int a = 0; a < AI_COUNTER_ANSWERS; ++a) {
      const int32_t type = r.answers[a][0];
      if (type < 0) continue;
      ASSERT_TRUE(Present(type)) << type;
      ASSERT_LT(type, kFirstBuilding) << type;
      // Trained in one of the tribe's buildings, or obtained by picking up an item.
      if (AiPickupRuleOf(type).baseType != 0) continue;
      bool trained = false;
      for (int32_t p : Producers(type)) trained = trained || own.count(p) != 0;
      EXPECT_TRUE(trained) << type;
    }
  }
}

}  // namespace
