/*
 * Settles a won level while it shows the result. Init pays the level's coins, records the pass,
 * moves the level index on, starts the skin progress and opens the follow-up popups, in an order
 * that later steps depend on. LastLevelIndex keeps the finished level, since the player's current
 * index has usually moved on by then. A rewarded video can multiply the coins by the factor under
 * a moving arrow, and a suit earned by progress waits in earnedSuit_ until its popup opens. Close
 * stores a suit that was not offered and undoes the level-wide state.
 */
#include "ui/views/SuccessView.h"

#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/storage/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Sprite.h"
#include "gamedata/Common.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "gamedata/PlayerData.h"
#include "gamedata/ScenesApiManager.h"
#include "gamedata/Voice.h"
#include "gamedata/tables/ClothTemplate.h"
#include "gamedata/tables/LevelTemplate.h"
#include "gamedata/tables/SuitClothTemplate.h"
#include "level/GameLogic.h"
#include "services/ads/RewardAdsManager.h"
#include "services/analytics/GameAnalyticsHelper.h"
#include "ui/UIManager.h"
#include "ui/views/CoinView.h"
#include "ui/views/GameView.h"
#include "ui/views/SkinRewardView.h"
#include "ui/widgets/EventHandle.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/ResultRoads.h"
#include "ui/widgets/UiNodes.h"

using Popup = CopperHearthHelper::PopupType;
using Action = CopperHearthHelper::PopupAction;

namespace {
// Either flag is enough to select the SkinProgressFactor_92 column when the skin progress grows.
bool BodyChange() { return PlayerData::change_body_normal_level || PlayerData::change_body_normal_level_win; }
}  // namespace

void SuccessView::Awake() {
    engine::Transform* t = transform();
    NextButton = uinodes::Node(t, "NextBtnParent/NextBtn");
    CloseBtn = uinodes::Node(t, "Close");
    RewardButton = uinodes::Node(t, "RewardBtn");
    TurntableNode = uinodes::Node(t, "TurntableNode");
    ArrowAnimation = uinodes::Get<engine::Animation>(t, "TurntableNode/ArrowNode");
    PassLevelCoinNode = uinodes::Node(t, "PassLevelCoinNode");
    PassCoinCount = uinodes::Get<engine::Text>(t, "PassLevelCoinNode/Text");
    RewardCoinCount = uinodes::Get<engine::Text>(t, "RewardBtn/Text");
    SkinProgressNode = uinodes::Node(t, "SkinProgressNode");
    BoySkinFrame = uinodes::Get<engine::Image>(t, "SkinProgressNode/Boy/Frame");
    BoySkinProgressBar = uinodes::Get<engine::Image>(t, "SkinProgressNode/Boy/Bar");
    GirlSkinFrame = uinodes::Get<engine::Image>(t, "SkinProgressNode/Girl/Frame");
    GirlSkinProgressBar = uinodes::Get<engine::Image>(t, "SkinProgressNode/Girl/Bar");
    SkinProgressTxt = uinodes::Get<engine::Text>(t, "SkinProgressNode/ProgressNode/Text");
    // Stays null if the node is missing or is not a RectTransform, so Init and OnDestroy test it
    // before use.
    if (engine::Transform* cross = uinodes::Node(t, "CrossPromo")) CrossPromoNode = dynamic_cast<engine::RectTransform*>(cross);

    EventHandle::RegistEvent<EventHandle::Click>(NextButton.get(), [this](engine::GameObject*) { OnNext(); });
    EventHandle::RegistEvent<EventHandle::Click>(RewardButton.get(), [this](engine::GameObject*) { OnReward(); });
    EventHandle::RegistEvent<EventHandle::Click>(CloseBtn.get(), [this](engine::GameObject*) { OnClose(); });

    // Read while the window wakes, so the level must have set its coin count before opening it.
    if (PassCoinCount) PassCoinCount->SetText(std::to_string(GameLogic::CurrentLevelAddCoinCount));
    uinodes::SetActive(SkinProgressNode.get(), true);
    uinodes::SetActive(NextButton.get(), true);
    uinodes::SetActive(CloseBtn.get(), true);
    // Tracked here because the current index still names the finished level; Init moves it on.
    GameAnalyticsHelper::TrackLevelEvent(static_cast<int>(GameAnalyticsHelper::LevelEventAction::LevelComplete),
                                         PlayerData::CurrentLevelIndex(), 0);
    if (engine::Transform* points = uinodes::Node(t, "TurntableNode/PointNode")) {
        // The order of the children matters: RefreshRewardCount takes neighbouring points as the
        // left and right edges of a segment.
        for (engine::Transform* p : points->children()) MultiplyPoints.emplace_back(p);
    }
    // Closing the settings window or the reward popup sends this event, which brings back the
    // promotion hidden behind them.
    EventListenerManager::RegisterEventListener<>(this, ConstantDefine::SHOW_CROSS, [this] {
        CommonHelper::ShowCross(AdsManager::ECrossType::SuccessView, CrossPromoNode.get());
    });
}

