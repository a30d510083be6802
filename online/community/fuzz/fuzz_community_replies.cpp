// Untrusted replies to the account, rank view, profile, memo and search
// windows, read as the windows read them: every count is bounded by its
// packet, every text by its field or the packet, and only plain web
// addresses are opened.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/net/lobby_records.h"
#include "online/community/account_form.h"
#include "online/community/memo_box.h"
#include "online/community/profile_view.h"
#include "online/community/rank_page.h"
#include "online/community/search_page.h"
#include "w95_lib/text/text_list.h"

namespace {

// An abort ends the run even in builds where assert is compiled out, so a broken rule shows up as
// a crash.
void Check(bool ok) {
  if (!ok) std::abort();
}

const TextList& FuzzLines() {
  static TextList lines;
  // Loaded on the first call and reused by later inputs.
  if (lines.Count() == 0) lines.LoadText("0 = \"any\"\n1 = \"one\"\n2 = \"two\"\n");
  return lines;
}

// Feeds one whole packet to the reader that belongs to its type and checks the bounds of what
// comes back. Fields after the packet header are read from offset 13, and Has guards the
// fixed-size ones.
void FuzzReply(std::span<const uint8_t> p) {
  const LobbyPacketView view(p);
  switch (view.type()) {
    case kLobbyAccountResult:
      if (view.Has(13, 4)) Check(AccountResultText(view.U32(13)) != 0);
      return;
    case kLobbyAccountText:
    case kLobbyMemoText:
      Check(LobbyReadText(p, 13).size() <= p.size());
      return;
    case kLobbyAvatarRecord:
      if (view.Has(13, kLobbyAvatarInfoBytes)) Check(view.Bytes(13, kLobbyAvatarInfoBytes).size() == kLobbyAvatarInfoBytes);
      return;
    case kLobbyRankPageReply:
      if (const auto page = RankReadPage(p)) {
        Check(p.size() >= sizeof(LobbyRankPageReply));
        for (int32_t line = 0; line < kRankRows; ++line) {
          const auto texts = RankRowTexts(*page, line);
          // Column 1 may hold 32 characters and column 3 may hold 16, each with its terminator;
          // strlen also runs over the bytes, so a missing terminator can be noticed.
          Check(strlen(texts[1].data()) < 33 && strlen(texts[3].data()) < 17);
        }
      }
      return;
    case kLobbyRankSiteReply:
      if (const auto address = CommunityWebAddress(p, 13)) {
        Check(address->size() > 7);
        // Without the unsigned cast, bytes from 0x80 up could be negative and fail the comparison.
        for (const char c : *address) Check(static_cast<unsigned char>(c) > 0x20 && c != 0x7F);
      }
      return;
    case kLobbyRankProfile:
    case kLobbyProfile:
      if (const auto profile = ProfileRead(p)) {
        const ProfileTexts t = ProfileTextsOf(*profile);
        Check(t.name.size() <= 32 && t.markText.size() <= 32 && t.introduction.size() <= 258);
        // The result is dropped; the call is made to see that an arbitrary sex value from the
        // packet does no harm.
        ProfileSexText(FuzzLines(), profile->sex);
      }
      return;
    case kLobbyMemoBoxReply:
      if (const auto box = MemoReadBox(p)) {
        const size_t bytes = box->memos.size() * kMemoEntryBytes + (box->friends.size() + box->guild.size()) * 32;
        // The entries read must fit behind the 25 bytes before them: no memos, two friends and one
        // guild name need 25 + 96 = 121 bytes.
        Check(25 + bytes <= p.size());
        for (const MemoEntry& m : box->memos) Check(m.sender.size() <= 32 && m.date.size() <= 20);
      }
      return;
    case kLobbyUserSearchReply:
      if (const auto results = SearchReadPage(p)) {
        Check(17 + results->size() * kSearchEntryBytes <= p.size());
        for (const SearchResultEntry& r : *results) {
          Check(r.name.size() <= 32);
          // The year is fixed, so an input gives the same result on any day.
          SearchColumnsOf(r, FuzzLines(), FuzzLines(), 2026);
        }
      }
      return;
    default:
      return;
  }
}

}  // namespace

// Treats the input as a received stream and cuts packets off its front until the head is no longer
// a complete packet.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> rest(data, size);
  while (!rest.empty()) {
    const LobbyCut cut = LobbyCutReceived(rest);
    if (cut.status != LobbyCut::kPacket) break;
    FuzzReply(rest.first(cut.size));
    rest = rest.subspan(cut.size);
  }
  return 0;
}
