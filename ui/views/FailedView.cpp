/*
 * Handles a lost level from the moment its window appears until the player leaves it. Awake binds
 * the buttons and hides the retry button, Init switches the audio, reports the loss and starts the
 * countdown, and Update runs that countdown down to an automatic retry. Retry and a granted skip
 * close both this window and the GameView beneath before moving on. IsClick and the time scale are
 * shared between OnSkip and its ad callbacks, so each way out of the ad has to restore both.
 */
#include "ui/views/FailedView.h"

#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "gamedata/Common.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/PlayerData.h"
#include "gamedata/Voice.h"
#include "level/GameLogic.h"
#include "services/ads/RewardAdsManager.h"
#include "services/analytics/GameAnalyticsHelper.h"
#include "ui/UIManager.h"
#include "ui/views/GameView.h"
#include "ui/views/SuccessView.h"
#include "ui/widgets/EventHandle.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/ResultRoads.h"
#include "ui/widgets/UiNodes.h"

using Start = CopperHearthHelper::LevelStartType;

void FailedView::Awake() {
    engine::Transform* t = transform();
    RetryButton = uinodes::Node(t, "RetryBtn");
    CloseBtn = uinodes::Node(t, "Close");
    SkipBtn = uinodes::Node(t, "SkipBtn");
    DownIcon = uinodes::Get<engine::Image>(t, "Cooldown/DownIcon");
    DownTxt = uinodes::Get<engine::Text>(t, "Cooldown/Text");
    EventHandle::RegistEvent<EventHandle::Click>(RetryButton.get(), [this](engine::GameObject*) { Retry(Start::Result_Restart); });
    EventHandle::RegistEvent<EventHandle::Click>(CloseBtn.get(), [](engine::GameObject*) { ResultRoads::LoadCurrentLevel(true); });
    EventHandle::RegistEvent<EventHandle::Click>(SkipBtn.get(), [this](engine::GameObject*) { OnSkip(); });
    GameAnalyticsHelper::TrackLevelEvent(static_cast<int>(GameAnalyticsHelper::LevelEventAction::LevelFail),
                                         PlayerData::CurrentLevelIndex(), 0);
    if (RetryButton) {
        // The template's scale is saved before it is zeroed, because Init grows the button back to
        // exactly this size.
        OriginRetrySize = RetryButton->localScale();
        RetryButton->SetLocalScale({0, 0, 0});
    }
}

void FailedView::Init(const engine::Args& args) {
    BaseView::Init(args);
    Voice::StopBackMusic();
    CommonHelper::PlayAudio("lose");
    ResultRoads::ReportLevelEnd(CopperHearthHelper::LevelEndType::Failed);
    if (RetryButton) {
        auto seq = engine::tween::Sequence::Create();
        // The button waits 2.5 s and grows for 0.5 s, so it has its full size 3 s after Init.
        seq.AppendInterval(2.5f).Append(engine::tween::DOScale(RetryButton.get(), OriginRetrySize, 0.5f));
        seq.SetTarget(RetryButton.get());
    }
    CurrentTime = ConstantDefine::FailedSkipTime;
    ResultRoads::ShowResultInterstitial(PlayerData::CurrentLevelIndex(), true);
}

void FailedView::Update() {
    if (!IsDownTime) return;
    CurrentTime -= engine::Time::deltaTime();
    // The cast cuts off the fraction, so adding 1 shows the second in progress: 9.4 s left reads
    // 10, and 0.3 s left reads 1.
    if (DownTxt) DownTxt->SetText(std::to_string(static_cast<int>(CurrentTime + 1)));
    if (DownIcon) DownIcon->SetFillAmount(CurrentTime / ConstantDefine::FailedSkipTime);
    if (CurrentTime <= 0) {
        // Cleared before Retry so that a further Update returns at once and can't start the level
        // twice.
        IsDownTime = false;
        Retry(Start::FailedToNext);
    }
}

void FailedView::Retry(CopperHearthHelper::LevelStartType startType) {
    UIManager::CloseWindow<FailedView>(true);
    UIManager::CloseWindow<GameView>(true);
    ResultRoads::StartCurrentLevel(startType);
}

void FailedView::OnSkip() {
    if (IsClick) return;
    IsClick = true;
    engine::Time::SetTimeScale(0);
    // The callbacks hold a Ref instead of this, because the granted branch closes the window
    // before IsClick is reset; the reset is skipped if the view is gone.
    engine::Ref<FailedView> self(this);
    RewardAdsManager::ShowRewardAds(
        AdsManager::ERewardVideoType::Failed_Skip,
        [self](bool granted) {
            engine::Time::SetTimeScale(1);
            if (granted) {
                AdsManager::ResetInterstitialTimer();
                // From here on GameView::OnSkip ignores clicks, so the level can't be skipped a
                // second time.
                GameLogic::GameToResult = true;
                UIManager::CloseWindow<FailedView>(true);
                UIManager::CloseWindow<GameView>(true);
                CopperHearthHelper::LevelOpen();
                UIManager::OpenWindow<SuccessView>(-1, engine::Args::Of(CopperHearthHelper::LevelEndType::Failed_Skip));
            } else {
                MessageBox::Create(Common::GetString("ui_error_3"));
            }
            if (self) self->IsClick = false;
        },
        [self] {
            if (self) self->IsClick = false;
            engine::Time::SetTimeScale(1);
        });
}

// Undoes the audio change made in Init: the lose sound stops and the background music comes back.
void FailedView::Close() {
    BaseView::Close();
    CommonHelper::StopAudio("lose");
    Voice::PlayBgMusic();
    CopperHearthHelper::LevelClose();
}

ENGINE_REGISTER_COMPONENT(FailedView, BaseView) {}