void SuccessView::Init(const engine::Args& args) {
    BaseView::Init(args);
    // From here on the promotion is a sibling of the window and no longer goes away with it, which
    // is why OnDestroy destroys it separately.
    if (CrossPromoNode) CrossPromoNode->SetParent(transform()->parent(), true);
    CommonHelper::ShowCross(AdsManager::ECrossType::SuccessView, CrossPromoNode.get());
    const auto endType = args.Get<CopperHearthHelper::LevelEndType>(0, CopperHearthHelper::LevelEndType::Win);
    Voice::StopBackMusic();
    CommonHelper::PlayAudio("win");
    CommonHelper::Vibrate(2);
    // Must be taken before SetCurrentLevelIndexNext below; the tables, the rating prompt and the
    // bonus lookup refer to the finished level.
    LastLevelIndex = PlayerData::CurrentLevelIndex();
    // Kept for the time the result is on screen; Close and OnDestroy both reset it.
    ScenesApiManager::InResultLevelIndex = LastLevelIndex;
    ScenesApiManager::InResultClearCount = PlayerData::LevelClearCount();
    RefreshRewardCount();
    // The plain amount is paid on opening, so leaving without the video costs the player nothing,
    // and OnReward has to add just the difference.
    PlayerData::SetCoinCount(PlayerData::CoinCount() + GameLogic::CurrentLevelAddCoinCount);
    UIManager::OpenWindow<CoinView>();
    PlayerData::SetLevelPass(LastLevelIndex);
    // A reward level does not move the player on. For a normal level the index and clear count are
    // copied before the step, so they still describe the level just won.
    if (!GameLogic::IsRewardLevel) {
        ScenesApiManager::InRewardLevelIndex = PlayerData::CurrentLevelIndex();
        ScenesApiManager::InRewardClearCount = PlayerData::LevelClearCount();
        PlayerData::SetCurrentLevelIndexNext();
    }
    ShowSkinProgressGrowth();
    // A level ended with Failed_Skip is not reported from here, though it goes through the rest of
    // the settlement.
    if (endType != CopperHearthHelper::LevelEndType::Failed_Skip) ResultRoads::ReportLevelEnd(endType);
    ResultRoads::TrackPopup(Popup::MultiplicityCoinPopup, Action::StartPopup, 0, 0, 0);
    // The outfit comes before the pet, so at most one try-on popup opens. While it is open,
    // OfferEarnedSuit queues an earned suit instead of opening a second one.
    if (GameLogic::TryOnSkinId > 0) {
        UIManager::OpenWindow<SkinRewardView>(-1, engine::Args::Of(GameLogic::TryOnSkinId, true, false));
        CommonHelper::HideCross(CrossPromoNode.get());
        ResultRoads::TrackPopup(Popup::TryOnSkinPopup, Action::StartPopup, 0, GameLogic::TryOnSkinId, 0);
    } else if (GameLogic::TryOnPetId > 0) {
        UIManager::OpenWindow<SkinRewardView>(-1, engine::Args::Of(GameLogic::TryOnPetId, true, true));
        CommonHelper::HideCross(CrossPromoNode.get());
        ResultRoads::TrackPopup(Popup::TryOnPetPopup, Action::StartPopup, 0, GameLogic::TryOnPetId, 0);
    }
    ResultRoads::ShowResultInterstitial(LastLevelIndex, false);
    // Both thresholds are inclusive and compare the finished level, not the one that comes next.
    if (LastLevelIndex >= ConstantDefine::ShowFirstRateLevel) Common::ShowFirstTimeRate();
    if (LastLevelIndex >= ConstantDefine::ShowNotificationLevel) Common::RegisterNotification();
    if (!PlayerData::CheckShopBundleBought()) {
        // The bundle popup needs a table row with PopBundle equal to 1; a level without a row
        // opens none.
        const LevelTemplate* row = LevelTemplate::Tem(LastLevelIndex);
        if (row && row->PopBundle == 1) UIManager::OpenWindowByName("BundlePopView", -1, {});
    }
}

