/*
 * Runs the room window's logic without drawing: it keeps the rows, the player's choices, the
 * countdown and the way out, and reaches sockets, sounds and boxes through gRoomWindowCalls.
 * Clicks change the model and send a message; the model's calls come back to refresh rows or move
 * the start along. A start goes from StartPressed, through the handshake in the TCP modes, to the
 * settings being sent, then StartCountdown and OnTimer. The flags open_, started_ and handshake_
 * decide which of these steps act, so the order in which they are set matters.
 */
#include "multiplayer/room/room_window.h"

#include <algorithm>
#include <cstring>

#include "multiplayer/room/net_outer_calls.h"
#include "multiplayer/room/room_messages.h"
#include "multiplayer/skin/layout_table.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "world/items/item_table.h"
#include "w95_lib/text/line_fill.h"

RoomWindowCalls gRoomWindowCalls;

namespace {

constexpr uint32_t kTextCountdown = 22, kTextCancelled = 23, kTextStartRule = 28, kTextSendFailed = 29;
constexpr uint32_t kTextHandshake = 96, kTextRemoveAsk = 79;
constexpr uint32_t kColourInfo = 0xFAFAFA, kColourWait = 0x0AFAFA, kColourRed = 0x0A0AFA, kColourAsk = 0xC8C8C8;
constexpr uint32_t kChatName = 0xC8C800, kChatText = 0xC8C8C8;
constexpr uint32_t kSoundCountdown = 5;
constexpr uint32_t kRouteInGame = 1, kRouteRoom = 6, kRouteNone = 0;

// A name may fill its field with no terminator, so the length is bounded by the field.
std::string Name(const PlayerRecord& r) { return std::string(r.name, strnlen(r.name, sizeof r.name)); }

}  // namespace

bool RoomWindowReadLayout() {
  LayoutTable layout;
  // Nothing is stored until the table is known to reach the tribe entry, because rect uses what
  // GetRect gives directly. A failed load leaves the earlier geometry whole.
  if (!layout.LoadFromArchive(kUiArchive, ROOM_WINDOW_LAYOUT) || layout.Count() <= ROOM_WINDOW_LAYOUT_TRIBE) return false;
  const auto rect = [&layout](int32_t i) {
    const LayoutRect* r = layout.GetRect(i);
    return RoomRect{r->x, r->y, r->width, r->height};
  };
  gRoomWindowGeometry.heading = rect(ROOM_WINDOW_LAYOUT_HEADING);
  gRoomWindowGeometry.slotRow = rect(ROOM_WINDOW_LAYOUT_HEADING + 1);
  // Rows stand 4 apart: a slot rectangle 20 high gives a step of 24.
  gRoomWindowGeometry.rowHeight = gRoomWindowGeometry.slotRow.height + 4;
  gRoomWindowGeometry.tribeBox = rect(ROOM_WINDOW_LAYOUT_TRIBE);
  return true;
}

bool RoomWindow::Open(const RoomWindowOpening& o) {
  countdown_.Stop();
  started_ = handshake_ = false;
  leaveReason_ = ROOM_LEFT_BY_HOST;
  pendingRemoval_ = -1;
  rows_ = {};
  std::fill(avatars_.begin(), avatars_.end(), uint8_t{0});
  avatarSelected_ = {};
  // -1 switches the avatar slots off: clicks, hovering and the info lines all return early on a
  // negative value.
  hoveredAvatar_ = RoomAvatarGame(o.map.gameType) ? 0 : -1;
  if (o.host) {
    model_.OpenAsHost(o.mode, o.ownId, o.version, o.self, o.info, o.map);
  } else {
    model_.OpenAsJoiner(o.mode, o.ownId, o.hostId, o.version, o.self);
    model_.info = o.info;
    model_.map = o.map;
    // The records taken while joining are stored as their messages would
    // be: the rows below show the seated players' names.
    for (uint32_t s = 0; s < std::min<uint32_t>(uint32_t{o.info.slotCount}, ROOM_SLOT_COUNT); ++s)
      model_.players[s].record = o.players[s];
    // An own slot out of range falls back to the last slot, so the indexing below stays inside the
    // arrays.
    model_.ownSlot = model_.expectedSlot = std::min<uint32_t>(o.ownSlot, ROOM_SLOT_COUNT - 1);
    model_.info.slotState[model_.ownSlot] = ROOM_SLOT_PLAYER;
  }
  // The layout's rectangles, kept for the rooms that follow; without the
  // layout the last ones (or the usual ones) serve.
  RoomWindowReadLayout();
  moveLimit_.Open(Now());
  // Leave does nothing while open_ is false, so it is set before the set-up call: a leave asked
  // for from there is carried out.
  open_ = true;
  gRoomWindowCalls.sessionSetup();
  RowsCreate();
  gRoomWindowCalls.netPlayRoute(kRouteRoom);
  // A joiner's opening ends with its seat request, by the model on DirectPlay modes and by the
  // callback on the others. The map check below is run for the host.
  if (!o.host) {
    if (RoomModeDirectPlay(o.mode))
      model_.SendSeatRequest();
    else
      gRoomWindowCalls.seatRequest(model_.ownSlot);
    return true;
  }
  model_.joinable = true;
  if (!MapCheckBegin()) {
    Box(kColourInfo, MenuText(ROOM_TEXT_MAP_CHECK));
    leaveReason_ = ROOM_LEFT_MAP;
    // Leave also closes the window, so the false returned here tells RoomWindowOpen to destroy an
    // object that has already left.
    Leave();
    return false;
  }
  return true;
}

