#pragma once
// Puts the game's process-wide state back as it is at process start, so that the tests of
// one binary can run one after another in the same process.

namespace testsupport {

// Singletons, the bridge, the sound player's statics, the player's records, the remote
// configuration's defaults and the shared sound ids. Call after Engine::Shutdown.
void ResetGameState();

}  // namespace testsupport
