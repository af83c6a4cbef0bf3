#pragma once
// Consent: the consent scene at launch, or the game.
class Gdpr {
public:
    // Opens the consent scene "GDPR".
    static void ShowOnAppLaunch();
    // Loads the scene of the current level.
    static void StartGame();
};