void SuccessView::RefreshRewardCount() {
    // Five segments need six edges, as the last step reads index k + 1 = 5.
    if (ArrowAnimation && MultiplyPoints.size() >= 6) {
        const float a = ArrowAnimation->transform()->position().x;
        static const int kMultipliers[5] = {2, 3, 5, 3, 2};
        for (int k = 0; k < 5; ++k) {
            const float lo = MultiplyPoints[k] ? MultiplyPoints[k]->position().x : 0;
            const float hi = MultiplyPoints[k + 1] ? MultiplyPoints[k + 1]->position().x : 0;
            // A segment excludes its left edge and includes its right one, so a shared edge
            // belongs to one segment. With points at 0, 100, 200, 300, 400 and 500, an arrow at
            // 250 falls into the third and gives 5, while at exactly 200 it gives 3. At 0 or
            // beyond 500 nothing matches and the previous multiplier stays.
            if (lo < a && a <= hi) {
                CoinMultiply = kMultipliers[k];
                break;
            }
        }
    }
    // Shows the full multiplied amount, including the part Init pays: 40 coins at 5 read "+200".
    if (RewardCoinCount) RewardCoinCount->SetText("+" + std::to_string(CoinMultiply * GameLogic::CurrentLevelAddCoinCount));
}

void SuccessView::Update() {
    // Once the arrow stops, the multiplier is no longer recomputed, which freezes it at the value
    // shown.
    if (ArrowAnimation && ArrowAnimation->isPlaying()) RefreshRewardCount();
    // An earned suit waits for an open suit popup (the try-on offer) to close.
    if (offerQueued_ && !UIManager::GetWindow<SkinRewardView>()) {
        // Cleared before the call, because OfferEarnedSuit sets it again if it finds a popup open.
        offerQueued_ = false;
        OfferEarnedSuit(earnedSuit_);
    }
}

void SuccessView::OnReward() {
    // The button's children route their clicks here too: once paid, nothing more.
    if (IsGrowSkin || IsClick || IsRewarded) return;
    ResultRoads::TrackPopup(Popup::MultiplicityCoinPopup, Action::ClickVideo, CoinMultiply, 0, 0);
    IsClick = true;
    // Stopped before the video, so that the factor tracked, displayed and paid is the same one.
    if (ArrowAnimation) ArrowAnimation->Stop();
    engine::Ref<SuccessView> self(this);
    RewardAdsManager::ShowRewardAds(
        AdsManager::ERewardVideoType::Multiplicity_Coin,
        [self](bool granted) {
            if (!self) return;
            SuccessView& v = *self;
            // A repeated grant matches neither branch: it pays nothing and shows no error.
            if (granted && !v.IsRewarded) {
                v.IsRewarded = true;
                ResultRoads::TrackPopup(Popup::MultiplicityCoinPopup, Action::FinishedVideo, v.CoinMultiply, 0, 0);
                // The start point sent with COIN_ADD; it stays at the origin when the button or
                // its icon is missing.
                engine::Vector3 from{0, 0, 0};
                if (engine::Transform* button = v.RewardButton.get()) {
                    uinodes::SetActive(button->Find("Video"), false);
                    if (auto* image = button->gameObject()->GetComponent<engine::Image>()) image->SetEnabled(false);
                    if (auto* animator = button->gameObject()->GetComponent<engine::Animator>()) animator->SetEnabled(false);
                    engine::Vector3 e = button->localEulerAngles();
                    // With its animator switched off, the button would keep whatever tilt it had
                    // at that moment, so its z rotation goes back to 0.
                    button->SetLocalEulerAngles({e.x, e.y, 0});
                    if (engine::Transform* icon = button->Find("Icon")) from = icon->position();
                }
                // Paid here, once; the coin counter only shows it.
                const int extra = GameLogic::CurrentLevelAddCoinCount * (v.CoinMultiply - 1);
                PlayerData::SetCoinCount(PlayerData::CoinCount() + extra);
                EventListenerManager::SendEvent(ConstantDefine::COIN_ADD, extra, from);
            } else if (!granted) {
                MessageBox::Create(Common::GetString("ui_error_3"));
                // The offer stays open after a refusal, and the moving arrow may give the next
                // attempt another factor.
                if (v.ArrowAnimation) v.ArrowAnimation->Play();
            }
            v.IsClick = false;
        },
        [self] {
            if (!self) return;
            // Recovers as a refusal does, but without the message.
            if (self->ArrowAnimation) self->ArrowAnimation->Play();
            self->IsClick = false;
        });
}

