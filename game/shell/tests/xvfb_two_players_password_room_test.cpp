// Two players and a third on fenhold processes of their own, each on a
// private Xvfb display with a game folder of its own, driven by XTest events
// (xdotool): Alice hosts a local-network room with a password on a map for
// eight, Bob joins it with the password, and Carol, the third, is refused
// with a wrong one (the refusal shows over her list, readable) and then
// seated with the right one. The typed passwords show as stars. Every wait
// has a deadline and says what it waited for.
#include <string>
#include <vector>

#include "game/shell/tests/xvfb_seat.h"
#include "testsupport/loopback.h"

namespace {

using namespace xvfbnet;

// The local-network list's password edit and the room's row; Create Game's
// password edit and its map list's second map (Octagon, for eight).
constexpr std::pair<int, int> kListPassword{230, 58}, kListRoomRow{80, 92}, kCreatePassword{175, 103},
    kOctagonInList{200, 190};

class TwoPlayersPasswordRoom : public SeatsWalk {
 protected:
  TwoPlayersPasswordRoom() : SeatsWalk({&host_, &guest_, &third_}) {}

  // No lobby server; the room's and the discovery's ports free ones.
  std::string Settings() const {
    return "40 = \"Test lobby\"\r\n41 = \"127.0.0.1\"\r\n42 = \"1\"\r\n45 = \"" + std::to_string(roomPort_) +
           "\"\r\n46 = \"0\"\r\n50 = \"127.0.0.1\"\r\n51 = \"" + std::to_string(discoveryPort_) + "\"\r\n";
  }

  // A seat chooses the local network in Connect and gives its name; its
  // list shows.
  ::testing::AssertionResult ToTheList(Seat& seat) {
    // The main menu's network game, pressed until Connect shows.
    if (auto shown = seat.Reaches("connect", kConnectWindow, [&seat] { seat.Key("n"); }); !shown) return shown;
    seat.Click(324, 103);   // the local network, then OK
    seat.Click(160, 360);
    if (auto shown = seat.Reaches("two_players_lan_name_" + seat.Name(), kNameWindow); !shown) return shown;
    seat.Key("Return");
    return seat.Reaches("two_players_lan_list_" + seat.Name(), kLanWindow);
  }

  // The seat picks the room in its list and joins with `password` typed
  // over whatever its password edit held.
  void JoinWith(Seat& seat, const std::string& password) {
    seat.Click(kListRoomRow.first, kListRoomRow.second);
    seat.Click(kListPassword.first, kListPassword.second);
    seat.Xdo({"key", "--repeat", "12", "BackSpace"});
    seat.Type(password);
  }

  Seat third_{x_, "Carol", "carol"};
};

TEST_F(TwoPlayersPasswordRoom, AThirdPlayerIsRefusedAWrongPasswordAndSeatedWithTheRight) {
  for (Seat* seat : {&host_, &guest_, &third_}) ASSERT_TRUE(seat->Start(Settings()));
  for (Seat* seat : {&host_, &guest_, &third_}) ASSERT_TRUE(ToTheList(*seat));

  // Alice makes the room on Octagon with the password "sesame".
  host_.Key("alt+g");
  ASSERT_TRUE(host_.Reaches("two_players_lan_create_game"));
  host_.Click(kCreatePassword.first, kCreatePassword.second);
  host_.Type("sesame");
  host_.Click(kOctagonInList.first, kOctagonInList.second);
  ASSERT_TRUE(host_.Reaches("two_players_password_create_game"));
  host_.Click(607, 535);   // 만들기
  ASSERT_TRUE(host_.Reaches("two_players_password_room_host"));

  // Bob joins with it.
  ASSERT_TRUE(guest_.Reaches("two_players_password_list_room_Bob", kLanWindow));
  JoinWith(guest_, "sesame");
  ASSERT_TRUE(guest_.Reaches("two_players_password_typed_Bob", kLanWindow));
  guest_.Key("alt+j");
  ASSERT_TRUE(guest_.Reaches("two_players_password_room_Bob"));
  ASSERT_TRUE(host_.Reaches("two_players_password_room_host_with_Bob"));

  // Carol's wrong password is refused: the box stays readable over the list
  // while the list refreshes behind it.
  ASSERT_TRUE(third_.Reaches("two_players_password_list_room_Carol", kLanWindow));
  JoinWith(third_, "sesane");
  third_.Key("alt+j");
  ASSERT_TRUE(third_.Reaches("two_players_password_refused_Carol"));
  third_.Key("Return");   // the box's OK
  ASSERT_TRUE(third_.Reaches("two_players_password_typed_Carol", kLanWindow, [] {}, seconds(240)));
  // Then the right one seats her beside Bob.
  JoinWith(third_, "sesame");
  third_.Key("alt+j");
  ASSERT_TRUE(third_.Reaches("two_players_password_room_Carol"));
  ASSERT_TRUE(host_.Reaches("two_players_password_room_host_with_three"));
  ASSERT_TRUE(guest_.Reaches("two_players_password_room_Bob_with_Carol"));
}

}  // namespace