// --- rows -------------------------------------------------------------------

void RoomWindow::RowsCreate() {
  const RoomInfo& info = model_.info;
  const RoomWindowGeometry& g = gRoomWindowGeometry;
  for (uint32_t group = 0; group < ROOM_GROUP_COUNT; ++group) {
    if (!RoomGroupShown(info, group)) continue;
    // Rows are stacked by group, not by slot number. With groupY 40 and a heading 20 high the
    // group's first row is at 63, and each further slot of that group adds rowHeight.
    int32_t y = static_cast<int32_t>(info.groupY[group]) + 3 + g.heading.height;
    for (uint32_t s = 0; s < std::min<uint32_t>(uint32_t{info.slotCount}, ROOM_SLOT_COUNT); ++s) {
      if (info.slotGroup[s] != group) continue;
      RoomSlotRow& row = rows_[s];
      row.exists = true;
      row.y = y;
      row.tribeEntries = RoomTribeEntries(info.allowedTribes[s]);
      // Without the free bit the tribe is fixed, so the first entry is shown whatever info.tribe
      // says. An empty list is then set to -1, since index 0 would name no entry.
      row.tribeSelected = (info.allowedTribes[s] & ROOM_TRIBE_FREE) != 0 ? RoomBoxIndexOf(row.tribeEntries, info.tribe[s]) : 0;
      if (row.tribeEntries.empty()) row.tribeSelected = -1;
      // Must follow row.exists = true: RowRefresh skips rows that do not exist, and the slot box
      // would stay empty.
      SlotSetState(s, info.slotState[s]);
      y += g.rowHeight;
    }
  }
}

// The state is stored even for a slot without a row; only the refresh is skipped then.
void RoomWindow::SlotSetState(uint32_t slot, uint32_t state) {
  if (slot >= ROOM_SLOT_COUNT) return;
  model_.info.slotState[slot] = state;
  RowRefresh(slot);
}

void RoomWindow::RowRefresh(uint32_t slot) {
  if (slot >= ROOM_SLOT_COUNT || !rows_[slot].exists) return;
  const RoomInfo& info = model_.info;
  RoomSlotRow& row = rows_[slot];
  const uint32_t state = info.slotState[slot];
  const bool own = slot == model_.ownSlot;
  // The list depends on the state as well as on the allowed bits, as the player's entry comes and
  // goes, so it is rebuilt before the index is looked up. A state that is not allowed gives -1.
  row.slotEntries = RoomSlotEntries(info.allowedStates[slot], state, model_.players[slot].record.name);
  row.slotSelected = RoomBoxIndexOf(row.slotEntries, state);
  row.slotEnabled = RoomSlotBoxEnabled(row.slotEntries.size(), model_.Host(), own);
  row.tribeShown = RoomTribeBoxShown(state);
  row.tribeEnabled = RoomTribeBoxEnabled(info.allowedTribes[slot], state, model_.Host(), own);
  row.downloadShown = state == ROOM_SLOT_PLAYER && model_.progress[slot] != 100;
  row.latencyShown = state == ROOM_SLOT_PLAYER;
}

