/*
 * Hands the lobby link one freshly built result packet per call, with the country name looked up
 * at that moment; the numbered functions fix the outcome and the switch picks among them.
 */
#include "online/lobby/lobby_report.h"

#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/windows/lobby_link.h"
#include "multiplayer/windows/locale_country.h"

namespace {

void Report(uint32_t outcome) { LobbyLinkSend(LobbyBuildGameResult(outcome, LocaleCountryName())); }

}  // namespace

void LobbySendCountry0() { Report(0); }
void LobbySendCountry1() { Report(1); }
void LobbySendCountry2() { Report(2); }

void LobbySendCountry(uint32_t outcome) {
  switch (outcome) {
    case 0: LobbySendCountry0(); return;
    case 1: LobbySendCountry1(); return;
    case 2: LobbySendCountry2(); return;
    default: return;
  }
}
