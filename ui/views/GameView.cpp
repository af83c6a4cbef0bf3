/*
 * Keeps the level's display in step with play. Awake looks up the nodes and registers for the
 * events that carry love values, coins and dialog, and Init then fills in the starting values and
 * starts the timed reveals. Each frame Update moves the bars along with the runners and counts
 * towards the skip button. ShowsLoveBars decides in one place whether the bars exist for this
 * level, and the code using them tolerates empty refs. At the end of a level OverShowLevelTipAni
 * colours the result, and OnDestroy removes the listeners.
 */
#include "ui/views/GameView.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "gamedata/PlayerData.h"
#include "gamedata/PreloadResourceData.h"
#include "level/GuideController.h"
#include "level/character/CharacterBaseController.h"
#include "services/ads/RewardAdsManager.h"
#include "services/tracking/CopperHearthHelper.h"
#include "gamedata/Common.h"
#include "ui/UIManager.h"
#include "ui/views/SuccessView.h"
#include "ui/widgets/EventHandle.h"
#include "ui/widgets/LevelCaption.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/StageStrip.h"
#include "ui/widgets/UiNodes.h"

namespace {
// Finds the runner by object name and returns the node its bar should follow. A runner that isn't
// in the scene, or has no controller, gives null, and Update then leaves that bar where it is.
engine::Transform* ProgressNodeOf(const char* runner) {
    engine::GameObject* go = engine::GameObject::Find(runner);
    auto* c = go ? go->GetComponent<CharacterBaseController>() : nullptr;
    return c ? c->ProgressNode.get() : nullptr;
}
}  // namespace

// False on reward levels, and on special levels once change_body_normal_level_win is set; a
// special level without that flag still has bars. Awake, Init and RefreshLove all ask here, so the
// lookup, the reveal and the updates agree.
bool GameView::ShowsLoveBars() {
    return !GameLogic::IsRewardLevel && !(GameLogic::IsSpecialLevel && PlayerData::change_body_normal_level_win);
}

void GameView::Awake() {
    engine::Transform* t = transform();
    LevelCaption::FindInto(t, *this);
    LoveProgressNode = uinodes::Node(t, "LoveProgressNode");
    if (ShowsLoveBars()) {
        NpcLoveProgress = uinodes::Node(t, "LoveProgressNode/NpcLoveProgress");
        PlayerLoveProgress = uinodes::Node(t, "LoveProgressNode/PlayerLoveProgress");
        NpcProgressImage = uinodes::Get<engine::Image>(t, "LoveProgressNode/NpcLoveProgress/Progress");
        PlayerProgressImage = uinodes::Get<engine::Image>(t, "LoveProgressNode/PlayerLoveProgress/Progress");
        NpcLine = uinodes::Node(t, "LoveProgressNode/NpcLoveProgress/Line");
        PlayerLine = uinodes::Node(t, "LoveProgressNode/PlayerLoveProgress/Line");
        NpcLowPoint = uinodes::Node(t, "LoveProgressNode/NpcLoveProgress/Progress/LowPoint");
        NpcHighPoint = uinodes::Node(t, "LoveProgressNode/NpcLoveProgress/Progress/HighPoint");
        PlayerLowPoint = uinodes::Node(t, "LoveProgressNode/PlayerLoveProgress/Progress/LowPoint");
        PlayerHighPoint = uinodes::Node(t, "LoveProgressNode/PlayerLoveProgress/Progress/HighPoint");
        PlayerProgressNode = ProgressNodeOf("Player");
        NpcProgressNode = ProgressNodeOf("Npc");
        // Height of the bar in world units, measured between its two marker nodes. RefreshLove
        // multiplies it by the fill ratio to place the line, so it must be known before the first
        // call from Init.
        if (NpcLowPoint && NpcHighPoint) NpcMaxDistance = NpcHighPoint->position().y - NpcLowPoint->position().y;
        if (PlayerLowPoint && PlayerHighPoint) PlayerMaxDistance = PlayerHighPoint->position().y - PlayerLowPoint->position().y;
    }
    CoinFlyNode = uinodes::Node(t, "CoinNode/CoinFlyNode");
    CoinFlyTarget = uinodes::Node(t, "CoinNode/Icon");
    CoinTxt = uinodes::Get<engine::Text>(t, "CoinNode/Frame/Text");
    SkipBtn = uinodes::Node(t, "Skip");
    GirlDialogNode = uinodes::Node(t, "Dialog/GirlDialog");
    BoyDialogNode = uinodes::Node(t, "Dialog/BoyDialog");
    RewardTip = uinodes::Node(t, "RewardTip");

    // The handlers capture this, so each key registered here has to be unregistered in OnDestroy;
    // add or remove them in pairs.
    EventListenerManager::RegisterEventListener<ControllerType, float>(this, ConstantDefine::REFRESH_LOVE,
                                                                      [this](ControllerType type, float v) { RefreshLove(type, v); });
    EventListenerManager::RegisterEventListener<engine::Vector3, int>(
        this, ConstantDefine::LEVEL_CHANGE_COIN, [this](engine::Vector3 pos, int coins) { OnFlyCoin(pos, coins); });
    EventListenerManager::RegisterEventListener<LevelChangeType>(this, ConstantDefine::CHANGE_LEVEL, [](LevelChangeType) {});
    EventListenerManager::RegisterEventListener<engine::Vector3, engine::Vector3, std::string, std::string>(
        this, ConstantDefine::SHOW_DIALOG,
        [this](engine::Vector3 g, engine::Vector3 b, std::string gt, std::string bt) { OnShowDialog(g, b, gt, bt); });

    // The bars stay hidden until Init's delayed call, and the skip button until Update has counted
    // enough time.
    uinodes::SetActive(LoveProgressNode.get(), false);
    uinodes::SetActive(LevelNode.get(), true);
    EventHandle::RegistEvent<EventHandle::Click>(SkipBtn.get(), [this](engine::GameObject*) { OnSkip(); });
    uinodes::SetActive(SkipBtn.get(), false);
}

