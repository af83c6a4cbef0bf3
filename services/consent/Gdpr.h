#pragma once
// Consent queries over the stored choices: "ANALYTICS" and "ADVERTISING" are 1 when the
// user opted out of them, "IsEUName" 1 for a user asked in the EU, "UserChoose" 1 once
// the user chose. Main thread only.
#include <string>

class Gdpr {
public:
    static bool IsEu();
    static bool IsUserChoose();
    // Nothing opted out: the interstitial cool-down applies.
    static bool ChartBoostHasCD();
    // Partner tracking allowed ("ANALYTICS" is 0).
    static bool VHIsOpen();
    // That key is 0.
    static bool GetChoose(const std::string& key);

    // After the loading bar: the consent scene "GDPR" when consent must be asked, else the
    // scene of the current level.
    static void ShowOnAppLaunch();
    static void StartGame();
    // The settings window's consent button: the consent scene, to change the choices.
    static void GameSettingButtonGoDGPR();
};
