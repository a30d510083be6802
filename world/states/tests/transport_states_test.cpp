/*
 * Runs the load and unload states against a small test world and checks the resulting states, life
 * bits, positions and load. The fixture makes one unit type a carrier of capacity 4 and gives two
 * others the sizes 2 and 5. Some tests issue orders and step the world; others write state and
 * target into the records and call a handler directly. A passenger has to board before it can be
 * told to get out, because that request takes the transport from the passenger's own target.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "world/orders/order_requests.h"
#include "world/states/tests/economy_world.h"
#include "world/states/transport_states.h"

namespace {

class TransportStatesTest : public EconomyWorld {
 protected:
  static constexpr uint32_t kCarrier = 6, kBig = 7;

  void SetUp() override {
    EconomyWorld::SetUp();
    SetWalker(kCarrier, MOVE_CLASS_LAND, 3);
    SetWalker(kBig, MOVE_CLASS_LAND, 3);
    gUnitTypes[kCarrier].transportSlots = 4;  // capacity
    gUnitTypes[kCarrier].exitY = 40;
    gUnitTypes[kWalker].transportSlots = 2;  // sizes
    gUnitTypes[kBig].transportSlots = 5;
    gUnitTypes[kWalker].targetFlags = gUnitTypes[kBig].targetFlags = 4;  // may be carried
    removed.clear();
    gWorldGameHooks.selectionRemove = [](uint32_t unit) { removed.push_back(unit); };
  }

  static uint32_t Transport(int32_t x, int32_t y) { return Spawn(kCarrier, x, y); }
  static uint32_t Passenger(int32_t x, int32_t y, uint32_t type = kWalker) {
    const uint32_t p = Spawn(type, x, y);
    // The handlers tell a transport from a passenger by this bit of the unit, not by its type;
    // with the bit left on, the pair would count as two transports and the order would end.
    UnitAt(p).abilities &= ~ABILITY_TRANSPORT;
    return p;
  }
  // A passenger's own unload request, as the command layer writes it: it
  // names the transport.
  static void GetOut(uint32_t passenger) {
    UnitAt(passenger).pending = {REQUEST_UNLOAD, UnitAt(passenger).target, 0, 0};
  }
  static bool InPlay(uint32_t unit) { return (UnitAt(unit).life & LIFE_IN_PLAY) != 0; }
  // Boards the passenger at once, as the transport's boarding state does.
  static void BoardNow(uint32_t transport, uint32_t passenger) {
    // StateLoadBoard does not look at the distance, so the units need not stand close. The
    // passenger must still fit, or the assertion fails.
    UnitAt(transport).state = STATE_LOAD_BOARD;
    UnitAt(transport).target = passenger;
    StateLoadBoard(transport);
    ASSERT_EQ(State(passenger), STATE_INSIDE);
  }

  static std::vector<uint32_t> removed;
};
std::vector<uint32_t> TransportStatesTest::removed;

TEST_F(TransportStatesTest, APassengerTooBigForTheCapacityEndsWithoutMoving) {
  struct Case {
    uint32_t type;
    int32_t bonus;
    bool fits;
  };
  // Capacity is 4 plus the bonus: size 5 fails against 4 and passes against 5, size 2 passes
  // against 4.
  for (const Case c : {Case{kBig, 0, false}, Case{kBig, 1, true}, Case{kWalker, 0, true}}) {
    gMapHeaderBlock.upgradeBonus[9][0][kCarrier] = c.bonus;
    const uint32_t t = Transport(600, 300);
    UnitAt(t).state = STATE_MOVE_WALK;  // busy: it does not come
    const uint32_t p = Passenger(300, 300, c.type);
    UnitIssueOrder10(p, t, false);
    Step();
    EXPECT_EQ(State(p), c.fits ? STATE_LOAD_APPROACH : STATE_IDLE) << c.type << " " << c.bonus;
    if (!c.fits) {
      EXPECT_EQ(UnitAt(p).x, 300);
      EXPECT_EQ(UnitAt(p).homeX, 300);
    }
    // The transport told to load it decides alike.
    UnitIssueOrder10(t, p, false);
    UnitAt(t).state = STATE_IDLE;
    // The passenger is taken out of its approach, since an approaching passenger could itself call
    // the idle transport into STATE_LOAD_FETCH and hide what the transport's own order decides.
    UnitAt(p).state = STATE_MOVE_WALK;
    Step();
    EXPECT_EQ(State(t), c.fits ? STATE_LOAD_FETCH : STATE_IDLE) << c.type << " " << c.bonus;
    UnitKill(t);
    UnitKill(p);
    Step();
    Step();
  }
}

TEST_F(TransportStatesTest, TwoTransportsOrTwoPassengersEndTheOrder) {
  const uint32_t a = Transport(300, 300), b = Transport(400, 300);
  const uint32_t c = Passenger(300, 400), d = Passenger(400, 400);
  UnitIssueOrder10(a, b, false);
  UnitIssueOrder10(c, d, false);
  Step();
  for (const uint32_t u : {a, b, c, d}) EXPECT_EQ(State(u), STATE_IDLE) << u;
  EXPECT_EQ(UnitAt(c).y, 400);
}

TEST_F(TransportStatesTest, AnIdlePartnerComesAndThePassengerBoards) {
  const uint32_t t = Transport(600, 300);
  const uint32_t p = Passenger(300, 300);
  UnitIssueOrder10(p, t, false);
  Step();
  EXPECT_EQ(State(p), STATE_LOAD_APPROACH);
  EXPECT_EQ(State(t), STATE_LOAD_FETCH);
  EXPECT_EQ(UnitAt(t).target, p);
  const int32_t tx = UnitAt(t).x;
  ASSERT_TRUE(StepUntil(p, STATE_INSIDE, 300));
  EXPECT_LT(UnitAt(t).x, tx);  // it came to meet the passenger
  EXPECT_FALSE(InPlay(p));
  EXPECT_TRUE(UnitAt(p).life & LIFE_OUT_OF_WORLD);
  EXPECT_EQ(UnitAt(p).target, t);
  EXPECT_EQ(UnitAt(t).carry, 2);
  EXPECT_EQ(removed, std::vector<uint32_t>{p});
  // The passenger may have boarded from its own state, with the transport still fetching. The
  // transport then needs a tick to find its partner inside and end its order, without adding the
  // size a second time.
  Step();
  EXPECT_EQ(State(t), STATE_IDLE);
}

TEST_F(TransportStatesTest, ABusyTransportKeepsItsOrderAndThePassengerWalksAllTheWay) {
  // The transport waits at a held resource cell for as long as it takes.
  Objects(18, 9) = Resource(100) | OBJECT_RESERVED;
  const uint32_t t = Transport(17 * 32 + 20, 9 * 32 + 15);
  UnitAt(t).state = STATE_GATHER_WAIT;
  UnitAt(t).workX = 18 * 32 + 31;
  UnitAt(t).workY = 9 * 32 + 15;
  const uint32_t p = Passenger(300, 300);
  UnitIssueOrder10(p, t, false);
  ASSERT_TRUE(StepUntil(p, STATE_INSIDE, 300));
  // Boarding changes nothing in the transport but its carry, so the wait goes on.
  EXPECT_EQ(State(t), STATE_GATHER_WAIT);
  EXPECT_EQ(UnitAt(t).x, 17 * 32 + 20);
  EXPECT_EQ(UnitAt(t).carry, 2);
}

TEST_F(TransportStatesTest, UnloadingSetsOnePassengerDownEverySecondTickInLiveListOrder) {
  const uint32_t t = Transport(300, 300);
  // Three passengers of size 2 need 6; with the fixture's 4 the third would be refused.
  gUnitTypes[kCarrier].transportSlots = 6;
  const uint32_t p1 = Passenger(320, 300), p2 = Passenger(330, 300), p3 = Passenger(340, 300);
  for (const uint32_t p : {p1, p2, p3}) BoardNow(t, p);
  EXPECT_EQ(UnitAt(t).carry, 6);
  UnitIssueOrder36(t, 300, 300, false);
  std::vector<uint32_t> order, ticks;
  std::vector<MapPoint> at;
  for (uint32_t tick = 0; tick < 20 && order.size() < 3; ++tick) {
    Step();
    for (const uint32_t p : {p1, p2, p3})
      if (InPlay(p) && std::find(order.begin(), order.end(), p) == order.end()) {
        order.push_back(p);
        ticks.push_back(tick);
        at.push_back({UnitAt(p).x, UnitAt(p).y});
        EXPECT_EQ(State(p), STATE_IDLE);
        EXPECT_EQ(UnitAt(p).queueCount, 0u);
        EXPECT_EQ(UnitAt(p).homeY, UnitAt(p).y);
        EXPECT_FALSE(UnitAt(p).life & LIFE_OUT_OF_WORLD);
      }
  }
  // The walk over the live list meets the newest unit first, so the last one spawned leaves first.
  EXPECT_EQ(order, (std::vector<uint32_t>{p3, p2, p1}));
  ASSERT_EQ(ticks.size(), 3u);
  EXPECT_EQ(ticks[1] - ticks[0], 2u);
  EXPECT_EQ(ticks[2] - ticks[1], 2u);
  for (const MapPoint p : at) {  // the origin of the exit's cell
    // The exit lies 40 below the transport: y = 340 falls in the cell that starts at 320, x = 300
    // in the one at 288. The three get the same point, so a passenger already set down does not
    // take the cell.
    EXPECT_EQ(p.x, 288);
    EXPECT_EQ(p.y, 320);
  }
  EXPECT_EQ(UnitAt(t).carry, 0);
  // The last passenger set busyTicks to 2 again; the order ends once that has run out and carry is
  // 0.
  Step();
  Step();
  EXPECT_EQ(State(t), STATE_IDLE);
}

TEST_F(TransportStatesTest, WithoutAFreeCellTheRestStayInside) {
  const uint32_t t = Transport(300, 300);
  const uint32_t p1 = Passenger(320, 300), p2 = Passenger(330, 300);
  for (const uint32_t p : {p1, p2}) BoardNow(t, p);
  UnitIssueOrder36(t, 300, 300, false);
  Step();
  ASSERT_TRUE(InPlay(p2));
  for (int y = 0; y < kCells; ++y)
    for (int x = 0; x < kCells; ++x) Block(x, y);
  // The pace runs out, the search for a free point fails and the order ends with p1's size 2 still
  // in carry.
  Step();
  Step();
  EXPECT_EQ(State(t), STATE_IDLE);
  EXPECT_EQ(State(p1), STATE_INSIDE);
  EXPECT_FALSE(InPlay(p1));
  EXPECT_EQ(UnitAt(t).carry, 2);
}

TEST_F(TransportStatesTest, APassengerToldToGetOutWaitsForThePaceAndStaysInWithoutAFreeCell) {
  const uint32_t t = Transport(300, 300);
  const uint32_t p = Passenger(320, 300);
  BoardNow(t, p);
  // The passenger waits on the transport's own counter, the one SetDown loads, so leaving alone
  // keeps to the pace of a full unloading.
  UnitAt(t).busyTicks = 2;
  GetOut(p);
  Step();
  EXPECT_EQ(State(p), STATE_UNLOAD);
  EXPECT_FALSE(InPlay(p));
  Step();
  EXPECT_EQ(State(p), STATE_UNLOAD);
  Step();  // the pace has run out
  EXPECT_EQ(State(p), STATE_IDLE);
  EXPECT_TRUE(InPlay(p));
  EXPECT_EQ(UnitAt(t).carry, 0);

  const uint32_t q = Passenger(320, 300);
  BoardNow(t, q);
  for (int y = 0; y < kCells; ++y)
    for (int x = 0; x < kCells; ++x) Block(x, y);
  // Setting p down loaded the pace again; with it cleared, the request gets to the search for a
  // free point in the next tick.
  UnitAt(t).busyTicks = 0;
  GetOut(q);
  Step();
  EXPECT_EQ(State(q), STATE_INSIDE);
  EXPECT_EQ(UnitAt(t).carry, 2);
}

TEST_F(TransportStatesTest, APartnerThatIsNoUnitOrDeadIsGone) {
  const uint32_t p = Passenger(300, 300);
  // Offset 0 stands for no unit, 7 is not the start of a record, and the last is the first offset
  // past the pool.
  for (const uint32_t partner : {0u, 7u, UNIT_RECORD_SIZE * UNIT_POOL_SLOTS}) {
    UnitAt(p).target = partner;
    for (const uint32_t s : {STATE_LOAD_START, STATE_LOAD_APPROACH, STATE_LOAD_FETCH, STATE_LOAD_BOARD}) {
      UnitAt(p).state = s;
      UnitAt(p).x = 300;
      switch (s) {
        case STATE_LOAD_START: StateLoadStart(p); break;
        case STATE_LOAD_APPROACH: StateLoadApproach(p); break;
        case STATE_LOAD_FETCH: StateLoadFetch(p); break;
        default: StateLoadBoard(p); break;
      }
      EXPECT_EQ(State(p), STATE_IDLE) << partner << " " << s;
    }
  }
  // A dead transport takes no passenger, even close by.
  const uint32_t t = Transport(310, 300);
  // PartnerGone is tested ahead of the distance and the fit, so this bit alone ends the order.
  UnitAt(t).life |= LIFE_DEAD;
  UnitAt(p).target = t;
  UnitAt(p).state = STATE_LOAD_APPROACH;
  StateLoadApproach(p);
  EXPECT_EQ(State(p), STATE_IDLE);
  EXPECT_EQ(UnitAt(t).carry, 0);
}

}  // namespace