void GameView::Init(const engine::Args& args) {
    BaseView::Init(args);
    if (LevelNode && CommonHelper::IsNotchScreen()) {
        // On a notched screen the caption ends 20 units below its template position and slides up
        // to it from 50 below: a y of 800 jumps to 750, then moves to 780 in 0.5 s. Both offsets
        // come from the saved p, not from the moved node.
        engine::Vector3 p = LevelNode->localPosition();
        LevelNode->SetLocalPosition({p.x, p.y - 50, p.z});
        engine::tween::DOLocalMoveY(LevelNode.get(), p.y - 20, 0.5f);
    }
    CurrentCoinCount = PlayerData::CoinCount();
    if (CoinTxt) CoinTxt->SetText(std::to_string(CurrentCoinCount));
    RefreshLove(ControllerType::Npc, ConstantDefine::OriginalLove);
    RefreshLove(ControllerType::Player, ConstantDefine::OriginalLove);
    if (ShowsLoveBars()) {
        engine::tween::DelayedCall(this, 0.3f, [this] { uinodes::SetActive(LoveProgressNode.get(), true); });
    }
    // Fills LevelTipList, which OverShowLevelTipAni searches later. The strip itself is built now
    // but hidden until then.
    StageStrip::Build(LevelGrid.get(), LeftStageIcon.get(), RightStageIcon.get(), &LevelTipList);
    uinodes::SetActive(LevelGridNode.get(), false);
    IsShowSkip = false;
    CurrentTime = 0;
    LevelCaption::Show(LevelTxt.get(), LevelInfo.get());
    if (GameLogic::IsRewardLevel && LevelTxt) LevelTxt->gameObject()->SetActive(false);
    if (GameLogic::IsSpecialLevel) {
        // Special levels measure against MaxWeight in RefreshLove, so these starting values
        // replace the love values written above.
        RefreshLove(ControllerType::Npc, ConstantDefine::OriginalWeight);
        RefreshLove(ControllerType::Player, ConstantDefine::OriginalWeight);
        if (RewardTip) {
            // The sequence's last step holds its own Ref to the tip, so it doesn't need the view
            // to hide it.
            engine::Ref<engine::Transform> tip = RewardTip;
            tip->gameObject()->SetActive(true);
            // Read before the tween starts, so the tip can return to its template place. It moves
            // for 0.3 s, rests for 1 s, moves back for 0.3 s and is hidden after 1.6 s in all.
            const engine::Vector3 home = tip->localPosition();
            auto seq = engine::tween::Sequence::Create();
            seq.Append(engine::tween::DOLocalMove(tip.get(), {home.x, 734, home.z}, 0.3f))
                .AppendInterval(1)
                .Append(engine::tween::DOLocalMove(tip.get(), home, 0.3f))
                .AppendCallback([tip] { uinodes::SetActive(tip.get(), false); });
            seq.SetTarget(tip.get());
        }
    }
}

