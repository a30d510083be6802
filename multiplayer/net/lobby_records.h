// The fixed-size requests and replies of the lobby protocol, laid out byte for
// byte as they travel. Each begins with its LobbyPacketHeader; build one with
// LobbyPacketBytes(record, type) and read one with LobbyPacketLoad. Records
// that several types share (a single value, a name) take their type when built.
#pragma once

#include <cstdint>

#include "multiplayer/net/lobby_packet.h"

// Request and reply numbers.
enum LobbyType : uint32_t {
  // These numbers travel in the header's type word, so changing one breaks the protocol with the
  // other end. Each value is written out, so the order of the list has no effect.
  kLobbyLogin = 1, kLobbyLoginResult = 2, kLobbyCreateAccount = 3, kLobbyAccountResult = 4,
  kLobbyEnterLobby = 5, kLobbyEnterLobbyResult = 6, kLobbyUserEntered = 7, kLobbyCreateLobby = 8,
  kLobbyCreateLobbyResult = 9, kLobbyLobbyCreated = 10, kLobbyLobbyClosed = 11, kLobbyEnter = 14,
  // 16 travels as a bare header, while 18 adds one 32-bit value; see LobbyBuildEmpty and
  // LobbyBuildValue.
  kLobbyUserListInvalid = 15, kLobbyUserListAgain = 16, kLobbyUserListWalk = 17, kLobbyUserNext = 18,
  kLobbyUserEntry = 19, kLobbyLobbyNext = 20, kLobbyLobbyEntry = 21, kLobbyChangePassword = 23,
  kLobbyChangePasswordResult = 24, kLobbyCreateGame = 25, kLobbyCreateGameResult = 26,
  kLobbyJoinListCode = 28, kLobbyEnteringGame = 27, kLobbyGameNext = 29, kLobbyGameEntry = 30,
  // 31 and 33 both carry a country, but in fields of 256 and 128 bytes, so their records are not
  // interchangeable.
  kLobbyCountry = 31, kLobbyNotice = 32, kLobbyLeaveRoom = 33, kLobbyRoomLeft = 34, kLobbyUserLeft = 35,
  kLobbyGameClosed = 38, kLobbyGameOpened = 39, kLobbyGameStarted = 40, kLobbyGameResult = 41,
  // 42 is the one request LobbyCutRequest accepts with kind 0. 44 is a reply of variable length, a
  // flag byte and a text, and so has no record here.
  kLobbyChat = 42, kLobbyVersion = 43, kLobbyUpdateCheck = 44, kLobbyVersionAgain = 45,
  kLobbyUpdateOrder = 46, kLobbyRankPage = 47, kLobbyRankPageReply = 48, kLobbyRankSite = 49,
  kLobbyRankSiteReply = 50, kLobbyRankSearch = 51, kLobbyRankProfile = 52, kLobbySaveProfile = 53,
  kLobbyProfileAsk = 55, kLobbyProfile = 56, kLobbyAccountTextAsk = 57, kLobbyAccountText = 58,
  kLobbyPasswordNoticeAsk = 59, kLobbyPasswordNotice = 60, kLobbyCountersA = 61, kLobbyCountersAReply = 62,
  // 63 and 65 vary in length and are built by LobbyBuildGuildMarkList and LobbyBuildGuildMark.
  kLobbyGuildMarkList = 63, kLobbyGuildMarkAsk = 64, kLobbyGuildMark = 65, kLobbyLobbyNotice = 66,
  kLobbyAfterNotice = 67, kLobbyServerMessage = 68, kLobbyCountersRank = 69, kLobbyCountersRankReply = 70,
  // 74 and 75 carry rows of 2 and 6 signed values, so a reader must know the type before it can
  // split the rows.
  kLobbyCatalogueAsk = 73, kLobbyItemCatalogue = 74, kLobbyUnitCatalogue = 75, kLobbyBuyItem = 76,
  kLobbySellItem = 78, kLobbyEquip = 80, kLobbyUnequip = 82, kLobbyBuyAvatar = 84, kLobbyDeleteAvatar = 86,
  kLobbyAvatarRecord = 89, kLobbyGrowthGold = 94, kLobbyGrowthSpent = 95, kLobbyAvatarItems = 97,
  kLobbyCountersB = 99, kLobbyCountersBReply = 100, kLobbyBarterOffer = 101, kLobbyBarterPartnerOffer = 102,
  kLobbyBarterReady = 103, kLobbyBarterDone = 104, kLobbyBarterPropose = 105, kLobbyBarterEnded = 106,
  kLobbyBarterAnswer = 107, kLobbyBarterInvitation = 108, kLobbyMemoBox = 109, kLobbyMemoBoxReply = 110,
  kLobbyMemoSend = 111, kLobbyMemoDelete = 113, kLobbyMemoRead = 115, kLobbyMemoText = 116,
  kLobbyFriends = 117, kLobbyFriendsReply = 118, kLobbyFriendAdd = 119, kLobbyFriendAddResult = 120,
  kLobbyFriendRemove = 121, kLobbyFriendRemoveResult = 122, kLobbyFriendsMessage = 123,
  kLobbyGuildMembers = 125, kLobbyGuildMembersReply = 126, kLobbyGuildSite = 127, kLobbyGuildSiteReply = 128,
  kLobbyGuildMessage = 129, kLobbyUserSearch = 131, kLobbyUserSearchReply = 132, kLobbyInvitationAnswer = 133,
  kLobbyInvitation = 134, kLobbyLobbyNotice2 = 136,
};