void RoomWindow::SlotLostExpected(uint32_t slot) {
  if (slot >= ROOM_SLOT_COUNT) return;
  // This holds until the next RowRefresh, which works both flags out afresh.
  rows_[slot].slotEnabled = rows_[slot].tribeEnabled = false;
}

void RoomWindow::TribeSelect(uint32_t slot, uint32_t tribe) {
  if (slot >= ROOM_SLOT_COUNT) return;
  const int32_t i = RoomBoxIndexOf(rows_[slot].tribeEntries, tribe);
  // A tribe the box does not list leaves the selection as it was.
  if (i >= 0) rows_[slot].tribeSelected = i;
}

// A slot with no connection changes at once. One with a connected player changes nothing yet: the
// choice is kept until SlotRemoveAnswered brings the answer.
void RoomWindow::SlotBoxChosen(uint32_t slot, int32_t index) {
  if (slot >= ROOM_SLOT_COUNT || !model_.Host() || index < 0) return;
  RoomSlotRow& row = rows_[slot];
  if (static_cast<size_t>(index) >= row.slotEntries.size() || !row.slotEnabled) return;
  const uint32_t state = row.slotEntries[static_cast<size_t>(index)].value;
  if (state == ROOM_SLOT_PLAYER) return;
  const PlayerRecord& r = model_.players[slot].record;
  if (r.connectionId == 0) {
    SlotSetState(slot, state);
    // The chosen state is itself the message type and the slot its value, so the ROOM_SLOT_ values
    // offered here must agree with the message numbers.
    model_.SendValue(state, slot);
    return;
  }
  pendingRemoval_ = static_cast<int32_t>(slot);
  pendingState_ = state;
  gRoomWindowCalls.okCancelBox(kColourAsk, FillLine(MenuText(kTextRemoveAsk), {Name(r)}));
}

void RoomWindow::SlotRemoveAnswered(bool ok) {
  if (pendingRemoval_ < 0) return;
  const uint32_t slot = static_cast<uint32_t>(pendingRemoval_);
  // Cleared before acting, so a second answer to the same question finds nothing pending.
  pendingRemoval_ = -1;
  if (!ok) {
    RowRefresh(slot);  // back to the player's entry
    return;
  }
  // Read before RemovePlayer touches the record, so that Revoke gets the id the player was seated
  // with.
  const uint32_t kicked = model_.players[slot].record.connectionId;
  model_.RemovePlayer(slot);
  SlotSetState(slot, pendingState_);
  model_.SendValue(ROOM_MSG_REMOVE, slot);
  model_.SendValue(pendingState_, slot);
  model_.Revoke(kicked);  // told, then refused: it cannot take a seat again
}

void RoomWindow::TribeBoxChosen(uint32_t slot, int32_t index) {
  if (slot >= ROOM_SLOT_COUNT || index < 0) return;
  RoomSlotRow& row = rows_[slot];
  // The rights were settled by the last RowRefresh: tribeEnabled is true for the own slot, or on
  // the host for a computer's, and only with the free bit.
  if (!row.tribeEnabled || static_cast<size_t>(index) >= row.tribeEntries.size()) return;
  const uint32_t tribe = row.tribeEntries[static_cast<size_t>(index)].value;
  row.tribeSelected = index;
  model_.info.tribe[slot] = tribe;
  model_.SendPair(ROOM_MSG_TRIBE, slot, tribe);
}

void RoomWindow::HeadingClicked(uint32_t group) {
  if (RoomGroupShown(model_.info, group)) SendSlotMove(group, model_.ownSlot);
}

void RoomWindow::SendSlotMove(uint32_t group, uint32_t slot) {
  // Take comes last because it notes the time when it agrees; a local room returns before using
  // the limit.
  if (model_.mode == ROOM_MODE_LOCAL || !moveLimit_.Take(Now())) return;
  // The host moves the slot itself, while a joiner only asks the host and changes nothing here.
  if (model_.Host())
    model_.GroupMove(slot, group);
  else
    model_.SendPair(ROOM_MSG_GROUP_MOVE, slot, group, model_.hostId);
}

// --- the host's choices -------------------------------------------------------

void RoomWindow::StartResourceChosen(uint32_t entry) {
  if (!model_.Host()) return;
  model_.info.startResources = entry;
  model_.SendValue(ROOM_MSG_START_RESOURCES, entry);
}

