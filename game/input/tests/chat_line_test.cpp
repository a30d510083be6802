// The chat line, its targets and sends, the rename line, the cheat codes and
// the message lines it adds to.
#include "game/input/chat_line.h"

#include <cstring>

#include "game/commands/command_record.h"
#include "game/commands/command_state.h"
#include "game/commands/transport_calls.h"
#include "game/input/cheat_check.h"
#include "game/input/game_input.h"
#include "game/input/message_line_add.h"
#include "game/input/tests/input_fixture.h"

namespace inputtest {
namespace {

using Log = std::vector<std::string>;

// Adds command capture and message texts to the input fixture. Tests type with Char or Say,
// GameEventDrain handles what was typed, and the results are read from gChatLine, the message
// slots, the fakes' logs or gStored.
class ChatLineTest : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    CommandStateReset();
    CommandTransportReset();
    // Static, so it outlives each test and must be emptied here. It is static because the
    // transport fake below captures nothing and has no object to reach it through.
    gStored.clear();
    gCommandTransport.windowStore = [](const CommandRecord& r) { gStored.push_back(r); };
    gMessageLines.LoadText(Lines());
  }
  void TearDown() override {
    TextTablesReset();
    CommandTransportReset();
    InputFixture::TearDown();
  }
  // Sixty-one filler lines put "Me" at index 61, the text expected as the speaker's name when a
  // line is echoed outside a network game.
  static std::string Lines() {
    std::string text;
    for (int n = 0; n < 61; ++n) text += "line\n";
    text += "Me\n";
    return text;
  }
  // The first return opens the line and the second sends it. Draining at the end means a test can
  // check the outcome straight after the call.
  void Say(std::string_view text) {
    Char('\r');
    Type(text);
    Char('\r');
    GameEventDrain();
  }
  // The texts of the newest message line's two segments.
  static std::pair<std::string, std::string> NewestLine() {
    // New lines go into the last slot. A segment is three colour bytes, a length that includes the
    // NUL, and the text, so the second segment starts at 4 + d[3]. With "Ann> " the length is 6,
    // and the second text starts at 4 + 6 + 4 = 14.
    const uint8_t* d = gMessageLineSlots[MESSAGE_LINE_SLOTS - 1].data;
    const std::string first(reinterpret_cast<const char*>(d + 4));
    const std::string second(reinterpret_cast<const char*>(d + 4 + d[3] + 4));
    return {first, second};
  }
  static uint32_t CommandsSent() { return static_cast<uint32_t>(gStored.size()); }
  static inline std::vector<CommandRecord> gStored;
};

TEST_F(ChatLineTest, FiftyCharactersKeepFortyNine) {
  Char('\r');
  for (int i = 0; i < 49; ++i) Char('a');
  // The line is already full at 49, so this character replaces the last one instead of being
  // dropped, leaving 48 times a and then z. The two backspaces after it bring the length to 47.
  Char('z');
  GameEventDrain();
  EXPECT_EQ(std::string(gChatLine.text), std::string(48, 'a') + "z");
  Char(8);
  Char(8);
  GameEventDrain();
  EXPECT_EQ(std::strlen(gChatLine.text), 47u);
  // Esc closes the line without sending, so no message line appears.
  Char(27);
  GameEventDrain();
  EXPECT_EQ(gChatLine.open, 0);
  EXPECT_EQ(Log(fakes.log.begin(), fakes.log.end()), (Log{"imeRestore", "imeRemember"}));
  EXPECT_EQ(gMessageLineSlots[4].active, 0u);
}

TEST_F(ChatLineTest, ANewGameStartsWithoutOldLines) {
  Say("hello");
  Char('\r');
  gChatDefaultTarget = 0;
  // This entry of the session table also resets the chat: it closes the line, removes the old
  // message lines and sets the default target back to all.
  gSessionCalls.viewPositionsClear();  // game start and map load
  EXPECT_EQ(gMessageLineSlots[4].active, 0u);
  EXPECT_EQ(gChatLine.open, 0);
  EXPECT_EQ(gChatDefaultTarget, CHAT_TO_ALL);
}