// Part of both LobbyCreateGameRequest and LobbyGameEntryReply; a change here moves the size of
// both packets.
inline constexpr uint32_t kLobbyMapInfoBytes = 732;
inline constexpr uint32_t kLobbyAvatarInfoBytes = 1012;
// Add the position of mapInfo to get a packet offset: 301 + 680 = 981 in LobbyCreateGameRequest,
// 185 + 680 = 865 in LobbyGameEntryReply.
inline constexpr uint32_t kLobbyMapInfoGameType = 680;   // offsets inside MapInfo
inline constexpr uint32_t kLobbyMapInfoFlag = 368;
inline constexpr uint32_t kLobbyMapInfoPlayerCount = 360;   // one byte
// From here to the end of the 732 bytes there are 44 left, the most a read of the host name may
// cover.
inline constexpr uint32_t kLobbyMapInfoHostName = 688;

// An IPv4 socket address as the platform lays it out: family 2, port and
// address in network order, eight zero bytes.
struct FEN_PACKED LobbyAddressRecord {
  uint16_t family;
  // Held as bytes, high byte first, so the order does not depend on the machine; LobbyAddressPort
  // puts the number together again.
  uint8_t port[2];
  uint8_t address[4];
  uint8_t zero[8];
};
FEN_RECORD_SIZE(LobbyAddressRecord, 16);
// Takes the address and port as ordinary numbers and does the reordering itself, so callers must
// not swap them first.
LobbyAddressRecord LobbyAddressMake(uint32_t hostOrderAddress, uint16_t port);
uint16_t LobbyAddressPort(const LobbyAddressRecord& a);

// Records shared by several types.
struct FEN_PACKED LobbyEmptyPacket { LobbyPacketHeader header; };
FEN_RECORD_SIZE(LobbyEmptyPacket, 13);
// Packing matters here: the value sits at offset 13, where ordinary alignment would move it to 16
// and lengthen the packet.
struct FEN_PACKED LobbyValuePacket { LobbyPacketHeader header; uint32_t value; };
FEN_RECORD_SIZE(LobbyValuePacket, 17);
struct FEN_PACKED LobbyNamePacket { LobbyPacketHeader header; char name[32]; };
FEN_RECORD_SIZE(LobbyNamePacket, 45);
// Half the width of the country field in LobbyCountryRequest.
struct FEN_PACKED LobbyCountryPacket { LobbyPacketHeader header; char country[128]; };   // 33
FEN_RECORD_SIZE(LobbyCountryPacket, 141);
struct FEN_PACKED LobbyGroupTextPacket { LobbyPacketHeader header; char text[200]; };    // 123, 129
FEN_RECORD_SIZE(LobbyGroupTextPacket, 213);
// The 64-byte id is wider than the 32-byte name of LobbyNamePacket, so the two layouts differ even
// though both hold one text.
struct FEN_PACKED LobbyIdPacket64 { LobbyPacketHeader header; char id[64]; };            // 69, 99
FEN_RECORD_SIZE(LobbyIdPacket64, 77);

// ---- requests ----
struct FEN_PACKED LobbyLoginRequest {
  LobbyPacketHeader header; char id[128]; char password[128]; uint8_t field[16];
};
// 13 + 128 + 128 + 16 = 285.
FEN_RECORD_SIZE(LobbyLoginRequest, 285);
FEN_RECORD_OFFSET(LobbyLoginRequest, password, 141);
FEN_RECORD_OFFSET(LobbyLoginRequest, field, 269);

