/*
 * Wires the settings window once in Awake: nodes are looked up by path, click handlers are
 * attached, and the three switches are drawn from the stored settings. A switch handler reads the
 * stored value, passes its opposite to the setter and redraws, so the window holds no copy of a
 * setting that could go stale. The debug handlers act on the player data directly; choosing a
 * configuration version there resets that data before the level is loaded again.
 */
#include "ui/views/SettingView.h"

#include <cstdlib>
#include <string>

#include "engine/app/Application.h"
#include "engine/scene/TypeRegistry.h"
#include "gamedata/Common.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "gamedata/PlayerData.h"
#include "gamedata/PreloadResourceData.h"
#include "gamedata/ScenesApiManager.h"
#include "gamedata/Voice.h"
#include "gamedata/tables/ClothTemplate.h"
#include "gamedata/tables/PetTemplate.h"
#include "native/QZNative.h"
#include "services/consent/Gdpr.h"
#include "services/iap/IapManager.h"
#include "services/tracking/CopperHearthHelper.h"
#include "ui/UIManager.h"
#include "ui/widgets/EventHandle.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/ResultRoads.h"
#include "ui/widgets/UiNodes.h"

namespace {
// The A/B configuration versions of the debug drop-down's entries, in entry order.
constexpr int kFirstABVersion = 1090;
// The first four entries stand for 1090 to 1093. The last one is the fallback of ABEntryOf, yet
// choosing it still passes a number on: 1090 + 4 = 1094, which ABEntryOf maps back to entry 4.
constexpr int kABEntries = 5;
}  // namespace

void SettingView::Awake() {
    engine::Transform* t = transform();
    CloseBtn = uinodes::Node(t, "Frame/Close");
    MusicBtn = uinodes::Node(t, "Buttons/Music");
    VoiceBtn = uinodes::Node(t, "Buttons/Voice");
    ShakeBtn = uinodes::Node(t, "Buttons/Shake");
    GDPR_Btn = uinodes::Node(t, "GDPR_Btn");
    Restore_Btn = uinodes::Node(t, "Restore_Btn");
    BrioInfoIconGrid = uinodes::Node(t, "BrioInfo/IconGrid");
    DebugNode = uinodes::Node(t, "Debug");
    AddCoinButton = uinodes::Node(t, "Debug/AddCoinBtn");
    UnlockVideoRewardBtn = uinodes::Node(t, "Debug/UnlockVideoRewardBtn");
    ABTestChooser = uinodes::Get<engine::Dropdown>(t, "Debug/Dropdown");

    EventHandle::RegistEvent<EventHandle::Click>(CloseBtn.get(), [this](engine::GameObject*) { OnClose(); });
    // The click area of a switch is its Click child, looked up from the button itself, hence the
    // null check before the lookup.
    if (MusicBtn) EventHandle::RegistEvent<EventHandle::Click>(uinodes::Node(MusicBtn.get(), "Click"), [this](engine::GameObject*) { OnMusic(); });
    if (VoiceBtn) EventHandle::RegistEvent<EventHandle::Click>(uinodes::Node(VoiceBtn.get(), "Click"), [this](engine::GameObject*) { OnVoice(); });
    if (ShakeBtn) EventHandle::RegistEvent<EventHandle::Click>(uinodes::Node(ShakeBtn.get(), "Click"), [this](engine::GameObject*) { OnShake(); });
    EventHandle::RegistEvent<EventHandle::Click>(GDPR_Btn.get(), [](engine::GameObject*) { Gdpr::GameSettingButtonGoDGPR(); });
    EventHandle::RegistEvent<EventHandle::Click>(Restore_Btn.get(), [](engine::GameObject*) { IapManager::RestorePurchase(); });
    if (BrioInfoIconGrid) {
        // The name of an icon's object is the key for its address and is read at the click, so
        // renaming a child of IconGrid changes what it opens.
        for (engine::Transform* icon : BrioInfoIconGrid->children()) {
            EventHandle::RegistEvent<EventHandle::Click>(icon, [](engine::GameObject* go) {
                engine::Application::OpenURL(PreloadResourceData::GetUrlByPlatformName(go->name()));
            });
        }
    }

    // Draws the stored state without calling a setter, so opening the window changes no setting.
    ShowSwitch(MusicBtn.get(), Voice::GetMusic());
    ShowSwitch(VoiceBtn.get(), Voice::GetVoice());
    ShowSwitch(ShakeBtn.get(), PlayerData::IsShake());

    EventHandle::RegistEvent<EventHandle::Click>(AddCoinButton.get(), [this](engine::GameObject*) { OnAddCoin(); });
    EventHandle::RegistEvent<EventHandle::Click>(UnlockVideoRewardBtn.get(), [this](engine::GameObject*) { OnUnlockAll(); });
    if (ABTestChooser) {
        // Set before listening, so that showing the version in force reloads nothing.
        ABTestChooser->SetValueWithoutNotify(ABEntryOf(CopperHearthHelper::remotVer));
        ABTestChooser->onValueChanged().Add([this](int entry) { OnABChosen(entry); });
    }
    // The debug handlers are already attached at this point, so showing the node again needs no
    // further wiring.
    uinodes::SetActive(DebugNode.get(), false);

    // Hides the switch alone; the stored vibration setting keeps its value.
    if (TARVI::QZNative::Instance()->IsIPad()) uinodes::SetActive(ShakeBtn.get(), false);
    uinodes::SetActive(GDPR_Btn.get(), Gdpr::IsEu());
    uinodes::SetActive(Restore_Btn.get(), false);
}