TEST_F(ChatLineTest, KeyPressesAreIgnoredWhileTheLineIsOpen) {
  // Gives the panel a button with a hotkey, so a key that got past the open line would have
  // something to run. The check below adds two unsigned counts, so a sum of 0 means neither call
  // was made.
  fakes.buttons = {{170, 'M', 0}};
  Char('\n');
  Key(0x32);
  Key(0x02);
  GameEventDrain();
  EXPECT_EQ(gChatLine.open, 1);
  EXPECT_EQ(gInputIssuerCalls.orderAtPoint.count + gInputSelectionCalls.panelKeyLetter.count, 0u);
}

TEST_F(ChatLineTest, TargetsByModifier) {
  struct Case {
    bool multiplayer;
    int32_t localType;
    uint8_t held;
    uint8_t target;
  };
  // The value expected where no modifier applies: with no key held, and for the observer, whose
  // Ctrl is ignored. Outside multiplayer the target is local even with Shift held.
  gChatDefaultTarget = 0;
  const Case cases[] = {
      {false, 0, kScanLeftShift, CHAT_TO_LOCAL}, {true, 0, 0, 0},
      {true, 0, kScanRightShift, CHAT_TO_ALL},   {true, 0, kScanCtrl, CHAT_TO_ALLIES},
      {true, 0, kScanAlt, CHAT_TO_OTHERS},       {true, 2, kScanCtrl, 0},  // an observer: the default
  };
  for (const Case& c : cases) {
    gMultiplayer = c.multiplayer;
    gPlayerSlots.types[0] = c.localType;
    if (c.held) HoldKey(c.held, true);
    Char('\r');
    GameEventDrain();
    EXPECT_EQ(gChatLine.target, c.target) << int(c.held);
    if (c.held) HoldKey(c.held, false);
    // Without this the next case's return would send the open line instead of opening a new one
    // with its own target.
    ChatLineClose();
  }
}

TEST_F(ChatLineTest, NetworkChatGoesByTargetAndIsShown) {
  gMultiplayer = 1;
  fakes.connection[1] = 11;
  fakes.connection[2] = 12;
  fakes.connection[3] = 0;  // no connection: skipped
  // Bits 0 and 1 make player 1 the only ally, on connection 11. The recipients are players 2 and
  // 3, but 3 has no connection, so only 12 is sent to. The others are those outside the alliance,
  // which again leaves 12, and a line to all is a single send.
  gPlayerSlots.allianceMask[0] = 0b0011;
  gChatRecipients = 0b1100;
  struct Case {
    uint32_t target;
    Log to;
  };
  const Case cases[] = {
      {CHAT_TO_RECIPIENTS, {"to 12"}}, {CHAT_TO_ALLIES, {"to 11"}}, {CHAT_TO_OTHERS, {"to 12"}}, {CHAT_TO_ALL, {"all"}}};
  for (const Case& c : cases) {
    fakes.sent.clear();
    // No modifier is held while typing, so the line takes this default as its target.
    gChatDefaultTarget = c.target;
    Say("hi");
    Log to;
    // Keeps the part before the colon, which names the receiver.
    for (const std::string& s : fakes.sent) to.push_back(s.substr(0, s.find(':')));
    EXPECT_EQ(to, c.to) << c.target;
    EXPECT_EQ(NewestLine(), std::make_pair(std::string("Ann> "), std::string("hi")));
  }
  // The packet: u32 0, then the two segments in white.
  const std::string packet = fakes.sent.back().substr(5);
  // The length is given because the text contains NULs: 4 bytes of zero, 4 + 6 for the name and 4
  // + 3 for the text make 21. The literal is split after \x06 because the A of "Ann" would
  // otherwise be read as another hex digit.
  const std::string expected = std::string("\0\0\0\0\xFF\xFF\xFF\x06" "Ann> \0\xFF\xFF\xFF\x03hi\0", 21);
  EXPECT_EQ(packet, expected);
  // A slash line goes to the lobby and is not shown.
  fakes.sent.clear();
  // Switched off by hand, since the slot still shows the last "hi" and would hide whether the
  // slash line added anything.
  gMessageLineSlots[4].active = 0;
  Say("/who");
  EXPECT_EQ(fakes.sent, Log{"lobby: /who"});
  EXPECT_EQ(gMessageLineSlots[4].active, 0u);
}