// The id and password fields hold 32 bytes here but 128 in LobbyLoginRequest and
// LobbyChangePasswordRequest, so a text that fits there may not fit here.
struct FEN_PACKED LobbyCreateAccountRequest {
  LobbyPacketHeader header; char id[32]; char password[32]; uint8_t zero[16]; char fourthText[32];
  int32_t unitType, location, birthYear, sex, maxHitPoints, maxMana, attack, defence;
};
FEN_RECORD_SIZE(LobbyCreateAccountRequest, 157);
FEN_RECORD_OFFSET(LobbyCreateAccountRequest, password, 45);
// The 16 zero bytes after the password push this text to 13 + 32 + 32 + 16 = 93; dropping them
// would shift everything behind.
FEN_RECORD_OFFSET(LobbyCreateAccountRequest, fourthText, 93);
FEN_RECORD_OFFSET(LobbyCreateAccountRequest, unitType, 125);
FEN_RECORD_OFFSET(LobbyCreateAccountRequest, defence, 153);

struct FEN_PACKED LobbyEnterLobbyRequest { LobbyPacketHeader header; uint32_t key; char password[32]; };
FEN_RECORD_SIZE(LobbyEnterLobbyRequest, 49);
struct FEN_PACKED LobbyCreateLobbyRequest { LobbyPacketHeader header; char name[128]; char password[32]; };
FEN_RECORD_SIZE(LobbyCreateLobbyRequest, 173);
struct FEN_PACKED LobbyEnterRequest { LobbyPacketHeader header; char magic[4]; uint32_t version; };
FEN_RECORD_SIZE(LobbyEnterRequest, 21);

// The current password comes before the next one. Both are char arrays of one size, so swapping
// them would still compile and keep the packet size.
struct FEN_PACKED LobbyChangePasswordRequest {
  LobbyPacketHeader header; char id[128]; char current[128]; char next[128]; uint8_t field[16];
};
FEN_RECORD_SIZE(LobbyChangePasswordRequest, 413);
FEN_RECORD_OFFSET(LobbyChangePasswordRequest, next, 269);
FEN_RECORD_OFFSET(LobbyChangePasswordRequest, field, 397);

struct FEN_PACKED LobbyCreateGameRequest {
  LobbyPacketHeader header; char name[128]; char password[128]; LobbyAddressRecord host; uint8_t spare[16];
  uint8_t mapInfo[kLobbyMapInfoBytes];
};
FEN_RECORD_SIZE(LobbyCreateGameRequest, 1033);
FEN_RECORD_OFFSET(LobbyCreateGameRequest, host, 269);
// host ends at 285 and the 16 spare bytes fill the gap up to 301.
FEN_RECORD_OFFSET(LobbyCreateGameRequest, mapInfo, 301);

