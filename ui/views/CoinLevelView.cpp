/*
 * Offers the bonus level and takes the player out of the win window by one of two roads. A granted
 * rewarded video leads from OnSure to EnterRewardLevel, while OnNoThanks goes on without the
 * bonus. IsClick holds back a second ad request while one is pending, and IsLeaving lets just one
 * road load a scene. Awake also prepares the texture that the guide video and its still frame
 * share.
 */
#include "ui/views/CoinLevelView.h"

#include <memory>

#include "engine/scene/TypeRegistry.h"
#include "gamedata/Common.h"
#include "gamedata/PreloadResourceData.h"
#include "gamedata/ScenesApiManager.h"
#include "level/GameLogic.h"
#include "services/ads/RewardAdsManager.h"
#include "services/tracking/CopperHearthHelper.h"
#include "ui/UIManager.h"
#include "ui/views/GameView.h"
#include "ui/views/SuccessView.h"
#include "ui/widgets/EventHandle.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/ResultRoads.h"
#include "ui/widgets/UiNodes.h"

namespace {
// The guide video's frame size, in pixels.
constexpr int kGuideWidth = 480, kGuideHeight = 360;
}  // namespace

void CoinLevelView::Awake() {
    engine::Transform* t = transform();
    SureButton = uinodes::Node(t, "Node/Btns/SureBtn");
    NoThanks = uinodes::Node(t, "Node/Btns/NoThanks");
    MovieTexture = uinodes::Get<engine::RawImage>(t, "Node/GuideVideo");
    MovieVideo = uinodes::Get<engine::VideoPlayer>(t, "Node/GuideVideo");
    EventHandle::RegistEvent<EventHandle::Click>(SureButton.get(), [this](engine::GameObject*) { OnSure(); });
    EventHandle::RegistEvent<EventHandle::Click>(NoThanks.get(), [this](engine::GameObject*) { OnNoThanks(); });
    if (SureButton) uinodes::SetActive(uinodes::Node(SureButton.get(), "Video"), true);
    // The guide video draws into the raw image's own texture; the still frame is copied
    // into it, so the area shows that frame until the video plays (and for good where no
    // video can be decoded).
    if (MovieTexture) {
        // The view gets a texture of its own, so video frames never overwrite the shared
        // VideoDefaultTexture.
        auto frame = std::make_shared<engine::Texture2D>(kGuideWidth, kGuideHeight);
        if (PreloadResourceData::VideoDefaultTexture) frame->CopyFrom(*PreloadResourceData::VideoDefaultTexture);
        frame->Apply();
        MovieTexture->SetTexture(frame);
        if (MovieVideo) MovieVideo->SetTargetTexture(frame);
    }
}

void CoinLevelView::Init(const engine::Args& args) {
    BaseView::Init(args);
    CurrentRewardLevelIndex = args.Get<int>(0, 0);
    // Without a bool in the second position IsNextInto keeps its value, which is true for a new
    // window.
    if (args.Is<bool>(1)) IsNextInto = args.Get<bool>(1, true);
}

void CoinLevelView::OnSure() {
    if (IsClick || IsLeaving) return;
    IsClick = true;
    // The ad callbacks can arrive after this window is gone, so they hold a checked reference
    // instead of a bare this.
    engine::Ref<CoinLevelView> self(this);
    RewardAdsManager::ShowRewardAds(
        AdsManager::ERewardVideoType::Into_Reward_Level,
        [self](bool granted) {
            if (!self) return;
            if (granted) {
                // Clearing IsClick does not reopen the button: EnterRewardLevel sets IsLeaving,
                // which OnSure tests as well.
                self->IsClick = false;
                self->EnterRewardLevel();
                return;
            }
            MessageBox::Create(Common::GetString("ui_error_3"));
            self->IsClick = false;
        },
        [self] {
            // This callback only frees the button for another try; it shows no message and enters
            // no level.
            if (self) self->IsClick = false;
        });
}

void CoinLevelView::EnterRewardLevel() {
    if (IsLeaving) return;
    IsLeaving = true;
    // Copied to a local because closing CoinLevelView below destroys this view; no member may be
    // read after that.
    const int bonus = CurrentRewardLevelIndex;
    UIManager::CloseWindow<SuccessView>(true);
    UIManager::CloseWindow<CoinLevelView>(true);
    UIManager::CloseWindow<GameView>(true);
    ScenesApiManager::ShowStartView = false;
    // The reward flag and index are set before the scene load and the tracking calls, so code that
    // reads them there sees the bonus level and not the ordinary one.
    GameLogic::IsRewardLevel = true;
    GameLogic::CurrentRewardLevelIndex = bonus;
    ScenesApiManager::Init();
    if (ScenesApiManager::Instance) ScenesApiManager::Instance->LoadSceneByIndex(bonus);
    CopperHearthHelper::LevelOpen();
    CopperHearthHelper::LevelStart(static_cast<int>(CopperHearthHelper::LevelStartType::Reward_Level));
}

void CoinLevelView::OnNoThanks() {
    if (IsLeaving) return;
    IsLeaving = true;
    // The next road closes the three windows here before starting the level; the other road closes
    // none itself and leaves the rest to LoadCurrentLevel.
    if (IsNextInto) {
        UIManager::CloseWindow<CoinLevelView>(true);
        UIManager::CloseWindow<SuccessView>(true);
        UIManager::CloseWindow<GameView>(true);
        ResultRoads::StartCurrentLevel(CopperHearthHelper::LevelStartType::NoThanksToNext);
    } else {
        ResultRoads::LoadCurrentLevel(true);
    }
}

ENGINE_REGISTER_COMPONENT(CoinLevelView, BaseView) {}