// The order of ClothIds decides the picture: the first cloth goes to the boy, the second to the
// girl, and further ids are ignored. With fewer ids or an unknown cloth the image keeps what it
// had.
void SuccessView::SetProgressSkinIcon(int suitId) {
    const SuitClothTemplate* suit = SuitClothTemplate::Tem(suitId);
    if (!suit) return;
    std::vector<std::string> ids;
    std::stringstream in(suit->ClothIds);
    // Empty pieces are kept so that positions hold: in ",205" the id 205 still has index 1 and
    // belongs to the girl.
    for (std::string id; std::getline(in, id, ',');) ids.push_back(id);
    auto set = [](engine::Image* image, const std::string& sprite) {
        if (!image) return;
        image->SetSprite(engine::Resources::Load<engine::Sprite>(sprite));
        // Applied after the sprite is set, since the size is taken from the new sprite.
        image->SetNativeSize();
    };
    engine::Image* frames[2] = {BoySkinFrame.get(), GirlSkinFrame.get()};
    engine::Image* bars[2] = {BoySkinProgressBar.get(), GirlSkinProgressBar.get()};
    for (std::size_t i = 0; i < 2 && i < ids.size(); ++i) {
        const ClothTemplate* cloth = ClothTemplate::Tem(ids[i]);
        if (!cloth) continue;
        set(frames[i], "UI/SkinIcon/" + cloth->Icon + "_2");
        set(bars[i], "UI/SkinIcon/" + cloth->Icon);
    }
}

void SuccessView::RefreshSkin() {
    // Uses the same arguments as ShowSkinProgressGrowth, so both pick the suit by the same rule.
    // Just the icons change here; the bar and its percentage are left alone.
    const int suit = CommonHelper::GetNoOwnSkin(true, false);
    if (suit <= 0) {
        uinodes::SetActive(SkinProgressNode.get(), false);
        return;
    }
    SetProgressSkinIcon(suit);
}

void SuccessView::ShowSkinProgressGrowth() {
    const int suit = CommonHelper::GetNoOwnSkin(true, false);
    // Without a suit to work towards, the stored progress is left as it is and no growth starts,
    // so the buttons are not held back.
    if (suit <= 0) {
        uinodes::SetActive(SkinProgressNode.get(), false);
        return;
    }
    uinodes::SetActive(SkinProgressNode.get(), true);
    SetProgressSkinIcon(suit);
    const int origin = PlayerData::CurrentSkinProgress();
    // A reward level has its own index for the row, since LastLevelIndex names the normal level.
    // Without a row the factor is 0 and the bar stays where it was.
    const LevelTemplate* row = LevelTemplate::Tem(GameLogic::IsRewardLevel ? GameLogic::CurrentRewardLevelIndex : LastLevelIndex);
    const int factor = row ? (BodyChange() ? row->SkinProgressFactor_92 : row->SkinProgressFactor) : 0;
    int end = origin + factor;
    bool earned = false;
    // From 40 with a factor of 30, 70 is stored and shown. From 80 the sum is 110: the bar stops
    // at 100, 0 is stored, and the surplus 10 is dropped. The new value is stored before the
    // animation, so leaving early does not lose it.
    if (end >= 100) {
        PlayerData::SetCurrentSkinProgress(0);
        earned = true;
        end = 100;
    } else {
        PlayerData::SetCurrentSkinProgress(end);
    }
    // Zero means that no suit is waiting; the id stays here until OfferEarnedSuit has opened its
    // popup.
    if (earned) earnedSuit_ = suit;
    auto show = [this](int value) {
        if (SkinProgressTxt) SkinProgressTxt->SetText(std::to_string(value) + "%");
        if (BoySkinProgressBar) BoySkinProgressBar->SetFillAmount(value / 100.f);
        if (GirlSkinProgressBar) GirlSkinProgressBar->SetFillAmount(value / 100.f);
    };
    show(origin);
    // Holds back OnNext and OnReward for the one second the bar takes; OnClose does not look at
    // it.
    IsGrowSkin = true;
    // Shared by the getter and the setter below, which outlive this call.
    auto value = std::make_shared<int>(origin);
    // Bound to this window: it dies with it, and Close keeps an unoffered suit.
    growTween_ = engine::tween::To<int>(
                     this, [value] { return *value; },
                     [value, show](const int& v) {
                         *value = v;
                         show(v);
                     },
                     end, 1.f)
                     .SetEase(engine::tween::Ease::Linear)
                     .OnComplete([this] {
                         // Cleared before the offer, so the buttons work again even when no suit
                         // was earned.
                         IsGrowSkin = false;
                         if (earnedSuit_ > 0) OfferEarnedSuit(earnedSuit_);
                     });
}