TEST_F(ChatLineTest, ARenameLineRenamesTheSelectionAndSendsNoChat) {
  gMultiplayer = 1;
  Say("!Brave Twins");
  // Entry 0 is the call made when the line opened, so the rename is the second one.
  EXPECT_EQ(fakes.log[1], "rename Brave Twins");
  EXPECT_TRUE(fakes.sent.empty());
  EXPECT_EQ(gMessageLineSlots[4].active, 0u);
  // Cut to 15 bytes, never inside or after half of a double-byte character.
  fakes.log.clear();
  Say("!abcdefghijklmn\xB0\xA1xyz");  // the character would take bytes 15 and 16
  EXPECT_EQ(fakes.log[1], "rename abcdefghijklmn");
  fakes.log.clear();
  // Thirteen letters and the two-byte character make exactly 15, so it is kept whole. In the case
  // before, fourteen letters left room for only half of it.
  Say("!abcdefghijklm\xB0\xA1xyz");
  EXPECT_EQ(fakes.log[1], "rename abcdefghijklm\xB0\xA1");
}

TEST_F(ChatLineTest, AFullLineNeverEndsOnALoneLeadByte) {
  gMultiplayer = 1;
  Char('\r');
  Type(std::string(48, 'a'));
  Char(0xB0);  // the lead byte fills the line; its second byte replaces it
  Char(0xC1);
  Char('\r');
  GameEventDrain();
  // The second byte takes the place of the first in the full line, and as 0xC1 is itself a lead
  // byte with nothing after it, sending drops it and leaves the 48 letters.
  EXPECT_EQ(NewestLine().second, std::string(48, 'a'));
}

TEST_F(ChatLineTest, AloneTheLineIsEchoedUnlessItIsACheat) {
  Say("hello");
  EXPECT_EQ(NewestLine(), std::make_pair(std::string("Me"), std::string("hello")));
  EXPECT_EQ(gMessageLineSlots[4].data[0], 0xDC);
  EXPECT_EQ(gMessageLineSlots[4].expiry, 1000u + MESSAGE_LINE_SHOWN_MS);

  // The echo of "hello" is still in the slot; switching it off shows that the cheat is not echoed.
  // It goes out as one command that carries the action number instead.
  gMessageLineSlots[4].active = 0;
  Say("heavy pockets");  // action 15
  EXPECT_EQ(gMessageLineSlots[4].active, 0u);
  EXPECT_EQ(CommandsSent(), 1u);
  EXPECT_EQ(gStored[0].code, CMD_CHEAT);
  EXPECT_EQ(gStored[0].player, 0u);
  EXPECT_EQ(gStored[0].args[0], 15u);
}

TEST_F(ChatLineTest, CheatTableAndRefusals) {
  // Each character is XORed with the number of characters from it to the end, and the results are
  // added: 97 ^ 2 is 99 and 98 ^ 1 is 99, so "ab" gives 198.
  EXPECT_EQ(CheatHash("ab"), (uint32_t{'a'} ^ 2) + (uint32_t{'b'} ^ 1));
  for (int i = 19; i <= 22; ++i) EXPECT_EQ(kCheatTable[i].length, CHEAT_NEVER);
  for (int i = 0; i < CHEAT_ENTRIES; ++i) {
    // Entries 0 to 18 carry their own number as the action, 19 to 22 have none, and from 23 on the
    // actions start again at 0. Entry 25 therefore shares action 2 with entry 2, which is how two
    // different texts can do the same thing.
    const int32_t expected = i <= 18 ? i : i <= 22 ? CHEAT_NO_ACTION : i - 23;
    EXPECT_EQ(kCheatActions[i], expected) << i;
  }
  struct Case {
    const char* text;
    bool localGameFlag;
    bool ownPrimary;
    bool recognised;
  };
  const Case cases[] = {
      {"open the whole map", false, false, true},  // action 2
      {"open the whole map", true, false, false},  // refused outside campaign stages
      {"eyes everywhere", true, false, false},      // action 2 again
      {"every spell known", true, false, false},    // action 14
      {"heavy pockets", true, false, true},         // action 15
      {"level up the hero", false, false, false},   // action 16 needs an own primary
      {"level up the hero", false, true, true},
      {"show me the harvest!", false, false, false},
  };
  const uint32_t own = MakeUnit(0, 1, 1);
  for (const Case& c : cases) {
    gMapHeaderBlock.localGame = c.localGameFlag;
    fakes.primary = c.ownPrimary ? own : 0;
    // CheatCheck takes no argument and reads the chat line's text, so the case is written there
    // directly without typing it.
    std::strcpy(gChatLine.text, c.text);
    EXPECT_EQ(CheatCheck(), c.recognised) << c.text << " " << c.localGameFlag;
  }
}