// Sets one runner's bar and moves its marker line to the same level. The ratio isn't clamped here,
// so callers should pass a value from 0 to the maximum in use. Half the maximum gives a fill of
// 0.5, and with the low point at y 100 and a distance of 200 the line lands at y 200.
void GameView::RefreshLove(ControllerType type, float value) {
    if (!ShowsLoveBars()) return;
    const float ratio = value / (GameLogic::IsSpecialLevel ? ConstantDefine::MaxWeight : ConstantDefine::MaxLove);
    auto apply = [ratio](engine::Image* bar, engine::Transform* line, engine::Transform* low, float distance) {
        if (bar) bar->SetFillAmount(ratio);
        if (line && low) {
            // The low point is a child of the bar that Update moves about, so its world position
            // is read afresh on each call; x and z of the line are kept.
            engine::Vector3 p = line->position();
            line->SetPosition({p.x, low->position().y + ratio * distance, p.z});
        }
    };
    if (type == ControllerType::Npc) apply(NpcProgressImage.get(), NpcLine.get(), NpcLowPoint.get(), NpcMaxDistance);
    else if (type == ControllerType::Player)
        apply(PlayerProgressImage.get(), PlayerLine.get(), PlayerLowPoint.get(), PlayerMaxDistance);
}

void GameView::Update() {
    // Reward levels have neither bars nor a skip button, so the timer below doesn't run for them
    // either.
    if (GameLogic::IsRewardLevel) return;
    auto follow = [](engine::Transform* bar, engine::Transform* node) {
        if (bar && node) bar->SetPosition(CommonHelper::WorldPosToUiPos(node->position()));
    };
    follow(NpcLoveProgress.get(), NpcProgressNode.get());
    follow(PlayerLoveProgress.get(), PlayerProgressNode.get());
    // Time spent in a guide doesn't count: if a guide covers the first 5 s, the button appears 5 s
    // later than it otherwise would. Once it is shown, the counting stops.
    if (IsShowSkip || GuideController::RunningGuide) return;
    CurrentTime += engine::Time::deltaTime();
    if (CurrentTime >= ConstantDefine::SkipShowTime) {
        IsShowSkip = true;
        uinodes::SetActive(SkipBtn.get(), true);
    }
}

void GameView::OnFlyCoin(const engine::Vector3& worldPos, int coins) {
    // The prefab is loaded on first need, then tested again because loading may not have provided
    // it. Without a prefab or either coin node the event is dropped and the shown count stays as
    // it was.
    if (!PreloadResourceData::FlyCoinPrefab) PreloadResourceData::LoadPrefab();
    if (!PreloadResourceData::FlyCoinPrefab || !CoinFlyNode || !CoinFlyTarget) return;
    engine::GameObject* coin = engine::Content::Instantiate(*PreloadResourceData::FlyCoinPrefab, CoinFlyNode.get(), true);
    if (!coin) return;
    coin->transform()->SetPosition(CommonHelper::WorldPosToUiPos(worldPos));
    coin->transform()->SetLocalScale({1, 1, 1});
    // The target's position is taken once at launch, so the coin flies to where the icon was at
    // that moment.
    engine::tween::DOMove(coin->transform(), CoinFlyTarget->position(), 0.5f)
        .SetEase(engine::tween::Ease::OutCubic)
        .OnComplete([this, coin, coins] {
            // The shown total grows on landing, not on the event, and is kept apart from
            // PlayerData. With 100 on display, two coins worth 5 each show 105 and then 110 as
            // they arrive.
            CurrentCoinCount += coins;
            if (CoinTxt) CoinTxt->SetText(std::to_string(CurrentCoinCount));
            engine::Object::Destroy(coin);
        });
}

void GameView::OnShowDialog(const engine::Vector3& girlPos, const engine::Vector3& boyPos, const std::string& girlText,
                            const std::string& boyText) {
    auto show = [](engine::Transform* bubble, const engine::Vector3& pos, const std::string& text) {
        // An empty text leaves that bubble untouched, so one event can make just one of the couple
        // speak.
        if (!bubble || text.empty()) return;
        bubble->gameObject()->SetActive(true);
        bubble->SetPosition(CommonHelper::WorldPosToUiPos(pos));
        if (engine::Transform* label = bubble->Find("Text")) {
            if (auto* t = label->gameObject()->GetComponent<engine::Text>()) t->SetText(text);
        }
        // The scale is noted before it is zeroed, as it is the size the bubble pops up to over 0.5
        // s.
        const engine::Vector3 scale = bubble->localScale();
        bubble->SetLocalScale({0, 0, 0});
        engine::tween::DOScale(bubble, scale, 0.5f);
    };
    show(GirlDialogNode.get(), girlPos, girlText);
    show(BoyDialogNode.get(), boyPos, boyText);
}

