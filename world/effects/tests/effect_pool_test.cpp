/*
 * Checks the fixed pool of effect records: its two linked lists, walks that survive changes made
 * during the walk, and saving and loading. Effects are named by byte offset into the pool, in
 * multiples of 168, and 0 means none, so record 0 is never handed out. Allocation moves the free
 * head to the front of the active list and release moves it back, so both lists work last in,
 * first out. The list heads live in the map header block, not in the pool bytes, which is why
 * loading takes them as separate arguments.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "world/effects/effect_pool.h"
#include "world/effects/effect_pool_file.h"
#include "world/state/map_header_block.h"
#include "world/testing/empty_world.h"

namespace {

constexpr uint32_t kMagicKind = FIRST_MAGIC_EFFECT_KIND + 10;

class EffectPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EmptyWorld(64, 64);
    EffectPoolFresh();
  }

  static uint32_t Alloc(uint32_t kind) {
    uint32_t e = 0;
    EXPECT_TRUE(EffectAlloc(e));
    EffectAt(e).kind = kind;
    EffectAt(e).state = 0;
    return e;
  }
  // Follows the next links from the newest effect to the oldest, so comparing the result checks
  // order as well as membership.
  static std::vector<uint32_t> Active() {
    std::vector<uint32_t> out;
    for (uint32_t e = EffectActiveHead(); e != 0; e = EffectAt(e).next) out.push_back(e);
    return out;
  }
};

TEST_F(EffectPoolTest, FreshPoolChainsRecordsOneTo511) {
  // 512 records of 168 bytes make 86016. The saved form is the raw pool, so a change in record
  // size would break the file layout.
  EXPECT_EQ(sizeof gEffectPool, 86016u);
  EXPECT_EQ(EffectFreeHead(), 168u);
  EXPECT_EQ(EffectActiveHead(), 0u);
  EXPECT_EQ(gEffectPool[1].prev, 0u);
  EXPECT_EQ(gEffectPool[1].next, 336u);
  // The last record sits at 511 x 168 = 85848 and links back to 85680.
  EXPECT_EQ(gEffectPool[511].prev, 510u * 168);
  EXPECT_EQ(gEffectPool[511].next, 0u);
  EXPECT_EQ(gEffectPool[0].next, 0u);
  const std::string bytes = EffectPoolWrite();
  EXPECT_TRUE(EffectPoolValidate({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, 0, 168));
}

TEST_F(EffectPoolTest, AllocationsFailAfter511AndAReleaseIsNextOut) {
  std::vector<uint32_t> got;
  for (int i = 0; i < 511; ++i) got.push_back(Alloc(0));
  EXPECT_EQ(got.front(), 168u);
  EXPECT_EQ(got.back(), 511u * 168);
  // The odd start value shows that a failed allocation leaves the caller's variable untouched.
  uint32_t e = 12345;
  EXPECT_FALSE(EffectAlloc(e));
  EXPECT_EQ(e, 12345u);
  EXPECT_EQ(EffectFreeHead(), 0u);
  EXPECT_EQ(EffectActiveHead(), got.back());  // newest first

  // The list runs from newest to oldest, so the neighbours of got[200] are got[201] before it and
  // got[199] after it. Returning the next one lets a caller go on after a release.
  EXPECT_EQ(EffectFree(got[200]), got[199]);  // its former next: the older neighbour
  EXPECT_EQ(EffectFreeHead(), got[200]);
  EXPECT_EQ(EffectAt(got[201]).next, got[199]);
  EXPECT_EQ(EffectAt(got[199]).prev, got[201]);
  ASSERT_TRUE(EffectAlloc(e));
  EXPECT_EQ(e, got[200]);
  EXPECT_EQ(EffectActiveHead(), got[200]);
}

TEST_F(EffectPoolTest, ReleasingTheHeadOrTheOnlyEffectFixesTheHead) {
  const uint32_t a = Alloc(0);
  EffectFree(a);
  EXPECT_EQ(EffectActiveHead(), 0u);
  // b takes the record a has just given back, and c becomes the head in front of it.
  const uint32_t b = Alloc(0), c = Alloc(0);
  EffectFree(c);
  EXPECT_EQ(EffectActiveHead(), b);
  // The new head must not keep a back link to the released record, since a list's first record has
  // prev 0.
  EXPECT_EQ(EffectAt(b).prev, 0u);
  EXPECT_EQ(b, a);  // last in, first out
  EXPECT_EQ(EffectFreeHead(), c);
  EXPECT_EQ(EffectAt(c).prev, 0u);
}

TEST_F(EffectPoolTest, WalkSkipsNewEffectsAndReleasedSuccessors) {
  // Active list, newest first: d c b a. Visiting d releases c (its
  // successor) and makes a new effect; visiting b releases itself.
  const uint32_t a = Alloc(kMagicKind), b = Alloc(kMagicKind), c = Alloc(kMagicKind), d = Alloc(kMagicKind);
  std::vector<uint32_t> visited;
  uint32_t made = 0;
  // Releasing c puts its record at the free head, so the allocation right after gets that same
  // record back at the front of the active list. A walk that still held c as its successor would
  // land on the new effect and start over from the head.
  const auto step = [&](uint32_t e) {
    visited.push_back(e);
    if (e == d) {
      EffectFree(c);
      ASSERT_TRUE(EffectAlloc(made));
    }
    if (e == b) EffectFree(e);
  };
  ForEachActiveEffect(step);
  EXPECT_EQ(visited, (std::vector<uint32_t>{d, b, a}));
  EXPECT_EQ(Active(), (std::vector<uint32_t>{made, d, a}));
  visited.clear();
  ForEachActiveEffect(step);  // the new one is visited from the next walk on
  EXPECT_EQ(visited, (std::vector<uint32_t>{made, d, a}));
}

TEST_F(EffectPoolTest, NestedWalkReleasingTheOuterSuccessor) {
  const uint32_t a = Alloc(kMagicKind), b = Alloc(kMagicKind), c = Alloc(kMagicKind);
  std::vector<uint32_t> visited;
  // The outer walk is at c with b as its successor when the inner walk releases both b and a, so
  // it has to end there instead of stepping into a free record.
  ForEachActiveEffect([&](uint32_t e) {
    visited.push_back(e);
    if (e != c) return;
    // A dispel: walks the list itself and releases every other effect.
    ForEachActiveEffect([&](uint32_t other) {
      if (other != c) EffectFree(other);
    });
  });
  EXPECT_EQ(visited, (std::vector<uint32_t>{c}));
  EXPECT_EQ(Active(), (std::vector<uint32_t>{c}));
  EXPECT_EQ(EffectFreeHead(), a);  // released newest first: b, then a
  EXPECT_EQ(EffectAt(a).next, b);
}

TEST_F(EffectPoolTest, SaveAndLoadKeepBothLists) {
  std::vector<uint32_t> got;
  for (int i = 0; i < 6; ++i) got.push_back(Alloc(i));
  // got[4] is released last, so it is the free head that the first allocation after loading must
  // return.
  EffectFree(got[2]);
  EffectFree(got[4]);
  const uint32_t active = EffectActiveHead(), free = EffectFreeHead();
  const std::string saved = EffectPoolWrite();
  ASSERT_EQ(saved.size(), EFFECT_POOL_BYTES);
  const std::vector<uint32_t> before = Active();

  // Wiping the pool first makes sure that the lists seen afterwards come from the saved bytes.
  EffectPoolFresh();
  ASSERT_TRUE(EffectPoolRead({reinterpret_cast<const uint8_t*>(saved.data()), saved.size()}, active, free));
  EXPECT_EQ(Active(), before);
  EXPECT_EQ(gMapHeaderBlock.effectActive, active);
  EXPECT_EQ(gMapHeaderBlock.effectFree, free);
  uint32_t e = 0;
  ASSERT_TRUE(EffectAlloc(e));
  EXPECT_EQ(e, got[4]);  // the stored free head
  // The allocation has already changed links in the pool, so the comparison stays within the first
  // 100 bytes, which belong to the unused record 0.
  EXPECT_EQ(EffectPoolWrite().substr(0, 100), saved.substr(0, 100));
}

// Each spoiled pool is refused and leaves the pool in memory as it was.
TEST_F(EffectPoolTest, LoadRefusesBrokenPools) {
  std::vector<uint32_t> got;
  for (int i = 0; i < 4; ++i) got.push_back(Alloc(FIRST_MAGIC_EFFECT_KIND));
  const uint32_t active = EffectActiveHead(), free = EffectFreeHead();
  const std::string good = EffectPoolWrite();
  struct Case {
    const char* what;
    // Offset 0 means no bytes are changed and the case spoils the list heads alone.
    uint32_t at;  // byte offset in the pool
    uint32_t value;
    uint32_t active, free;
  };
  const uint32_t h = active;  // the newest record
  // Within a record, 0xA0 is the back link and 0xA4 the next link. The cycle case points the
  // oldest record at the newest. Starting the free list one record late leaves its first record on
  // neither list. Unit handles are multiples of 464 below 2048 x 464, so 465 and the end of the
  // unit pool are both refused.
  const Case cases[] = {
      {"head not a record", 0, 0, 100, free},
      {"head record 0", 0, 0, 0 + 512 * 168, free},
      {"link past the pool", h + 0xA4, 512 * 168, active, free},
      {"link not k x 168", h + 0xA4, 170, active, free},
      {"cycle", got[0] + 0xA4, h, active, free},
      {"back link wrong", got[1] + 0xA0, 0, active, free},
      {"record on no list", 0, 0, active, EffectAt(free).next},
      {"record on both lists", 0, 0, active, h},
      {"kind 107", h + 0x00, 107, active, free},
      {"source not a unit", h + 0x18, 465, active, free},
      {"target past the unit pool", h + 0x1C, 2048 * 464, active, free},
      {"hitCount 17", h + 0x4C, 17, active, free},
      {"struck unit not a unit", h + 0x50, 7, active, free},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    if (c.at != 0) std::memcpy(bytes.data() + c.at, &c.value, 4);
    // The struck units count only up to hitCount, so it is raised to 1 to bring the bad entry into
    // use.
    if (std::string(c.what) == "struck unit not a unit") {
      const uint32_t one = 1;
      std::memcpy(bytes.data() + h + 0x4C, &one, 4);
    }
    EXPECT_FALSE(EffectPoolRead({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, c.active, c.free))
        << c.what;
    // Validation must finish before anything is copied: a refused load in the middle of a game
    // would otherwise leave a half-replaced pool.
    EXPECT_EQ(EffectPoolWrite(), good) << c.what;
    EXPECT_EQ(EffectActiveHead(), active) << c.what;
  }
  EXPECT_FALSE(EffectPoolRead({reinterpret_cast<const uint8_t*>(good.data()), good.size() - 1}, active, free));
  // A struck unit that is a unit slot, and a free record's junk, pass.
  std::string bytes = good;
  // Unit 464 x 3 is the start of a slot, though no unit was made there. Kind 999 would be refused
  // in an active record, as 107 is above, but the contents of a free record are not checked.
  const uint32_t one = 1, unit = 464 * 3, junk = 999;
  std::memcpy(bytes.data() + h + 0x4C, &one, 4);
  std::memcpy(bytes.data() + h + 0x50, &unit, 4);
  std::memcpy(bytes.data() + free + 0x00, &junk, 4);
  EXPECT_TRUE(EffectPoolValidate({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, active, free));
}

}  // namespace
