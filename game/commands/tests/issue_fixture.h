// What the issuer tests share: the command world with the interface the
// issuers read faked (the click's context, the units under the click, the
// primary unit, the marker), own selected units, and the records sent.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/commands/issue_calls.h"
#include "game/commands/issue_orders.h"
#include "game/commands/tests/command_fixture.h"
#include "world/units/unit_pool.h"

namespace commands_test {

struct FakeInterface {
  uint32_t hoverKind = 0, hoverObject = 0, placeBuilding = 0, itemValue = 0, itemSlot = 0;
  uint32_t unitAt = 0, corpseAt = 0, primary = 0;
  std::vector<std::pair<int32_t, int32_t>> markerStarts;
  int markerStops = 0;
};
inline FakeInterface gFake;

inline constexpr uint32_t kAllRequests = 0xFFFFFFFF;
inline constexpr int32_t kMapCells = 64;

class IssueWorld : public CommandWorld {
 protected:
  void SetUp() override {
    CommandWorld::SetUp();
    log_ = {};
    IssueCallsReset();
    gFake = {};
    IssueInterfaceCalls& c = gIssueCalls;
    c.clickHoverKind = [] { return gFake.hoverKind; };
    c.clickHoverObject = [] { return gFake.hoverObject; };
    c.clickPlaceBuilding = [] { return gFake.placeBuilding; };
    c.pendingItemValue = [] { return gFake.itemValue; };
    c.pendingItemSlot = [] { return gFake.itemSlot; };
    c.unitAtEventPoint = [] { return gFake.unitAt; };
    c.corpseAtEventPoint = [] { return gFake.corpseAt; };
    c.primaryUnit = [] { return gFake.primary; };
    c.selectedCount = [] {
      uint32_t n = 0;
      for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next)
        n += (UnitAt(u).selection & SELECTION_SELECTED) != 0;
      return n;
    };
    c.orderMarkerStart = [](int32_t x, int32_t y) { gFake.markerStarts.emplace_back(x, y); };
    c.orderMarkerStop = [] { ++gFake.markerStops; };
    gHumanCount = 1;
  }
  void TearDown() override {
    IssueCallsReset();
    InputStateReset();
    CommandWorld::TearDown();
  }

 public:
  // A selected unit of the local player at (x, y) that may take every
  // request; the first one made is the primary unit.
  static uint32_t Own(uint32_t type, int32_t x, int32_t y, uint32_t abilities = kAllRequests) {
    const uint32_t u = Make(0, type);
    UnitRecord& r = UnitAt(u);
    r.x = x;
    r.y = y;
    r.abilities = abilities;
    r.selection |= SELECTION_SELECTED;
    if (gFake.primary == 0) gFake.primary = u;
    return u;
  }
  static uint32_t Other(uint32_t owner, uint32_t type, int32_t x, int32_t y) {
    const uint32_t u = Make(owner, type);
    UnitAt(u).x = x;
    UnitAt(u).y = y;
    return u;
  }
  static void Shift(bool down) { gInputState.keyDown[0x2A].store(down ? 1 : 0); }

  // The announcement of the last refusal, "" when none was shown.
  static std::string Notice() { return gAnnouncement.pending.active ? gAnnouncement.pending.text : ""; }
  static void ClearNotice() { gAnnouncement = AnnouncementState{}; }

  const std::vector<CommandRecord>& Sent() const { return log_.stored; }
  void ClearSent() { log_.stored.clear(); }
};

}  // namespace commands_test