void GameView::OnSkip() {
    // A click is ignored once the result is decided or while an ad request is still open.
    if (GameLogic::GameToResult || IsClick) return;
    IsClick = true;
    // Play is held at time scale 0 during the ad; both callbacks begin by setting it back to 1,
    // whatever the outcome.
    engine::Time::SetTimeScale(0);
    engine::Ref<GameView> self(this);
    RewardAdsManager::ShowRewardAds(
        AdsManager::ERewardVideoType::Level_Skip,
        [self](bool granted) {
            engine::Time::SetTimeScale(1);
            if (granted) {
                AdsManager::ResetInterstitialTimer();
                CommonHelper::StopAudio("bike");
                CommonHelper::StopAudio("car");
                // Set before the windows change over, so nothing that checks the flag treats the
                // level as still running.
                GameLogic::GameToResult = true;
                UIManager::CloseWindow<GameView>(true);
                UIManager::OpenWindow<SuccessView>(-1, engine::Args::Of(CopperHearthHelper::LevelEndType::Level_Skip));
            } else {
                MessageBox::Create(Common::GetString("ui_error_3"));
            }
            // A granted skip has already closed this view, hence the test on the Ref before
            // writing to it.
            if (self) self->IsClick = false;
        },
        [self] {
            engine::Time::SetTimeScale(1);
            if (self) self->IsClick = false;
        });
}

void GameView::SetProgressVisible(bool visible) { uinodes::SetActive(LoveProgressNode.get(), visible); }
void GameView::SetNpcProgressVisible(bool visible) { uinodes::SetActive(NpcLoveProgress.get(), visible); }
void GameView::ResetNpcProgressScale() {
    if (NpcLoveProgress) engine::tween::DOScale(NpcLoveProgress.get(), 1.f, 0.5f);
}

// Shows the stage strip at once, then after 2 s tints the caption green for a win or red for a
// loss and plays the end animation on the current level's cell.
void GameView::OverShowLevelTipAni(bool isVictory) {
    uinodes::SetActive(LevelGridNode.get(), true);
    engine::tween::DelayedCall(this, 2.f, [this, isVictory] {
        const engine::Color tint = isVictory ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1};
        auto tintTo = [tint](engine::Graphic* g) {
            // The null test lets the callers below pass a component lookup straight in; a node
            // without that component just keeps its colour.
            if (!g) return;
            engine::tween::To<engine::Color>(
                g, [g] { return g->color(); }, [g](const engine::Color& c) { g->SetColor(c); }, tint, 0.5f);
        };
        if (engine::Text* info = LevelInfo.get()) {
            tintTo(info);
            for (const char* side : {"Left", "Right"}) {
                engine::Transform* child = info->transform()->Find(side);
                if (!child) continue;
                // The caption's side nodes are tinted through their image on a win and through
                // their text on a loss.
                if (isVictory) tintTo(child->gameObject()->GetComponent<engine::Image>());
                else tintTo(child->gameObject()->GetComponent<engine::Text>());
            }
        }
        for (auto& cell : LevelTipList) {
            // The index is read when the 2 s are over, not when the method is called, so the
            // current level must not advance before then if the right cell is to play.
            if (cell && cell->GetCurrentIndex() == PlayerData::CurrentLevelIndex()) {
                cell->ShowOverAni(isVictory);
                break;
            }
        }
    });
}

// Takes back the four registrations from Awake while the view still exists, as their handlers
// would otherwise be called on a destroyed object.
void GameView::OnDestroy() {
    EventListenerManager::UnregisterEventListener(this, ConstantDefine::REFRESH_LOVE);
    EventListenerManager::UnregisterEventListener(this, ConstantDefine::LEVEL_CHANGE_COIN);
    EventListenerManager::UnregisterEventListener(this, ConstantDefine::CHANGE_LEVEL);
    EventListenerManager::UnregisterEventListener(this, ConstantDefine::SHOW_DIALOG);
    BaseView::OnDestroy();
}

ENGINE_REGISTER_COMPONENT(GameView, BaseView) {}