void RoomWindow::SpeedMoved(uint32_t position) {
  if (!model_.Host() || !model_.seated) return;
  // The bar has positions 0 to 15; a position of 20 is stored and sent as 15.
  model_.info.speedBar = std::min<uint32_t>(position, 15);
  model_.SendValue(ROOM_MSG_SPEED, model_.info.speedBar);
}

void RoomWindow::RelayValueChosen(uint32_t entry) {
  if (!model_.Host() || model_.map.gameType != 8) return;
  model_.info.relayChoice = entry;
  model_.SendValue(ROOM_MSG_RELAY_VALUE, entry);
}

void RoomWindow::BoxValue(uint32_t type, uint32_t value) {
  (void)type;
  (void)value;  // the model has stored it; the box or bar is redrawn from the description
}

bool RoomWindow::StatsAsked(const std::string& text) {
  // The digit counts slots from 1, so "/3" asks about slot 2. True means the text was used up;
  // false, also for a slot without a player, lets ChatSend send it as ordinary chat.
  if (!RoomModeLobby(model_.mode) || text.size() != 2 || text[0] != '/' || text[1] < '1' || text[1] > '8') return false;
  const uint32_t slot = static_cast<uint32_t>(text[1] - '1');
  if (model_.info.slotState[slot] != ROOM_SLOT_PLAYER) return false;
  gRoomWindowCalls.statsRequest(slot);
  return true;
}

void RoomWindow::ChatSend(const std::string& text) {
  if (!model_.seated || StatsAsked(text)) return;
  gRoomWindowCalls.chatSend(text, Name(model_.self), kChatName, kChatText);
}

void RoomWindow::Box(uint32_t colour, const std::string& text) { gRoomWindowCalls.box(colour, text); }

void RoomWindow::ChatLine(std::span<const uint8_t> line) { gRoomWindowCalls.chatListAddLine(line); }

// --- avatar slots ----------------------------------------------------------------

namespace {

std::span<const uint8_t> OwnAvatars() {
  // With no avatar record the span is empty, and the readers of it must cope with that.
  const uint8_t* record = gRoomWindowCalls.ownAvatarRecord();
  return record ? std::span<const uint8_t>(record, ROOM_AVATAR_BLOCK_SIZE) : std::span<const uint8_t>();
}

// Hit points, magic points, attack and defence an item adds.
int32_t ItemValue(int32_t id, uint32_t value) {
  const ItemRecord* r = ItemFind(id);
  if (r == nullptr) return 0;
  const int32_t values[4] = {r->maxHp, r->maxMp, r->op, r->dp};
  return value < 4 ? values[value] : 0;
}

}  // namespace

void RoomWindow::AvatarSlotClicked(uint32_t index) {
  if (hoveredAvatar_ < 0 || index >= ROOM_AVATAR_ITEM_COUNT) return;
  gRoomWindowCalls.buttonSound();
  uint32_t refusal = 0;
  // The toggle works on avatarSelected_ itself. A refusal is shown as a line in this machine's own
  // chat list and sends nothing; an accepted click sends the whole selection again.
  switch (RoomAvatarToggle(avatarSelected_, OwnAvatars(), index, model_.info)) {
    case RoomAvatarClick::kNoItem:
      return;
    case RoomAvatarClick::kTooMany:
      refusal = ROOM_TEXT_AVATAR_TOO_MANY;
      break;
    case RoomAvatarClick::kTooHigh:
      refusal = ROOM_TEXT_AVATAR_TOO_HIGH;
      break;
    default:
      SendAvatarItems();
      return;
  }
  if (const auto line = ChatLineBuild(kColourRed, "", kColourRed, MenuText(refusal))) ChatLine(*line);
}

void RoomWindow::AvatarHovered(uint32_t index) {
  if (hoveredAvatar_ < 0 || index >= ROOM_AVATAR_ITEM_COUNT) return;
  // Moving over an empty slot keeps the last item found, so its info lines stay up.
  if (RoomAvatarItemRead(OwnAvatars(), index).Exists()) hoveredAvatar_ = static_cast<int32_t>(index);
}

void RoomWindow::SendAvatarItems() {
  const auto entries = RoomAvatarEntries(OwnAvatars(), avatarSelected_);
  // The host writes straight into the avatar blocks that BuildSetup hands on; a joiner has to send
  // its entries.
  if (model_.Host())
    std::memcpy(AvatarBlock(model_.ownSlot), entries.data(), entries.size());
  else
    model_.SendAvatar(entries);
}