// Compares whole strings instead of parsing a number: "1092" matches at k = 2 and gives entry 2,
// while "01092" runs through the loop and gives 4. The result is therefore a valid entry index
// whatever the text.
int SettingView::ABEntryOf(const std::string& remoteVersion) {
    for (int k = 0; k < kABEntries - 1; ++k) {
        if (remoteVersion == std::to_string(kFirstABVersion + k)) return k;
    }
    return kABEntries - 1;
}

// On and Off are two child nodes, and exactly one of them is meant to be active, so both are set
// on every call.
void SettingView::ShowSwitch(engine::Transform* button, bool on) {
    if (!button) return;
    uinodes::SetActive(uinodes::Node(button, "On"), on);
    uinodes::SetActive(uinodes::Node(button, "Off"), !on);
}

void SettingView::OnMusic() {
    // Computed once and used for both the setter and the picture, so the two cannot disagree.
    const bool on = !Voice::GetMusic();
    Voice::SetMusic(on, true);
    ShowSwitch(MusicBtn.get(), on);
}

void SettingView::OnVoice() {
    const bool on = !Voice::GetVoice();
    Voice::SetVoice(on);
    // Played after the switch is on, so that the sound is heard.
    if (on) Common::PlaySoundEffect("Common:button");
    ShowSwitch(VoiceBtn.get(), on);
}

void SettingView::OnShake() {
    const bool on = !PlayerData::IsShake();
    PlayerData::SetIsShake(on);
    // Turning vibration on is answered with a pulse, sent after the setting is stored so that the
    // call runs with vibration already enabled.
    if (on) CommonHelper::Vibrate(2);
    ShowSwitch(ShakeBtn.get(), on);
}

void SettingView::OnClose() {
    UIManager::CloseWindow<SettingView>(true);
    // Sent after the window is closed. SuccessView listens for this event and shows its
    // cross-promotion again.
    EventListenerManager::SendEvent(ConstantDefine::SHOW_CROSS);
}

void SettingView::OnAddCoin() {
    // Stored before the event goes out, because COIN_REFRESH carries no amount and a listener has
    // to read the balance itself.
    PlayerData::SetCoinCount(PlayerData::CoinCount() + 10000);
    EventListenerManager::SendEvent(ConstantDefine::COIN_REFRESH);
    MessageBox::Create("COIN ADD 10000!!!!!");
}

void SettingView::OnUnlockAll() {
    for (const ClothTemplate* row : ClothTemplate::Lis()) {
        // Rows whose GetWay is 0 are left out. The table keys are text, and atoi turns a key that
        // does not start with a number into 0 instead of failing.
        if (row->GetWay != 0) PlayerData::AddOwnSkin(std::atoi(row->key.c_str()));
    }
    for (const PetTemplate* row : PetTemplate::Lis()) {
        if (row->GetWay != 0) PlayerData::AddOwnPet(std::atoi(row->key.c_str()));
    }
    MessageBox::Create("Unlocked All Skin And Pet!!!!");
}

// The order matters: the player data is reset and initialised, the version is set (entry 2 gives
// 1092), the stage configuration is loaded after that, and the level comes last so that it starts
// from the new data.
void SettingView::OnABChosen(int entry) {
    PlayerData::ResetData();
    PlayerData::Init();
    CopperHearthHelper::ResetConversion(kFirstABVersion + entry);
    PreloadResourceData::LoadStageConfigData();
    ResultRoads::LoadCurrentLevel(ScenesApiManager::ShowStartView);
}

ENGINE_REGISTER_COMPONENT(SettingView, BaseView) {}