struct FEN_PACKED LobbyCountryRequest { LobbyPacketHeader header; char country[256]; };   // 31
FEN_RECORD_SIZE(LobbyCountryRequest, 269);
// All eight entries travel whatever the number of slots: with 3 slots, entries 3 to 7 are zero.
struct FEN_PACKED LobbyGameStartedRequest { LobbyPacketHeader header; uint32_t tribes[8]; };
FEN_RECORD_SIZE(LobbyGameStartedRequest, 45);
struct FEN_PACKED LobbyGameResultRequest { LobbyPacketHeader header; uint32_t outcome; char country[128]; };
FEN_RECORD_SIZE(LobbyGameResultRequest, 145);
struct FEN_PACKED LobbyRankPageRequest { LobbyPacketHeader header; uint32_t first; uint32_t ranking; };
FEN_RECORD_SIZE(LobbyRankPageRequest, 21);
// ranking follows the name at offset 45, whereas LobbyRankPageRequest has it at 17.
struct FEN_PACKED LobbyRankSearchRequest { LobbyPacketHeader header; char name[32]; uint32_t ranking; };
FEN_RECORD_SIZE(LobbyRankSearchRequest, 49);
// The introduction is 250 bytes here and 258 in LobbyProfileReply, so sizes must be taken from the
// record in hand.
struct FEN_PACKED LobbySaveProfileRequest {
  LobbyPacketHeader header; char name[32]; int32_t birthYear, sex, location; char introduction[250];
};
FEN_RECORD_SIZE(LobbySaveProfileRequest, 307);
FEN_RECORD_OFFSET(LobbySaveProfileRequest, introduction, 57);
struct FEN_PACKED LobbyFieldRequest { LobbyPacketHeader header; uint8_t field[16]; };      // 67
FEN_RECORD_SIZE(LobbyFieldRequest, 29);
// The unit version comes first, although the item catalogue has the lower reply number. Both are
// plain 32-bit values, so a swap would go unnoticed by the compiler.
struct FEN_PACKED LobbyCatalogueRequest { LobbyPacketHeader header; uint32_t unitVersion, itemVersion; };
FEN_RECORD_SIZE(LobbyCatalogueRequest, 21);
// itemSlot is signed here and unsigned in LobbyUnequipRequest, so a negative slot can be expressed
// only in this request.
struct FEN_PACKED LobbyEquipRequest { LobbyPacketHeader header; uint32_t row; int32_t itemSlot; uint32_t inventorySlot; };
FEN_RECORD_SIZE(LobbyEquipRequest, 25);
struct FEN_PACKED LobbyUnequipRequest { LobbyPacketHeader header; uint32_t row; uint32_t itemSlot; };
FEN_RECORD_SIZE(LobbyUnequipRequest, 21);
// The avatar name has 20 bytes, fewer than the 32 of LobbyNamePacket.
struct FEN_PACKED LobbyBuyAvatarRequest {
  LobbyPacketHeader header; int32_t unitType, maxHitPoints, maxMana, attack, defence; char name[20];
};
FEN_RECORD_SIZE(LobbyBuyAvatarRequest, 53);
struct FEN_PACKED LobbyGrowthRequest {
  LobbyPacketHeader header; uint32_t row; int32_t level, experience, maxHitPoints, maxMana, attack, defence;
};
FEN_RECORD_SIZE(LobbyGrowthRequest, 41);
// Has the same 41 bytes as LobbyGrowthRequest. LobbyPacketLoad compares lengths and not types, so
// the caller must check the type before choosing the record.
struct FEN_PACKED LobbyAvatarItemsRequest { LobbyPacketHeader header; uint32_t row; int32_t items[6]; };
FEN_RECORD_SIZE(LobbyAvatarItemsRequest, 41);
struct FEN_PACKED LobbyBarterOfferRequest { LobbyPacketHeader header; int32_t slots[4]; int32_t gold; };
FEN_RECORD_SIZE(LobbyBarterOfferRequest, 33);
struct FEN_PACKED LobbyMemoSendRequest { LobbyPacketHeader header; char recipient[32]; char text[255]; };
FEN_RECORD_SIZE(LobbyMemoSendRequest, 300);
// page sits last, at offset 29; the four values before it are the search terms.
struct FEN_PACKED LobbyUserSearchRequest {
  LobbyPacketHeader header; int32_t sex, birthYearFrom, birthYearTo, location, page;
};
FEN_RECORD_SIZE(LobbyUserSearchRequest, 33);
// The answer precedes the name, the reverse of LobbyRankSearchRequest, which has the same 49
// bytes.
struct FEN_PACKED LobbyInvitationAnswerRequest { LobbyPacketHeader header; uint32_t answer; char name[32]; };
FEN_RECORD_SIZE(LobbyInvitationAnswerRequest, 49);

// ---- replies ----
struct FEN_PACKED LobbyUserEnteredReply {
  LobbyPacketHeader header; char name[64]; uint32_t userId, valueA, valueB, levelMark, markSlot;
};
FEN_RECORD_SIZE(LobbyUserEnteredReply, 97);
FEN_RECORD_OFFSET(LobbyUserEnteredReply, userId, 77);
struct FEN_PACKED LobbyLobbyCreatedReply { LobbyPacketHeader header; char name[128]; uint32_t key; };
FEN_RECORD_SIZE(LobbyLobbyCreatedReply, 145);
// Holds the fields of LobbyUserEnteredReply plus an index, but with userId before the name, which
// therefore starts at 21 instead of 13.
struct FEN_PACKED LobbyUserEntryReply {
  LobbyPacketHeader header; int32_t index; uint32_t userId; char name[64]; uint32_t valueA, valueB, levelMark, markSlot;
};
FEN_RECORD_SIZE(LobbyUserEntryReply, 101);
FEN_RECORD_OFFSET(LobbyUserEntryReply, name, 21);
FEN_RECORD_OFFSET(LobbyUserEntryReply, markSlot, 97);
struct FEN_PACKED LobbyLobbyEntryReply { LobbyPacketHeader header; char name[128]; uint32_t users; int32_t index; uint32_t key; };
FEN_RECORD_SIZE(LobbyLobbyEntryReply, 153);
struct FEN_PACKED LobbyGameEntryReply {
  LobbyPacketHeader header; char name[128]; LobbyAddressRecord first, second; int32_t index; uint32_t gameId;
  uint8_t unnamed[4]; uint8_t mapInfo[kLobbyMapInfoBytes];
};
FEN_RECORD_SIZE(LobbyGameEntryReply, 917);
// 13 + 128 and two addresses of 16 make 173; gameId and the four unnamed bytes then lead to
// mapInfo at 185.
FEN_RECORD_OFFSET(LobbyGameEntryReply, index, 173);
FEN_RECORD_OFFSET(LobbyGameEntryReply, mapInfo, 185);

