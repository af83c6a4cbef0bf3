#pragma once
// The settings window the start screen opens over itself: music, sound-effect and vibration
// switches (stored at once by the setters they call), the consent settings for users in the
// EU, the publisher's social links, a hidden restore button and a hidden debug panel.
#include "engine/scene/Object.h"
#include "engine/ui/Dropdown.h"
#include "ui/BaseView.h"

class SettingView : public BaseView {
public:
    engine::Ref<engine::Transform> CloseBtn, MusicBtn, VoiceBtn, ShakeBtn, GDPR_Btn, Restore_Btn, BrioInfoIconGrid;
    engine::Ref<engine::Transform> DebugNode, AddCoinButton, UnlockVideoRewardBtn;
    engine::Ref<engine::Dropdown> ABTestChooser;

    void Awake() override;
    void Init(const engine::Args&) override {}

    // The drop-down entry of an A/B configuration version: "1090" to "1093" are entries 0
    // to 3, anything else entry 4.
    static int ABEntryOf(const std::string& remoteVersion);

private:
    void OnMusic();
    void OnVoice();
    void OnShake();
    void OnClose();
    void OnAddCoin();
    void OnUnlockAll();
    void OnABChosen(int entry);
    static void ShowSwitch(engine::Transform* button, bool on);
};
