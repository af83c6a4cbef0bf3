/*
 * Takes an id and two flags in Init, shows either a pet or a suit for them, and grants it after a
 * rewarded video. The same three fields later decide the ad placement, the tracked popup type and
 * what is written to the player data, so they must stay unchanged while the popup is open. The
 * video answers through callbacks, during which IsClick keeps the button locked. The popup ends in
 * CloseView, reached from a refusal or by a delayed call made by name.
 */
#include "ui/views/SkinRewardView.h"

#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "gamedata/Common.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "gamedata/PlayerData.h"
#include "gamedata/tables/PetTemplate.h"
#include "gamedata/tables/SuitClothTemplate.h"
#include "level/character/AllSkinChangeController.h"
#include "services/ads/RewardAdsManager.h"
#include "ui/UIManager.h"
#include "ui/views/SuccessView.h"
#include "ui/widgets/EventHandle.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/ResultRoads.h"
#include "ui/widgets/UiNodes.h"

using Popup = CopperHearthHelper::PopupType;
using Action = CopperHearthHelper::PopupAction;

namespace {

// The cloth ids of a suit, in the order the table lists them.
std::vector<int> SuitCloths(const SuitClothTemplate& suit) {
    std::vector<int> ids;
    std::stringstream in(suit.ClothIds);
    for (std::string id; std::getline(in, id, ',');) {
        // Empty pieces are dropped, so "101,,205" gives 101 and 205. Text that does not start with
        // a number becomes 0.
        if (!id.empty()) ids.push_back(std::atoi(id.c_str()));
    }
    return ids;
}

}  // namespace

// Does no more than look up nodes and attach clicks; what is shown depends on the arguments, which
// arrive in Init.
void SkinRewardView::Awake() {
    engine::Transform* t = transform();
    ShowNode = uinodes::Node(t, "Node/ShowNode");
    GettenNode = uinodes::Node(t, "Node/GettenNode");
    SkinTitleNode = uinodes::Node(t, "Node/ShowNode/SkinTitle");
    PetTitleNode = uinodes::Node(t, "Node/ShowNode/PetTitle");
    SureButton = uinodes::Node(t, "Node/ShowNode/Btns/SureBtn");
    NoThanks = uinodes::Node(t, "Node/ShowNode/Btns/NoThanks");
    SkinModel = uinodes::Node(t, "Node/ModelNode/Skin");
    PetModel = uinodes::Node(t, "Node/ModelNode/Pet");
    EventHandle::RegistEvent<EventHandle::Click>(SureButton.get(), [this](engine::GameObject*) { OnSure(); });
    EventHandle::RegistEvent<EventHandle::Click>(NoThanks.get(), [this](engine::GameObject*) { OnNoThanks(); });
}

void SkinRewardView::Init(const engine::Args& args) {
    BaseView::Init(args);
    CurrentId = args.Get<int>(0, -1);
    IsTryOn = args.Get<bool>(1, false);
    IsPet = args.Get<bool>(2, false);
    // Zero and negative ids both mean that there is no reward, which is also what a missing
    // argument gives through the default of -1. The popup stays open here, and NoThanks still
    // closes it.
    if (CurrentId <= 0) {
        engine::Debug::LogError(std::string(IsPet ? "宠物ID = " : "服装套数ID = ") + std::to_string(CurrentId) +
                                "数据出错！！！！！！！！！！！！");
        return;
    }
    // An id the tables do not know offers nothing: the popup closes.
    if (IsPet ? PetTemplate::Tem(CurrentId) == nullptr : SuitClothTemplate::Tem(CurrentId) == nullptr) {
        engine::Debug::LogError(std::string("SkinRewardView: no ") + (IsPet ? "PetTemplate" : "SuitClothTemplate") + " row " +
                                std::to_string(CurrentId) + "; the popup closes");
        // Deferred through Invoke instead of closing from inside Init. The name must match the one
        // registered at the end of the file.
        Invoke("CloseView", 0.f);
        return;
    }
    // Titles and models are set as pairs in both branches, so the result does not depend on which
    // of them the template leaves active.
    if (IsPet) {
        uinodes::SetActive(PetTitleNode.get(), true);
        uinodes::SetActive(PetModel.get(), true);
        uinodes::SetActive(SkinTitleNode.get(), false);
        uinodes::SetActive(SkinModel.get(), false);
        CommonHelper::CreatePet(CurrentId, PetModel.get(), true);
        return;
    }
    uinodes::SetActive(PetModel.get(), false);
    uinodes::SetActive(SkinModel.get(), true);
    engine::GameObject* figure = SkinModel ? SkinModel->gameObject() : nullptr;
    // The node is activated above first, so the trigger reaches an active figure.
    if (auto* animator = figure ? figure->GetComponent<engine::Animator>() : nullptr) animator->SetTrigger("To6");
    uinodes::SetActive(SkinTitleNode.get(), true);
    uinodes::SetActive(PetTitleNode.get(), false);
    auto* dresser = figure ? figure->GetComponent<AllSkinChangeController>() : nullptr;
    if (!dresser) return;
    // The row can be dereferenced without a check because an unknown suit id has already returned
    // above.
    for (int cloth : SuitCloths(*SuitClothTemplate::Tem(CurrentId))) dresser->ChangeCloth(cloth);
}