void SuccessView::OfferEarnedSuit(int suitId) {
    // Update retries once the open popup is gone; earnedSuit_ keeps the id until then.
    if (UIManager::GetWindow<SkinRewardView>()) {
        offerQueued_ = true;
        return;
    }
    // If the popup does not open, earnedSuit_ stays set and Close turns it back into full
    // progress. It is cleared after a successful opening, so the suit is not offered twice.
    if (!UIManager::OpenWindow<SkinRewardView>(-1, engine::Args::Of(suitId, false, false))) return;
    earnedSuit_ = 0;
    CommonHelper::HideCross(CrossPromoNode.get());
    ResultRoads::TrackPopup(Popup::ProgressSkinPopup, Action::StartPopup, 0, suitId, 0);
}

// Zero stands for no bonus level, and so does a missing row; another value is handed on to
// CoinLevelView.
int SuccessView::BonusLevel() const {
    const LevelTemplate* row = LevelTemplate::Tem(LastLevelIndex);
    return row ? row->IsAdditionLevel_71 : 0;
}

void SuccessView::OnNext() {
    // Leaving waits for the bar, so an earned suit gets its offer first.
    if (IsGrowSkin) return;
    if (!PlayerData::reward_level) return ToNext(CopperHearthHelper::LevelStartType::Result_Next);
    if (GameLogic::IsRewardLevel) return ToNext(CopperHearthHelper::LevelStartType::RewardResultToNext);
    // Reached just for a normal level with reward levels enabled. The result window stays open
    // beneath the bonus offer.
    if (const int bonus = BonusLevel()) {
        UIManager::OpenWindowByName("CoinLevelView", -1, engine::Args::Of(bonus));
        CommonHelper::HideCross(CrossPromoNode.get());
        return;
    }
    ToNext(CopperHearthHelper::LevelStartType::Result_Next);
}

void SuccessView::ToNext(CopperHearthHelper::LevelStartType startType) {
    UIManager::CloseWindow<GameView>(true);
    UIManager::CloseWindow<SuccessView>(true);
    // The start type is a parameter, so nothing after the closing calls reads a member of this
    // window.
    ResultRoads::StartCurrentLevel(startType);
}

void SuccessView::OnClose() {
    if (PlayerData::reward_level && !GameLogic::IsRewardLevel) {
        if (const int bonus = BonusLevel()) {
            // Passes a second value, false, which sets this call apart from the one in OnNext that
            // sends the bonus alone.
            UIManager::OpenWindowByName("CoinLevelView", -1, engine::Args::Of(bonus, false));
            CommonHelper::HideCross(CrossPromoNode.get());
            return;
        }
    }
    ResultRoads::LoadCurrentLevel(true);
}

void SuccessView::Close() {
    BaseView::Close();
    // Stopped before earnedSuit_ is examined, so the end of the animation cannot offer the suit in
    // the middle of closing.
    growTween_.Kill(false);
    IsGrowSkin = false;
    // A suit earned but not yet offered stays earned: the next win offers it.
    if (earnedSuit_ > 0) PlayerData::SetCurrentSkinProgress(100);
    // Reset once it has been stored, so closing a second time does not write 100 again.
    earnedSuit_ = 0;
    offerQueued_ = false;
    // These flags describe the level just finished. OnNext and OnClose read them before the window
    // closes, and left set they would mark the next level as special too.
    GameLogic::IsRewardLevel = false;
    GameLogic::IsSpecialLevel = false;
    CommonHelper::HideCross(CrossPromoNode.get());
    // From here on the effects of Init are undone: the result data, the win sound, the stopped
    // music and the coin window.
    ScenesApiManager::ResetInResultData();
    CommonHelper::StopAudio("win");
    Voice::PlayBgMusic();
    UIManager::CloseWindow<CoinView>(true);
    CopperHearthHelper::LevelClose();
}

void SuccessView::OnDestroy() {
    // Repeats part of Close so that a window destroyed without it leaves no running animation and
    // no result data behind.
    growTween_.Kill(false);
    // Init moved this node out of the window, so destroying the window does not remove it.
    if (CrossPromoNode) engine::Object::Destroy(CrossPromoNode->gameObject());
    EventListenerManager::UnregisterEventListener(this, ConstantDefine::SHOW_CROSS);
    ScenesApiManager::ResetInResultData();
    BaseView::OnDestroy();
}

ENGINE_REGISTER_COMPONENT(SuccessView, BaseView) {}