std::vector<std::string> RoomWindow::AvatarInfoLines() const {
  if (hoveredAvatar_ < 0) return {};
  const RoomAvatarItem item = RoomAvatarItemRead(OwnAvatars(), static_cast<uint32_t>(hoveredAvatar_));
  if (!item.Exists()) return {};
  return RoomAvatarInfoLines(item, gRoomWindowCalls.avatarGrowthNeeded(static_cast<uint32_t>(hoveredAvatar_)), ItemValue);
}

// --- start and countdown -------------------------------------------------------

void RoomWindow::BuildSetup() {
  RoomSetupChoices c;
  c.startResources = model_.info.startResources;
  c.relayEntry = model_.info.relayChoice;
  c.speedBar = model_.info.speedBar;
  for (uint32_t s = 0; s < ROOM_SLOT_COUNT; ++s) {
    const RoomSlotRow& row = rows_[s];
    // The box index is turned back into a tribe value. A slot with no row or no selection gives
    // -1.
    c.tribe[s] = row.tribeSelected >= 0 && static_cast<size_t>(row.tribeSelected) < row.tribeEntries.size()
                     ? static_cast<int32_t>(row.tribeEntries[static_cast<size_t>(row.tribeSelected)].value)
                     : -1;
  }
  c.avatarBlocks = avatars_.data();
  BuildRoomSetup(model_.settings, model_.info, model_.map, c, gRoomWindowCalls.timeSeconds());
}

// The checks run from pending downloads to the start rule before the room is closed to joiners, so
// a refused start leaves it open. TCP modes stop at the handshake, and HandshakeComplete sends the
// settings later; the other modes send them here.
void RoomWindow::StartPressed() {
  gRoomWindowCalls.buttonSound();
  if (!model_.Host() || countdown_.Running()) return;
  const std::string pending = download_.PendingNames();
  if (!pending.empty()) {
    Box(MAP_DOWNLOAD_COLOUR_WAIT, std::string(MenuText(MAP_DOWNLOAD_TEXT_PENDING)) + pending +
                                      MenuText(MAP_DOWNLOAD_TEXT_PENDING_END));
    return;
  }
  if (!RoomStartRuleMet(model_.info, model_.map.gameType)) {
    Box(kColourWait, MenuText(kTextStartRule));
    return;
  }
  if (!gRoomWindowCalls.closeToJoiners.Or(true)) return;
  model_.joinable = false;
  if (RoomModeTcp(model_.mode)) {
    if (!gRoomWindowCalls.handshakeStart()) {
      Box(kColourRed, MenuText(kTextSendFailed));
      return;
    }
    handshake_ = true;
    gRoomWindowCalls.cancelBox(kColourInfo, MenuText(kTextHandshake));
    return;
  }
  BuildSetup();
  if (model_.SendSettings(model_.settings) < 0) Box(kColourRed, MenuText(kTextSendFailed));
}

void RoomWindow::StartCountdown() {
  if (model_.mode == ROOM_MODE_LOCAL) {
    // Set before Close, which destroys the room window for a started game and resets the route for
    // any other.
    started_ = true;
    gRoomSettings = model_.settings;
    gRoomWindowCalls.netWindowsReset();
    Close();
    gRoomWindowCalls.resumeGameFromRoom();
    return;
  }
  // The handshake flag has to be cleared first, as OnTimer ignores its ticks while it is set.
  if (handshake_) HandshakeStop();
  if (model_.mode <= 3) countdown_.Start();
  gRoomWindowCalls.cancelBox(kColourInfo, FillLine(MenuText(kTextCountdown), {countdown_.Left()}));
}

