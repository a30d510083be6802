/*
 * Turns the arguments of a network match run into options, or into an error text for the caller to
 * show. ParseMatchOptions walks the arguments once, checking each value as it is read with Number
 * and Fault, and stops at the first bad one. Rules that tie several options together wait until
 * the walk is over, because options may come in any order.
 */
#include "game/commands/runner/match_options.h"

#include <charconv>

namespace {

// The whole text must be one decimal number no greater than max. Empty text, a sign, a leading
// space, an overflow or trailing characters as in "12x" fail, and then out is left untouched.
bool Number(const std::string& text, uint64_t max, uint64_t* out) {
  uint64_t v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc() || p != end || v > max) return false;
  *out = v;
  return true;
}

// Splits at the first @, so "3@500" gives seat 3 and tick 500, while "3@5@6" fails because "5@6"
// is not a number. The seat is held only to 0-7 here; the player count may not be known yet.
bool Fault(const std::string& text, MatchFault* out) {
  const size_t at = text.find('@');
  uint64_t seat = 0, tick = 0;
  if (at == std::string::npos || !Number(text.substr(0, at), 7, &seat) || !Number(text.substr(at + 1), 1u << 30, &tick))
    return false;
  *out = {static_cast<uint32_t>(seat), static_cast<uint32_t>(tick)};
  return true;
}

}  // namespace

const char* MatchUsage() {
  return "usage: fen_matchrun --players N --ticks T --seed S --map FILE --out DIR\n"
         "                    [--carrier udp|lan] [--loss P] [--interval MS] [--desync K@T] [--kill K@T] [--replay]\n"
         "                    [--content DIR] [--computers C]\n"
         "Plays a network game of N seats (2-8) of this program on loopback for T ticks on the map FILE,\n"
         "each seat giving seeded commands (orders, training and building); every seat writes\n"
         "DIR/seat-K.sums (per tick: the tick, the\n"
         "synchronisation checksum, the shared-state checksum). --loss drops P percent of what each\n"
         "seat sends, --interval is the tick interval in milliseconds (45), --desync K@T makes\n"
         "seat K's world differ at tick T, --kill K@T ends seat K at tick T. --replay: each seat also saves\n"
         "its game as the replay DIR/seat-K/seat-K.ply (beside its copy of the map), a killed seat at its end.\n"
         "--content DIR plays FILE (a path from the current folder, else a name in DIR) with the game's content set in DIR\n"
         "(its tables, tile sets and rules) instead of the world runner's own unit types; --computers C\n"
         "fills the C slots after the seats with computer players, which every seat runs in lockstep.\n"
         "Exit status: 0 the seats agree (or the planted fault went as it should), 1 they differ (the\n"
         "first differing tick and seat are named), 2 a bad option or map.\n";
}

MatchParse ParseMatchOptions(const std::vector<std::string>& args) {
  MatchParse r;
  MatchOptions& o = r.options;
  bool havePlayers = false, haveTicks = false, haveSeed = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Help ends the walk at once, so the needed options are not asked for.
    if (a == "--help") {
      o.help = true;
      return r;
    }
    if (a == "--replay") {
      o.replay = true;
      continue;
    }
    // Every option from here on takes a value, so a last argument standing alone is refused before
    // its name is looked at.
    if (i + 1 >= args.size()) {
      r.error = a + ": needs a value or is not an option";
      return r;
    }
    // The next argument is taken as the value whatever it looks like: "--map --out" names a map
    // "--out". A repeated option replaces the earlier value.
    const std::string& v = args[++i];
    uint64_t n = 0;
    // Returns a copy of the result with the error filled in, so that a failing branch can leave
    // the parser in one statement.
    auto bad = [&](const char* why) {
      r.error = a + " " + v + ": " + why;
      return r;
    };
    if (a == "--players") {
      if (!Number(v, 8, &n) || n < 2) return bad("must be 2 to 8");
      o.players = static_cast<uint32_t>(n);
      havePlayers = true;
    } else if (a == "--ticks") {
      if (!Number(v, 1u << 30, &n) || n < 1) return bad("must be a positive number");
      o.ticks = static_cast<uint32_t>(n);
      haveTicks = true;
    } else if (a == "--seed") {
      if (!Number(v, UINT64_MAX, &n)) return bad("must be a number");
      o.seed = n;
      haveSeed = true;
    } else if (a == "--map") {
      o.map = v;
    } else if (a == "--out") {
      o.out = v;
    } else if (a == "--carrier") {
      if (v != "udp" && v != "lan") return bad("must be udp or lan");
      o.lan = v == "lan";
    } else if (a == "--loss") {
      if (!Number(v, 90, &n)) return bad("must be 0 to 90 (percent)");
      o.lossPercent = static_cast<uint32_t>(n);
    } else if (a == "--interval") {
      if (!Number(v, 1000, &n) || n < 1) return bad("must be 1 to 1000 (milliseconds)");
      o.intervalMs = static_cast<uint32_t>(n);
    } else if (a == "--desync" || a == "--kill") {
      MatchFault f;
      if (!Fault(v, &f)) return bad("must be SEAT@TICK");
      (a == "--desync" ? o.desync : o.kill) = f;
    } else if (a == "--content") {
      o.content = v;
    } else if (a == "--computers") {
      if (!Number(v, 7, &n)) return bad("must be 0 to 7");
      o.computers = static_cast<uint32_t>(n);
    } else if (a == "--seat") {
      if (!Number(v, 7, &n)) return bad("must be 0 to 7");
      o.seat = static_cast<uint32_t>(n);
    } else {
      r.error = a + ": not an option";
      return r;
    }
  }
  // The numbers need flags of their own, since a seed of 0 is valid and can't stand for a missing
  // one; for the two paths, empty means missing.
  if (!havePlayers || !haveTicks || !haveSeed || o.map.empty() || o.out.empty()) {
    r.error = "--players, --ticks, --seed, --map and --out are all needed";
    return r;
  }
  // Seats and computer players share 8 slots: 5 and 3 fit, 6 and 3 do not. The checks from here on
  // don't return, so when several fail the last message is the one kept.
  if (o.players + o.computers > 8)
    r.error = "--computers " + std::to_string(o.computers) + ": with " + std::to_string(o.players) +
              " seats, more than the 8 slots";
  // Seats count from 0, so with 4 players a fault on seat 3 is accepted and one on seat 4 refused;
  // a fault that was not given is skipped.
  for (const auto& f : {o.desync, o.kill})
    if (f && f->seat >= o.players) r.error = "a planted fault names seat " + std::to_string(f->seat) + ", past the players";
  if (o.seat && *o.seat >= o.players) r.error = "--seat past the players";
  return r;
}