int SkinRewardView::PopupType() const {
    // The pet flag is tested first, so a pet is reported as a try-on whatever IsTryOn says.
    if (IsPet) return static_cast<int>(Popup::TryOnPetPopup);
    return static_cast<int>(IsTryOn ? Popup::TryOnSkinPopup : Popup::ProgressSkinPopup);
}

void SkinRewardView::OnSure() {
    // Opened without a valid reward: the button stays as the template shows it, inert.
    if (CurrentId <= 0 || IsClick) return;
    // Set before the video is requested, so a second click cannot start another one while the
    // first is pending.
    IsClick = true;
    const auto placement = IsPet ? AdsManager::ERewardVideoType::Level_TryOn_Pet
                                 : (IsTryOn ? AdsManager::ERewardVideoType::Level_TryOn_Skin : AdsManager::ERewardVideoType::Level_Result_Skin);
    const auto popup = static_cast<Popup>(PopupType());
    ResultRoads::TrackPopup(popup, Action::ClickVideo, 0, CurrentId);
    // The callbacks may run after the popup is gone, so they hold a checked reference in place of
    // a bare this.
    engine::Ref<SkinRewardView> self(this);
    RewardAdsManager::ShowRewardAds(
        placement,
        [self, popup](bool granted) {
            if (!self) return;
            SkinRewardView& v = *self;
            if (granted) {
                if (v.IsPet) {
                    ResultRoads::TrackPopup(popup, Action::FinishedVideo, 0, v.CurrentId);
                    CopperHearthHelper::TrackGetPet(v.CurrentId, static_cast<int>(CopperHearthHelper::GetPetType::TryOn));
                    PlayerData::GetNewPet(v.CurrentId);
                } else {
                    if (const SuitClothTemplate* suit = SuitClothTemplate::Tem(v.CurrentId)) {
                        // A suit is granted cloth by cloth: a suit listing "3,4" adds skins 3 and
                        // 4, while the tracking below reports the suit's own id.
                        for (int cloth : SuitCloths(*suit)) PlayerData::GetNewSkin(cloth);
                    }
                    const auto getType = v.IsTryOn ? CopperHearthHelper::GetSkinType::Level_TryOn : CopperHearthHelper::GetSkinType::Result;
                    CopperHearthHelper::TrackGetSkin(v.CurrentId, static_cast<int>(getType));
                    ResultRoads::TrackPopup(popup, Action::FinishedVideo, 0, v.CurrentId);
                    if (v.IsTryOn) {
                        // The win window may be showing this very suit as its progress goal, so it
                        // is asked to choose again now that the clothes are owned.
                        if (auto* win = UIManager::GetWindow<SuccessView>()) win->RefreshSkin();
                    }
                }
                // SureButton lies under ShowNode and disappears with it. That matters because
                // IsClick is released below while the popup stays up for another three seconds.
                uinodes::SetActive(v.ShowNode.get(), false);
                uinodes::SetActive(v.GettenNode.get(), true);
                v.Invoke("CloseView", 3.f);
            } else {
                // The reward stays on offer after a refusal, and the button works again once
                // IsClick is cleared.
                MessageBox::Create(Common::GetString("ui_error_3"));
            }
            v.IsClick = false;
        },
        [self] {
            // Nothing is granted and no message is shown on this path; it just unlocks the button.
            if (self) self->IsClick = false;
        });
}

void SkinRewardView::OnNoThanks() {
    ResultRoads::TrackPopup(static_cast<Popup>(PopupType()), Action::ClosePopup, 0, CurrentId);
    // A missing entry reads as 1, so the first refusal stores 2. Save follows at once so that the
    // step does not wait for a later write.
    engine::PlayerPrefs::SetInt(ConstantDefine::RESULT_REWARD_SKIN_INDEX,
                                engine::PlayerPrefs::GetInt(ConstantDefine::RESULT_REWARD_SKIN_INDEX, 1) + 1);
    engine::PlayerPrefs::Save();
    CloseView();
}

void SkinRewardView::CloseView() {
    UIManager::CloseWindow<SkinRewardView>(true);
    EventListenerManager::SendEvent(ConstantDefine::SHOW_CROSS);
}

// Makes CloseView reachable by name for the Invoke calls in Init and OnSure.
ENGINE_REGISTER_COMPONENT(SkinRewardView, BaseView) { t.Method("CloseView", &SkinRewardView::CloseView); }