void RoomWindow::OnTimer() {
  if (handshake_ || !countdown_.Running()) return;
  gRoomWindowCalls.menuSound(kSoundCountdown);
  const RoomCountdown::Step step = countdown_.Tick();
  // The starting tick shows 0 rather than what the counter has left.
  const int32_t shown = step == RoomCountdown::Step::kStart ? 0 : countdown_.Left();
  gRoomWindowCalls.cancelBox(kColourInfo, FillLine(MenuText(kTextCountdown), {shown}));
  if (step == RoomCountdown::Step::kPrime) {
    // The reset starts the replay's recording, whose header keeps the start
    // block the game is set up from: it must be this game's.
    gRoomSettings = model_.settings;
    gRoomWindowCalls.netWindowsReset();
    gRoomWindowCalls.netWindowsPrime();
    uint32_t ids[ROOM_SLOT_COUNT] = {};
    for (uint32_t slot = 0; slot < ROOM_SLOT_COUNT; ++slot) ids[slot] = model_.players[slot].record.connectionId;
    // The ids are indexed by slot, so a slot keeps its place in the array even when others are
    // empty.
    gRoomWindowCalls.netCarrier(model_.mode, ids, model_.ownId);
    gRoomWindowCalls.netPlayRoute(kRouteInGame);
    // The traffic is now routed to the game, so the box's cancel button is taken away for the rest
    // of the countdown.
    gRoomWindowCalls.cancelBoxEnable(false);
  }
  if (step != RoomCountdown::Step::kStart) return;
  // Must precede Close: with started_ false, Close would set the route to none and undo the
  // in-game route chosen at the priming step.
  started_ = true;
  gRoomSettings = model_.settings;
  if (model_.Host() && RoomModeLobby(model_.mode))
    gRoomWindowCalls.lobbySend(RoomGameStartedRequest(model_.settings, model_.info.slotCount));
  if (RoomModeTcp(model_.mode)) gRoomWindowCalls.closeConnections();
  gRoomWindowCalls.netTimeoutsReset();
  gRoomWindowCalls.cancelBoxEnd();
  Close();
  // From here ChatSend and SpeedMoved refuse, as both need a seat.
  model_.seated = false;
  gRoomWindowCalls.netMenuClose();
}

void RoomWindow::CountdownCancelPressed() {
  if (countdown_.Running()) {
    if (!countdown_.CancelAllowed()) return;
    model_.SendValue(ROOM_MSG_CANCEL, model_.ownSlot);
    // The host applies the cancel itself. A joiner has only sent it, and its countdown is not
    // stopped here.
    if (model_.Host()) CancelCountdown(model_.ownSlot);
    return;
  }
  if (handshake_) {
    HandshakeStop();
    model_.SendValue(ROOM_MSG_HANDSHAKE_STOP, 0);
    // StartPressed closed the room to joiners, so a host that gives up the handshake opens it
    // again.
    if (model_.Host()) {
      model_.joinable = true;
      gRoomWindowCalls.openToJoiners();
    }
  }
}

void RoomWindow::CancelCountdown(uint32_t slot) {
  countdown_.Stop();
  model_.countdown = false;  // the host's own Cancel: joins and a new start block are taken again
  gRoomWindowCalls.cancelBoxEnd();
  if (model_.Host()) {
    model_.joinable = true;
    gRoomWindowCalls.openToJoiners();
  }
  // A slot out of range gives the line an empty name instead of reading past the players.
  const std::string name = slot < ROOM_SLOT_COUNT ? Name(model_.players[slot].record) : std::string();
  if (const auto line = ChatLineBuild(kColourRed, "", kColourRed, FillLine(MenuText(kTextCancelled), {name})))
    ChatLine(*line);
}

// --- the handshake of the internet modes ------------------------------------------

void RoomWindow::HandshakeStart() {
  handshake_ = true;
  gRoomWindowCalls.handshakeRun(true);
}

void RoomWindow::HandshakeStop() {
  handshake_ = false;
  gRoomWindowCalls.handshakeRun(false);
}

void RoomWindow::HandshakeAsk(uint32_t from, uint32_t) { gRoomWindowCalls.handshakeProbe(from); }

void RoomWindow::HandshakeDone(uint32_t slot) { gRoomWindowCalls.handshakeDone(slot); }

void RoomWindow::HandshakeComplete() {
  // Completion can come after the handshake was stopped; without this test it would still send the
  // settings and start the game.
  if (!model_.Host() || !handshake_) return;
  BuildSetup();
  if (model_.SendSettings(model_.settings) < 0) Box(kColourRed, MenuText(kTextSendFailed));
}

// --- leaving ------------------------------------------------------------------

void RoomWindow::CancelPressed() {
  gRoomWindowCalls.buttonSound();
  leaveReason_ = ROOM_LEFT_CANCELLED;
  Leave();
}

void RoomWindow::SessionClose() { gRoomWindowCalls.sessionClose(); }

void RoomWindow::Leave() {
  // Makes leaving a single event. Close clears open_ before the leave callback runs, so a Leave
  // called from inside that callback returns here and the reason is reported once.
  if (!open_) return;
  download_.Leave();
  countdown_.Stop();
  Close();
  gRoomWindowCalls.leave(leaveReason_);
}