// Has no header of its own, since it is only a row inside LobbyRankPageReply.
struct FEN_PACKED LobbyRankRow { char name[32]; int32_t number; char shortText[16]; int32_t percentage; };
FEN_RECORD_SIZE(LobbyRankRow, 56);
// Row i starts at 17 + 56 * i, so the last one, row 15, starts at 857. The packet has room for 16
// rows at all times, however few are filled.
struct FEN_PACKED LobbyRankPageReply { LobbyPacketHeader header; uint32_t first; LobbyRankRow rows[16]; };
FEN_RECORD_SIZE(LobbyRankPageReply, 913);

struct FEN_PACKED LobbyProfileReply {
  LobbyPacketHeader header; char name[32]; int32_t markSlot; char markText[32]; int32_t birthYear, sex, location;
  char introduction[258];
  int32_t countsA1[3], rank1, score1, countsB1[3]; uint8_t unused[8];
  int32_t countsA2[3], rank2, score2, countsB2[3];
  int32_t avatarTypes[8], avatarLevels[8];
};
FEN_RECORD_SIZE(LobbyProfileReply, 487);
FEN_RECORD_OFFSET(LobbyProfileReply, introduction, 93);
FEN_RECORD_OFFSET(LobbyProfileReply, countsA1, 351);
// Each group of counts, rank and score takes 32 bytes. The first ends at 351 + 32 = 383, and the 8
// unused bytes bring the second to 391.
FEN_RECORD_OFFSET(LobbyProfileReply, countsA2, 391);
FEN_RECORD_OFFSET(LobbyProfileReply, avatarTypes, 423);
// The types and levels are parallel arrays: entry i of both belongs to the same avatar.
FEN_RECORD_OFFSET(LobbyProfileReply, avatarLevels, 455);

struct FEN_PACKED LobbyCountersAReply { LobbyPacketHeader header; uint32_t a[3]; };
FEN_RECORD_SIZE(LobbyCountersAReply, 25);
struct FEN_PACKED LobbyCountersRankReply { LobbyPacketHeader header; uint32_t a[3]; int32_t rank; uint32_t points; };
FEN_RECORD_SIZE(LobbyCountersRankReply, 33);
// Not an extension of LobbyCountersRankReply: the two further values come first, so b starts at
// 21, and b2 follows the points at 41.
struct FEN_PACKED LobbyCountersBReply {
  LobbyPacketHeader header; uint32_t further[2]; uint32_t b[3]; int32_t rank; uint32_t points; uint32_t b2[3];
};
FEN_RECORD_SIZE(LobbyCountersBReply, 53);
// The avatar block follows the header directly, so an offset inside it is 13 less than the packet
// offset.
struct FEN_PACKED LobbyAvatarRecordReply { LobbyPacketHeader header; uint8_t avatarInfo[kLobbyAvatarInfoBytes]; };
FEN_RECORD_SIZE(LobbyAvatarRecordReply, 1025);
struct FEN_PACKED LobbyGrowthGoldReply { LobbyPacketHeader header; int32_t growthPoints, gold; };
FEN_RECORD_SIZE(LobbyGrowthGoldReply, 21);
// gold follows the nine inventory values at 13 + 36 = 49.
struct FEN_PACKED LobbyBarterDoneReply { LobbyPacketHeader header; int32_t inventory[9]; int32_t gold; };
FEN_RECORD_SIZE(LobbyBarterDoneReply, 53);
struct FEN_PACKED LobbyBarterInvitationReply { LobbyPacketHeader header; char name[32]; char second[32]; };
FEN_RECORD_SIZE(LobbyBarterInvitationReply, 77);
