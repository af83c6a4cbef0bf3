#pragma once
// Puts the game's process-wide state back as it is at process start, so that the tests of
// one binary can run one after another in the same process.

namespace testsupport {

// The first scene active again, singletons, the bridge, the sound player's statics, the
// player's records, the remote configuration's defaults, the start-up catalogue, the shared
// sound ids, the services' class-wide state, the bundle managers' and level loader's
// statics and, last, the captured storage roots. Call after Engine::Shutdown, which ends
// the managers' routines and (through their owners) joins their transfers.
void ResetGameState();

}  // namespace testsupport
