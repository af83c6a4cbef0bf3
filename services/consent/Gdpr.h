#pragma once
// Consent: the stored choices and the consent scene "GDPR". "ANALYTICS" and "ADVERTISING"
// are 1 when the user opted out of them, "IsEUName" 1 for a user asked at launch,
// "UserChoose" 1 once the user left the scene with a choice. The scene has four pages
// (welcome, explanation, the two switches, a warning); a choice is stored and passed to the
// platform side only when the user makes it. Main thread only.
#include <string>

#include "engine/scene/Component.h"
#include "services/consent/SwitchButton.h"

class Gdpr : public engine::Component {
public:
    static constexpr const char* UserChoose = "UserChoose";
    static constexpr const char* IsEUName = "IsEUName";
    static constexpr const char* ANALYTICS = "ANALYTICS";
    static constexpr const char* ADVERTISING = "ADVERTISING";
    static constexpr const char* kSceneName = "GDPR";

    static inline int pageNum = 1;

    static bool IsEu();
    static bool IsUserChoose();
    // Nothing opted out: the interstitial cool-down applies.
    static bool ChartBoostHasCD();
    // Partner tracking allowed ("ANALYTICS" is 0).
    static bool VHIsOpen();
    // That key is 0.
    static bool GetChoose(const std::string& key);
    static std::string GetEmailDeviceUID();

    static void ShowOnAppLaunch();
    static void StartGame();
    static void ChangeToThis(int page);
    static void GameSettingButtonGoDGPR();

    engine::Ref<engine::GameObject> bg, firstPage, secondPage, thirdPage, fourthPage;
    engine::Ref<SwitchButton> switchbutton1;  // analytics
    engine::Ref<SwitchButton> switchbutton2;  // advertising
    engine::Ref<engine::Transform> firsttitle, secondtitle, thirdtitle;
    engine::Ref<engine::GameObject> LineText;
    bool IsStart = false;

    void FirstPageAccept();
    void FirstPageNext();
    void SecondPageAccept();
    void SecondPageNext();
    void ThirdPageAccept();
    void ThirdPageNext();
    void FourthPageAccept();
    void FourthPageNext();

    void SaveSetting(bool postCallback, bool isAllopen);
    void SaveChoose(bool postCallback, bool isAllopen) { SaveSetting(postCallback, isAllopen); }
    static void PostGDPRCallback();
    void JustStartGame();
    void DoVH();
    void Show();
    void OpenThridPage();

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
};

// Opens the consent scene at its warning page; its image shows while the tip allows it.
class GDPRButton : public engine::Component {
public:
    engine::Ref<engine::Component> img;
    void Start() override;
    void Update() override;
};