void RoomWindow::Close() {
  open_ = false;
  if (!started_) gRoomWindowCalls.netPlayRoute(kRouteNone);
  // A started game's room window goes with it (a left room's goes as the
  // room is left).
  if (started_) gNetOuterCalls.RoomWindowDestroy();
}

// --- map download ----------------------------------------------------------------

bool RoomWindow::MapCheckBegin() { return download_.Begin(Now()); }

void RoomWindow::MapChunk(uint32_t offset, std::span<const uint8_t> bytes) { download_.OnChunk(offset, bytes, Now()); }

// The amount passed in is not used: RowRefresh reads model_.progress, which must be up to date by
// then.
void RoomWindow::MapProgress(uint32_t slot, uint32_t) { RowRefresh(slot); }

void RoomWindow::MapNext(uint32_t slot, uint32_t offset) { download_.OnNext(slot, offset, gRoomWindowCalls.chunkCaps()); }

void RoomWindow::OnDownloadWatch() {
  if (!download_.Stalled(Now())) return;
  // Sent before Leave, while this player is still in the room, so the others learn that the slot
  // is given up.
  model_.SendValue(ROOM_MSG_REMOVE, model_.ownSlot);
  Box(MAP_DOWNLOAD_COLOUR_ERROR, MenuText(MAP_DOWNLOAD_TEXT_STALLED));
  leaveReason_ = ROOM_LEFT_NETWORK;
  Leave();
}

// --- avatars -------------------------------------------------------------------

void RoomWindow::AvatarStore(uint32_t slot, std::span<const uint8_t> items) {
  if (slot >= ROOM_SLOT_COUNT) return;
  // Longer input is cut to the items' size; shorter input leaves the rest of the block as it was.
  std::memcpy(AvatarBlock(slot), items.data(), std::min<size_t>(items.size(), ROOM_AVATAR_ITEMS_SIZE));
}

void RoomWindow::AvatarSwap(uint32_t a, uint32_t b) {
  if (a >= ROOM_SLOT_COUNT || b >= ROOM_SLOT_COUNT || a == b) return;
  std::swap_ranges(AvatarBlock(a), AvatarBlock(a) + ROOM_AVATAR_BLOCK_SIZE, AvatarBlock(b));
}

// --- the program's room ----------------------------------------------------------

namespace {

// Used when the callback has no carrier to give: the window can still be built, and a send reports
// failure with -1.
struct NoCarrier : RoomCarrier {
  int32_t Send(uint32_t, uint32_t, const uint8_t*, uint32_t) override { return -1; }
};
// Lives as long as the program, so a window built on it may outlast RoomWindowOpen.
NoCarrier gNoCarrier;
std::unique_ptr<RoomWindow> gRoomWindow;

}  // namespace

bool RoomWindowOpen(const RoomWindowOpening& opening) {
  RoomCarrier* carrier = gRoomWindowCalls.carrier();
  // The pointer is set before Open runs, so calls made during the opening can already find the new
  // window. The previous window is destroyed once the new one is built.
  gRoomWindow = std::make_unique<RoomWindow>(carrier ? *carrier : gNoCarrier);
  if (gRoomWindow->Open(opening)) return true;
  gRoomWindow.reset();
  return false;
}

// Null as soon as the window has closed, whereas RoomWindowLast still gives the closed object,
// with its model, until it is reset or replaced.
RoomWindow* RoomWindowCurrent() { return gRoomWindow && gRoomWindow->Open() ? gRoomWindow.get() : nullptr; }

RoomWindow* RoomWindowLast() { return gRoomWindow.get(); }

// 0 is also the answer without a window, so it does not prove that slot 0 is this player's.
int32_t RoomWindowLocalSlot() { return gRoomWindow ? static_cast<int32_t>(gRoomWindow->Model().ownSlot) : 0; }

const char* RoomWindowPlayerName(int32_t slot) {
  if (!gRoomWindow || slot < 0 || slot >= static_cast<int32_t>(ROOM_SLOT_COUNT)) return "";
  // The pointer leads into the window's own record: it must not be kept past RoomWindowClose or
  // the next opening.
  return gRoomWindow->Model().players[static_cast<size_t>(slot)].record.name;
}

void RoomWindowClose() { gRoomWindow.reset(); }
