// The 33 fixed sound effects of the sound archive, loaded at boot into sound
// numbers 0-32 (member n is sound number n: 0 the button press, 2 the
// notice, 4 and 5 the game room's sounds, 9-16 the tribes' under-attack
// voices, 29-32 the tribes' announcements). Every sound the game plays goes
// through them, and only while they are all loaded.
#pragma once

#include <cstdint>

// True once all 33 effects are loaded; while false every sound request and
// immediate play is silently ignored.
extern bool gSoundEnabled;

// Without a sound device: true, sound stays off. Otherwise frees every sound
// slot, turns sound off and loads members 0-32 as static buffers, each into
// the slot of its own number. False at the first member that fails (or lands
// in another slot), with sound still off; true with sound on.
bool SoundEffectsLoad();