TEST_F(ChatLineTest, NoCheatTestDuringAReplay) {
  fakes.replay = true;
  Say("heavy pockets");
  EXPECT_EQ(CommandsSent(), 0u);
  // With the cheat test skipped, the text is treated as ordinary chat and echoed.
  EXPECT_EQ(NewestLine().second, "heavy pockets");
}

// Builds a message of raw segment bytes.
std::string Segment(uint8_t length, std::string_view text) {
  std::string s = "\x01\x02\x03";
  // The length byte is written as given, not taken from the text, so a case can claim more bytes
  // than it holds.
  s.push_back(static_cast<char>(length));
  s.append(text);
  return s;
}

TEST(MessageLineAddTest, SegmentsAreCheckedAgainstTheBytesReceived) {
  TextOverlayReset();
  plat::ScopedManualClock clock{0};
  struct Case {
    const char* name;
    std::string data;
    bool kept;
    std::string first, second;
  };
  const std::string long250(250, 'x');
  // A kept line must fit 256 bytes. A first segment of 251 ends at 255, too late for another
  // 4-byte head, so the second is lost. After one of 200, the second text starts at 208 and has 48
  // bytes: 47 letters and the NUL, as the two-byte character no longer fits. A first length of 255
  // is cut to 252, which with its head fills the line exactly.
  const Case cases[] = {
      {"two segments", Segment(3, std::string("ab\0", 3)) + Segment(4, std::string("cde\0", 4)), true, "ab", "cde"},
      {"one segment", Segment(3, std::string("ab\0", 3)), true, "ab", ""},
      {"no NUL: the last byte becomes one", Segment(3, "abc"), true, "ab", ""},
      {"first longer than received", Segment(9, "ab"), false, "", ""},
      {"second longer than received", Segment(3, std::string("ab\0", 3)) + Segment(200, "cd"), false, "", ""},
      {"shorter than a head", "\x01\x02", false, "", ""},
      {"second cut to fit 256", Segment(251, long250 + '\0') + Segment(100, std::string(99, 'y') + '\0'), true, long250,
       ""},
      {"second cut on a character", Segment(200, std::string(199, 'x') + '\0') + Segment(60, std::string(47, 'y') + "\xB0\xA1" + std::string(10, 'z') + '\0'),
       true, std::string(199, 'x'), std::string(47, 'y')},
      {"first over 252 cut", Segment(255, std::string(254, 'q') + '\0'), true, std::string(251, 'q'), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, so a refused message can be told by the slot still being inactive.
    gMessageLineSlots[4] = {};
    const bool kept = MessageLineAdd(reinterpret_cast<const uint8_t*>(c.data.data()), static_cast<uint32_t>(c.data.size()));
    EXPECT_EQ(kept, c.kept);
    if (!kept) {
      EXPECT_EQ(gMessageLineSlots[4].active, 0u);
      continue;
    }
    const uint8_t* d = gMessageLineSlots[4].data;
    const size_t second = 4 + d[3];
    ASSERT_LE(second, 256u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d + 4)), c.first);
    EXPECT_EQ(d[3], c.first.size() + 1);
    // A long first segment can leave no room for a second head, and reading its length would then
    // run past the 256 bytes. A length of 0 means no second text, and is tested before subtracting
    // the NUL because 0 - 1 is no valid size.
    if (second + 4 <= 256) {
      EXPECT_LE(second + 4 + d[second + 3], 256u);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(d + second + 4), d[second + 3] ? d[second + 3] - 1 : 0), c.second);
    }
  }
}

TEST(MessageLineAddTest, LinesMoveUpOldestFirst) {
  TextOverlayReset();
  plat::ScopedManualClock clock{0};
  for (int i = 0; i < 7; ++i) {
    const std::string data = Segment(2, std::string(1, static_cast<char>('a' + i)) + '\0');
    MessageLineAdd(reinterpret_cast<const uint8_t*>(data.data()), static_cast<uint32_t>(data.size()));
  }
  // Seven lines, a to g, go through five slots: a and b are pushed out, and c to g remain with the
  // newest last.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(gMessageLineSlots[i].data[4], 'c' + i);
}

}  // namespace
}  // namespace inputtest
