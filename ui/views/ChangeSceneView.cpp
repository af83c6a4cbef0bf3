/*
 * Lets a swinging arrow choose between heaven and hell and starts the level with that choice.
 * Awake finds the nodes and wires the buttons, and Init reads the arguments and resets the look.
 * Update then turns the arrow's direction into CurrentLevelChangeType on each frame the animation
 * plays. OnSure takes the latest value, starts the game, announces the choice through CHANGE_LEVEL
 * and closes the window.
 */
#include "ui/views/ChangeSceneView.h"

#include "engine/scene/TypeRegistry.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "services/tracking/CopperHearthHelper.h"
#include "ui/UIManager.h"
#include "ui/widgets/EventHandle.h"
#include "ui/widgets/ResultRoads.h"
#include "ui/widgets/UiNodes.h"

using Popup = CopperHearthHelper::PopupType;
using Action = CopperHearthHelper::PopupAction;

void ChangeSceneView::Awake() {
    engine::Transform* t = transform();
    SureBtn = uinodes::Node(t, "Node/Btns/SureBtn");
    NoThanksBtn = uinodes::Node(t, "Node/Btns/NoThanks");
    AngleIconNode = uinodes::Node(t, "Node/Btns/SureBtn/IconNode/AngleIcon");
    DevilIconNode = uinodes::Node(t, "Node/Btns/SureBtn/IconNode/DevilIcon");
    VideoIcon = uinodes::Node(t, "Node/Btns/SureBtn/Video");
    ArrowAni = uinodes::Get<engine::Animation>(t, "Node/Btns/SureBtn/Arrow");
    TitleNormal = uinodes::Node(t, "Node/TitleNormal");
    TitleBound = uinodes::Node(t, "Node/TitleBound");
    EventHandle::RegistEvent<EventHandle::Click>(SureBtn.get(), [this](engine::GameObject*) { OnSure(); });
    EventHandle::RegistEvent<EventHandle::Click>(NoThanksBtn.get(),
                                                 [](engine::GameObject*) { UIManager::CloseWindow<ChangeSceneView>(true); });
}

void ChangeSceneView::Init(const engine::Args& args) {
    BaseView::Init(args);
    IsTapInto = args.Get<bool>(0, false);
    // The index is replaced only when a second argument is given; otherwise the field keeps its
    // value.
    if (args.Size() > 1) CurrentRewardLevelIndex = args.Get<int>(1, 0);
    uinodes::SetActive(VideoIcon.get(), false);
    uinodes::SetActive(NoThanksBtn.get(), false);
    if (AngleIconNode && AngleIconNode->parent()) AngleIconNode->parent()->SetLocalPosition({0, 0, 0});
    uinodes::SetActive(TitleNormal.get(), true);
    uinodes::SetActive(TitleBound.get(), false);
    ResultRoads::TrackPopup(Popup::StartChangeScenePopup, Action::StartPopup, 0, 0, 0);
}

void ChangeSceneView::Update() {
    // While the arrow is missing or not playing, the last choice stands; before any swing that is
    // Heaven.
    if (!ArrowAni || !ArrowAni->isPlaying()) return;
    // The arrow leaning left or standing straight up (its up within 90 degrees of screen
    // left) chooses heaven.
    const engine::Vector3 up = ArrowAni->transform()->up();
    // Leaning 30 degrees left gives up.x = -0.5, so -up.x = 0.5 and heaven is chosen; 30 degrees
    // right gives -0.5 and hell. Exactly upright gives 0, which counts as heaven.
    const bool heaven = -up.x >= 0;
    CurrentLevelChangeType = heaven ? LevelChangeType::Heaven : LevelChangeType::Hell;
    engine::Transform* shown = heaven ? AngleIconNode.get() : DevilIconNode.get();
    engine::Transform* hidden = heaven ? DevilIconNode.get() : AngleIconNode.get();
    // The icons are switched only when the side to show is still inactive, so frames without a
    // change of side leave them alone.
    if (shown && !shown->gameObject()->activeSelf()) {
        shown->gameObject()->SetActive(true);
        uinodes::SetActive(hidden, false);
    }
}

void ChangeSceneView::OnSure() {
    const int choice = static_cast<int>(CurrentLevelChangeType);
    ResultRoads::TrackPopup(Popup::StartChangeScenePopup, Action::ClickVideo, 0, 0, choice);
    ResultRoads::TrackPopup(Popup::StartChangeScenePopup, Action::FinishedVideo, 0, 0, choice);
    if (IsTapInto) GameLogic::StartGameByTap();
    else GameLogic::ImmediateStartGame();
    // Sent after the start call and before the close, while this view still holds the choice.
    EventListenerManager::SendEvent(ConstantDefine::CHANGE_LEVEL, CurrentLevelChangeType);
    UIManager::CloseWindow<ChangeSceneView>(true);
}

ENGINE_REGISTER_COMPONENT(ChangeSceneView, BaseView) {}
