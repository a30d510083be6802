// fenhold's sound, music and map media answers to the calls of the world,
// the engine library, the session, the renderer and the map media module.
#pragma once

// Window thread, at start-up before the engine starts.
void InstallMediaHooks();
