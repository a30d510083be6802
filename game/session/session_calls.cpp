/*
 * Holds the shared call table and the guarded wrappers for its answering entries, which test each
 * pointer before calling through it.
 */
#include "game/session/session_calls.h"

SessionCalls gSessionCalls;

bool SessionReplayPlaying() { return gSessionCalls.replayPlaying && gSessionCalls.replayPlaying(); }
bool SessionReplayPaused() { return gSessionCalls.replayPaused && gSessionCalls.replayPaused(); }
// Unlike the others this defaults to true, so an unset entry reports no missing commands.
bool SessionNetTickSync() { return !gSessionCalls.netTickSync || gSessionCalls.netTickSync(); }
bool SessionReplayHasSoundTrack() { return gSessionCalls.replayHasSoundTrack && gSessionCalls.replayHasSoundTrack(); }
bool SessionReplaySoundPacing() { return gSessionCalls.replaySoundPacing && gSessionCalls.replaySoundPacing(); }
