/*
 * Drives the player's runner: it walks, throws bags by tap or by drag-to-aim, switches to heaven
 * or hell mode, and plays the finish. UpdateLogic is the per-frame path: move, run the cooldown,
 * read the pointer, then test for the finish line. Throws from either input end in LaunchBag,
 * which clears CanShootBall until CheckCanShoot has counted the cooldown again. Passing the
 * destination leads to CheckOver in weight levels and to CheckOverGroup in normal ones, and from
 * there through tweens to a cut-scene or the result window.
 */
#include "level/character/PlayerController.h"

#include "engine/anim/Animation.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "gamedata/PlayerData.h"
#include "gamedata/PreloadResourceData.h"
#include "level/GuideController.h"
#include "level/LevelObjects.h"
#include "level/LevelWindows.h"
#include "level/character/BagController.h"
#include "level/npc/NpcController.h"

using engine::Transform;
using engine::Vector3;

ENGINE_REGISTER_COMPONENT(PlayerController, CharacterBaseController) {
    t.Field("PointList", &PlayerController::PointList).Field("ExtendEndPoint", &PlayerController::ExtendEndPoint);
}

namespace {
// Ends in a slash because Awake appends the prop's name; kGirlGlass below is already a full path.
const char* const kBoyHand =
    "Model/Bip002/Bip001 Pelvis001/Bip001 Spine002/Bip001 Spine003/Bip001 R Clavicle001/Bip001 R UpperArm001/"
    "Bip001 R Forearm001/Bip001 R Hand001/Point_R Hand001/";
const char* const kGirlGlass =
    "Model/Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck/Bip001 R Clavicle/Bip001 R UpperArm/"
    "Bip001 R Forearm/Bip001 R Hand/Point_R Hand/Glass";

constexpr int kGuideLayerA = 9;
constexpr int kGuideLayerB = 17;  // "GuideTarget"

// Logs and returns null for a missing object, so callers have to test the result before using it.
Transform* SceneTransform(const char* name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    if (!go) engine::Debug::LogWarning(std::string("PlayerController: no scene object ") + name);
    return go ? go->transform() : nullptr;
}

// An empty string means this speaker has no line in that ending: in ending 3 only the boy speaks,
// in ending 4 only the girl.
const char* DialogGirl(int n) {
    switch (n) {
        case 2: return "为了我们干杯!";
        case 4: return "下一段新的旅途在等待着我们!";
        default: return "";
    }
}

const char* DialogBoy(int n) {
    switch (n) {
        case 1: return "OH 上帝,我心动了..你愿意跟我约会吗?    ";
        case 2: return "让我们前往下一个阶段";
        case 3: return "我们做到了,你嫁给我吗";
        default: return "";
    }
}
}  // namespace

// Shared by the tap ray and the aiming preview, so both stop at the same layers.
int PlayerController::ShootLayerMask() {
    return engine::LayerMask::GetMask({"Barrier", "NoLogicBarrier", "GlassWall", "GuideTarget"});
}

void PlayerController::Awake() {
    CharacterBaseController::Awake();
    // Set in Awake so that it is in place when other components ask IsPlayer in their Start, as
    // FigureChangeHelper does.
    ControllerType = ::ControllerType::Player;
    MainCamera = FindChild("MainCamera");
    DestinationPos = SceneTransform("DestinationPos");
    const bool normal = !GameLogic::IsWeightLevel();
    if (normal) {
        NormalHeartChangeNode = FindChild("NormalHeartChange");
        if (NormalHeartChangeNode) HeartRenderer = NormalHeartChangeNode->GetComponentInChildren<engine::MeshRenderer>(true);
        DirectNode = FindChild("ParabolaNode/ParabolaControllerPoint");
        if (DirectNode) DirNodeOriginPos = DirectNode->localPosition();
        HitBall = FindChild("ParabolaNode/HitTarget");
        // The list is a registered field and may already hold entries; it is rebuilt from the
        // children, whose order becomes the order of the dots along the arc.
        PointList.clear();
        if (Transform* list = FindChild("ParabolaNode/PointList")) {
            for (Transform* dot : list->children()) PointList.emplace_back(dot);
        }
    }
    // The closing props belong to the couples of normal levels; other models may lack them.
    auto prop = [this, normal](const std::string& path) { return normal ? FindChild(path) : transform()->Find(path); };
    // In normal levels a missing prop is logged by FindChild; in weight levels the plain Find
    // leaves it null without a message.
    ResultFlower = prop(std::string(kBoyHand) + "Flower");
    ResultManGlass = prop(std::string(kBoyHand) + "Glass");
    ResultRing = prop(std::string(kBoyHand) + "Ring");
    ResultWomanGlass = prop(kGirlGlass);
    ResultStart = prop("Finish_Love");
    const int n = GameLogic::CurrentResultAction();
    // Endings 5 and 6 show no dialog, so their nodes are not looked up and no missing-child line
    // is logged.
    if (n != 5 && n != 6) {
        GirlDialogNode = prop("GirlDialog_" + std::to_string(n));
        BoyDialogNode = prop("BoyDialog_" + std::to_string(n));
    }
    EventListenerManager::RegisterEventListener(this, ConstantDefine::CHANGE_LEVEL,
                                                [this](LevelChangeType type) { OnChangeLevel(type); });
    FindHandBag("PlayerHandBag");
}

void PlayerController::Start() {
    if (GameLogic::IsWeightLevel()) return;
    if (NormalHeartChangeNode) {
        // The heart is hidden just below, but its position still serves as the starting point of
        // throws through HeartPosition.
        if (Transform* at = FindChild("ClickScreenShootPos")) NormalHeartChangeNode->SetPosition(at->position());
        NormalHeartChangeNode->gameObject()->SetActive(false);
    }
    // Index 0 stands for no saved pet, so the pet point is left as it is.
    if (PlayerData::GetCurrentPetIndex() != 0) OnChangePet(PlayerData::GetCurrentPetIndex());
}

void PlayerController::OnDestroy() {
    CharacterBaseController::OnDestroy();
    EventListenerManager::UnregisterEventListener(this, ConstantDefine::CHANGE_LEVEL);
}

void PlayerController::UpdateLogic() {
    // While a guide runs, the normal frame is replaced: WaitAim allows only cooldown and tapping,
    // CheckStart only walking, and in other steps the runner stands still. The finish is not
    // tested either.
    if (GuideController::RunningGuide) {
        if (GuideController::CurrentStep == GuideController::GuideStep::WaitAim) {
            CheckCanShoot();
            CheckShootLogic();
        } else if (GuideController::CurrentStep == GuideController::GuideStep::CheckStart) {
            Move();
        }
        return;
    }
    Move();
    CheckCanShoot();
    // ParabolaPointMove comes first because it moves the aim point and may throw or end the drag;
    // the dots are then redrawn only if the button is still held and a bag is ready.
    if (PlayerData::parabola_open) {
        ParabolaPointMove();
        if (IsClickDown && CanShootBall) DoRefreshPointPos();
    } else {
        CheckShootLogic();
    }
    if (GameLogic::IsWeightLevel()) CheckOver();
    else CheckOverGroup();
}

// --- throwing ---

void PlayerController::CheckCanShoot() {
    // Time is counted only while no bag is ready, so waiting with a ready bag does not shorten the
    // next cooldown.
    if (CanShootBall) return;
    CurrentCooldownTime += engine::Time::deltaTime();
    const bool normal = !GameLogic::IsWeightLevel();
    if (CurrentCooldownTime < ConstantDefine::TargetCooldownTime) {
        // The heart fills with the share of the cooldown that has passed: halfway through, _CutY
        // is 0.5.
        if (normal && HeartRenderer) HeartRenderer->material.SetFloat("_CutY", CurrentCooldownTime / ConstantDefine::TargetCooldownTime);
        return;
    }
    // Time beyond the target is dropped, so each later cooldown starts from zero.
    CurrentCooldownTime = 0;
    CanShootBall = true;
    if (normal) {
        if (HeartRenderer) HeartRenderer->material.SetFloat("_CutY", 1);
        level::SpawnUnder(PreloadResourceData::LoveFinishedEffectPrefab, NormalHeartChangeNode.get(), "Particles/Effect_Hit_2");
    } else if (GetBuffCount() == 0) {
        SetHandBagVisible(true);
    }
}

// Tap-to-throw: the press only arms IsClickDown and the release throws at whatever the ray under
// the pointer hits. A press over the interface does not arm it.
void PlayerController::CheckShootLogic() {
    const bool down = engine::Input::GetMouseButtonDown(0);
    const bool up = engine::Input::GetMouseButtonUp(0);
    if (!down && !up) return;
    // The interface test is asked only when the button moved: it walks the canvas.
    if (CommonHelper::IsPointerOverSceneObject()) return;
    if (down) {
        IsClickDown = true;
        return;
    }
    if (IsClickDown && CanShootBall) {
        engine::Camera* camera = MainCamera ? MainCamera->GetComponent<engine::Camera>() : nullptr;
        // Falls back to the scene's main camera when the runner's own child has no camera
        // component.
        if (!camera) camera = engine::Camera::main();
        engine::RaycastHit hit;
        // A ray that hits nothing throws nothing, and the bag stays ready because only LaunchBag
        // clears CanShootBall.
        if (camera && engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), hit,
                                               engine::Physics::Infinity, ShootLayerMask())) {
            const int layer = hit.collider->gameObject()->layer();
            // Tapping a target on either guide layer finishes the guide, whichever step it was in.
            if (layer == kGuideLayerA || layer == kGuideLayerB) GuideController::CurrentStep = GuideController::GuideStep::Finished;
            if (GameLogic::IsWeightLevel()) RewardLevelShootBall(hit.point);
            else ShootBall(hit.point);
        }
    }
    // Disarmed even when nothing was thrown, so the next throw needs a new press.
    IsClickDown = false;
}

// Used by the throws from the heart; RewardLevelShootBall has its own prefab.
const std::shared_ptr<engine::Prefab>& PlayerController::BagPrefabByMode() const {
    switch (GameLogic::CurrentLevelChangeType) {
        case LevelChangeType::Heaven: return PreloadResourceData::HeavenBagPrefab;
        case LevelChangeType::Hell: return PreloadResourceData::HellBagPrefab;
        default: return PreloadResourceData::ShootBagPrefab;
    }
}

void PlayerController::LaunchBag(const std::shared_ptr<engine::Prefab>& prefab, const Vector3& start, const Vector3& target,
                                 bool gravity) {
    BagController::Launch(prefab, ::ControllerType::Player, start, target, ConstantDefine::PlayerThrowSpeed, gravity);
    // Starts the cooldown: CheckCanShoot counts only while this is false.
    CanShootBall = false;
}

namespace {
// Without a heart node the throw starts 1.5 units above the runner's origin.
Vector3 HeartPosition(const PlayerController& p) {
    if (p.NormalHeartChangeNode) return p.NormalHeartChangeNode->position();
    return p.transform()->position() + Vector3(0, 1.5f, 0);
}
}  // namespace

// The tapped throw flies without gravity, straight at the hit point.
void PlayerController::ShootBall(const Vector3& target) {
    CommonHelper::PlayAudio("throw");
    LaunchBag(BagPrefabByMode(), HeartPosition(*this), target, false);
}

void PlayerController::RewardLevelShootBall(const Vector3& target) {
    SetTrigger("PlayerThrow");
    SetHandBagVisible(false);
    CommonHelper::PlayAudio("throw");
    // Weight levels throw from the hand, or from one unit above the runner's origin when no hand
    // point is set.
    const Vector3 start = HandPoint ? HandPoint->position() : transform()->position() + Vector3(0, 1, 0);
    LaunchBag(PreloadResourceData::ShootRewardBagPrefab, start, target, false);
}

// The aimed throw flies with gravity towards DirectNode. Start, aim point and speed must stay the
// same as in DoRefreshPointPos, or the dots would show another path than the bag takes. Readiness
// is not tested here; ParabolaPointMove does that before calling.
void PlayerController::ShootBall_2() {
    CommonHelper::PlayAudio("throw");
    const Vector3 start = HeartPosition(*this);
    const Vector3 target = DirectNode ? DirectNode->position() : start + transform()->forward() * 10.f;
    LaunchBag(BagPrefabByMode(), start, target, true);
}

// --- drag-to-aim ---

void PlayerController::ParabolaPointMove() {
    if (CommonHelper::IsPointerOverSceneObject()) return;
    const Vector3 pointer = engine::Input::mousePosition();
    // With this buff the aim follows the pointer without a held button, and this branch returns
    // before the release code, so it throws nothing itself.
    if (GetBuffByType(BuffType::GraduallyShoot)) {
        if (!IsShowParabola) {
            // Anchoring at the current pointer makes the first movement zero; an old anchor would
            // make the aim jump.
            CurrentMousePos = pointer;
            SetPointVisible(true);
        }
        // A new press may land far from the last pointer position, so the anchor moves there
        // instead of swinging the aim across.
        if (engine::Input::GetMouseButtonDown(0)) CurrentMousePos = pointer;
        DoParabolaPointMove();
        // Redrawn here because UpdateLogic redraws only while IsClickDown is set, which this
        // branch does not need.
        DoRefreshPointPos();
        return;
    }
    if (engine::Input::GetMouseButtonDown(0)) {
        IsClickDown = true;
        CurrentMousePos = pointer;
        if (CanShootBall) SetPointVisible(true);
        if (GuideController::RunningGuide) EventListenerManager::SendEvent(ConstantDefine::GUIDE_NEXT_STEP, 2);
    } else if (engine::Input::GetMouseButtonUp(0)) {
        // The throw must come before HideParabola, which puts DirectNode back to its resting place
        // and would make the bag fly there.
        if (IsClickDown && CanShootBall) ShootBall_2();
        HideParabola();
        if (GuideController::RunningGuide && !GuideController::IsAimed)
            EventListenerManager::SendEvent(ConstantDefine::GUIDE_NEXT_STEP, 1);
    }
    if (IsClickDown) {
        // Covers a cooldown that ends during a drag: the dots appear without a new press.
        if (CanShootBall && !IsShowParabola) SetPointVisible(true);
        DoParabolaPointMove();
    }
}

void PlayerController::DoParabolaPointMove() {
    if (!DirectNode) return;
    const Vector3 pointer = engine::Input::mousePosition();
    // Works on the movement since the last call, so CurrentMousePos has to be updated each time or
    // the same movement would be added again.
    Vector3 p = DirectNode->localPosition() + (pointer - CurrentMousePos) * (ConstantDefine::Sensitivity * engine::Time::deltaTime());
    CurrentMousePos = pointer;
    // The aim point stays inside a fixed box in its parent's space, however far the pointer is
    // dragged.
    p.y = std::clamp(p.y, ConstantDefine::ParabolaMinY, ConstantDefine::ParabolaMaxY);
    p.x = std::clamp(p.x, ConstantDefine::ParabolaLeft, ConstantDefine::ParabolaRight);
    DirectNode->SetLocalPosition(p);
}

// Draws the expected flight as a row of dots and puts the hit marker where the path first meets an
// obstacle.
void PlayerController::DoRefreshPointPos() {
    // Cleared on each redraw and set again only if this path ends on the guide target, so moving
    // the aim away withdraws it.
    GuideController::IsAimed = false;
    if (!DirectNode) return;
    const Vector3 start = HeartPosition(*this);
    const Vector3 v = glm::normalize(DirectNode->position() - start) * ConstantDefine::PlayerThrowSpeed;
    SetBallVisible(false);
    // Only the strength of gravity is taken; the formula below assumes that it pulls straight
    // down.
    const float g = glm::length(engine::Physics::gravity());
    engine::Camera* camera = engine::Camera::main();
    bool hitSomething = false;
    Vector3 last = start;
    for (std::size_t i = 0; i < PointList.size(); ++i) {
        Transform* dot = PointList[i].get();
        if (!dot) continue;
        // Once the path is blocked, the remaining dots are switched off, including those left
        // visible by an earlier redraw.
        if (hitSomething) {
            dot->gameObject()->SetActive(false);
            continue;
        }
        dot->gameObject()->SetActive(true);
        // Dots are 0.07 seconds of flight apart: the first stands at 0.07 s, the tenth at 0.7 s,
        // where a gravity of 9.81 has pulled it down by about 2.4 units.
        const float t = static_cast<float>(i + 1) * 0.02f * 3.5f;
        dot->SetPosition(start + v * t + Vector3(0, -0.5f * g * t * t, 0));
        // Looks at a point beyond the dot on the line from the camera, so the dot's forward axis
        // points away from the viewer.
        if (camera) dot->LookAt(dot->position() + (dot->position() - camera->transform()->position()));
        // The stretch from the heart to the first dot is not tested; from the second dot on, each
        // stretch is swept with a sphere of the ball's radius, so thin obstacles between two dots
        // are found too.
        if (i >= 1) {
            const Vector3 d = dot->position() - last;
            engine::RaycastHit hit;
            // The length check keeps normalize from dividing by zero when two dots coincide.
            if (glm::length(d) > 1e-6f &&
                engine::Physics::SphereCast(last, ConstantDefine::BallRadius, glm::normalize(d), hit, glm::length(d), ShootLayerMask())) {
                // This dot lies at or behind the obstacle, so the marker at the contact point
                // takes its place.
                dot->gameObject()->SetActive(false);
                if (HitBall) {
                    HitBall->gameObject()->SetActive(true);
                    HitBall->SetPosition(hit.point);
                }
                hitSomething = true;
                // Only the second guide layer counts as aimed here, while a tap accepts both.
                if (hit.collider->gameObject()->layer() == kGuideLayerB) {
                    GuideController::IsAimed = true;
                    EventListenerManager::SendEvent(ConstantDefine::GUIDE_NEXT_STEP, 3);
                    GuideController::CurrentStep = GuideController::GuideStep::ReadyShoot;
                }
            }
        }
        last = dot->position();
    }
}

void PlayerController::HideParabola() {
    // The aiming nodes are looked up only in normal levels, so there is nothing to hide in weight
    // levels.
    if (GameLogic::IsWeightLevel()) return;
    ResetPoint();
    SetPointVisible(false);
    SetBallVisible(false);
    IsClickDown = false;
}

void PlayerController::ResetPoint() {
    if (DirectNode) DirectNode->SetLocalPosition(DirNodeOriginPos);
}

void PlayerController::SetPointVisible(bool visible) {
    for (auto& dot : PointList) level::SetVisible(dot.get(), visible);
    // Remembers the state so that ParabolaPointMove shows the dots once per drag and not in every
    // frame.
    IsShowParabola = visible;
}

void PlayerController::SetBallVisible(bool visible) { level::SetVisible(HitBall.get(), visible); }

void PlayerController::CheckGuideShoot() {
    // Same order as on a release: throw first, then reset the aim point.
    ShootBall_2();
    HideParabola();
    GuideController::CurrentStep = GuideController::GuideStep::Finished;
}

void PlayerController::RefreshPointPos() {
    if (IsClickDown && CanShootBall) DoRefreshPointPos();
}

// Endings 5 and 6 have no dialog nodes, so the runner's own position is the fallback.
Vector3 PlayerController::GetGirlDialogPos() const { return GirlDialogNode ? GirlDialogNode->position() : transform()->position(); }

Vector3 PlayerController::GetBoyDialogPos() const { return BoyDialogNode ? BoyDialogNode->position() : transform()->position(); }

// --- heaven/hell ---

void PlayerController::OnChangeLevel(LevelChangeType type) {
    // Must come first: run later, it would also remove the LoveGrow buff added below.
    ClearBuffWithoutOnEnd();
    if (type == LevelChangeType::Hell) {
        ChangeClothBySuitId(12);
        ChangePetById(9);
        CommonHelper::SetFog(ConstantDefine::HellFogColor, 33, 400);
    } else if (type == LevelChangeType::Heaven) {
        ChangeClothBySuitId(13);
        ChangePetById(10);
        CommonHelper::SetFog(ConstantDefine::HeavenFogColor, 200, 800);
    }
    SetTrigger("ToAngelEvilWalk");
    AddBuff(std::make_shared<LoveGrow>(this, -1.f, 0.1f, ConstantDefine::MaxLove));
    // Set after the suit, pet and trigger calls, which therefore still run under the previous
    // mode. From here on BagPrefabByMode picks the new mode's bag and
    // FigureChangeHelper::ChangeCloth turns away outfit changes for the player.
    GameLogic::CurrentLevelChangeType = type;
    if (GameLogic::ChangeNeedRecover) RiseTargetY(-0.9f);
}

// --- the finish ---

bool PlayerController::PassedDestination() const {
    // The course runs towards growing z. Without the marker this stays false and the level does
    // not reach its finish.
    return DestinationPos && transform()->position().z > DestinationPos->position().z;
}

namespace {
NpcController* Rival() {
    engine::GameObject* go = engine::GameObject::Find("Npc");
    NpcController* npc = go ? go->GetComponent<NpcController>() : nullptr;
    if (!npc) engine::Debug::LogWarning("PlayerController: no rival (scene object Npc)");
    return npc;
}
}  // namespace

void PlayerController::CheckOverGroup() {
    if (!PassedDestination()) return;
    ClearBuff();
    GameLogic::GameToResult = true;
    NpcController* npc = Rival();
    // Read after ClearBuff, so the values are those left once the player's buffs are gone. A tie
    // is a win, 40 against 40 for example, and a missing rival counts as 0.
    const bool win = GetWeight() >= (npc ? npc->GetWeight() : 0.f);
    if (win) {
        CommonHelper::PlayAudio("cheer");
        if (npc) npc->MoveToTarget_AB();
        Transform* extendStart = SceneTransform("ExtendStartPoint");
        if (extendStart) {
            // A win walks on to the extension point and plays the couple's ending there; if the
            // point is missing, the ending starts at once so that the level can still close.
            engine::tween::DOMove(transform(), extendStart->position(), ConstantDefine::OverMoveTargetTime_AB + 2.5f)
                .SetEase(engine::tween::Ease::Linear)
                .OnComplete([self = engine::Ref<PlayerController>(this)] {
                    if (self) self->ExtendStart();
                });
        } else {
            ExtendStart();
        }
    } else {
        if (npc) npc->MoveToTarget();
        // A loss skips the extension: the walk to the final place and the camera's move to the
        // cut-scene start together.
        MoveToTarget();
        PlayResultTimeLine(false);
    }
    LevelWindows::GameViewOverShowLevelTipAni(win);
}

void PlayerController::CheckOver() {
    if (!PassedDestination()) return;
    ClearBuff();
    SetHandBagVisible(false);
    GameLogic::GameToResult = true;
    NpcController* npc = Rival();
    bool win = GetWeight() >= (npc ? npc->GetWeight() : 0.f);
    if (npc) npc->SetHandBagVisible(false);
    // A reward level cannot be lost, and a special level is also won when the flag in PlayerData
    // is set, whatever the two weights are.
    if (GameLogic::IsRewardLevel) win = true;
    else if (GameLogic::IsSpecialLevel && PlayerData::change_body_normal_level_win) win = true;
    if (npc) npc->MoveToTarget();
    if (!GameLogic::IsRewardLevel) LevelWindows::GameViewOverShowLevelTipAni(win);
    MoveToTarget();
    PlayResultTimeLine(win);
}

void PlayerController::MoveToTarget() {
    Transform* place = SceneTransform("PlayerOverPos");
    if (!place) return;
    const float duration = GameLogic::IsWeightLevel() ? ConstantDefine::OverMoveTargetTime : ConstantDefine::OverMoveTargetTime_AB + 1.f;
    engine::Ref<Transform> placeRef(place);
    engine::tween::DOMove(transform(), place->position(), duration)
        .SetEase(engine::tween::Ease::Linear)
        .OnComplete([self = engine::Ref<PlayerController>(this), placeRef] {
            // The runner or the place may be gone when the tween ends, so both references are
            // tested again.
            if (!self) return;
            self->PetToIdel();
            if (placeRef) self->transform()->SetParent(placeRef.get(), true);
        });
}

// Moves the camera to its final place and then plays the win or loss cut-scene. A missing camera
// or goal skips the move, not the cut-scene.
void PlayerController::PlayResultTimeLine(bool isVictory) {
    Transform* root = SceneTransform("TimeLineRoot");
    Transform* goal = SceneTransform("OverCameraPos");
    const char* timelineName = isVictory ? "VictoryOverTimeLine" : "FailedOverTimeLine";
    engine::Ref<Transform> rootRef(root);
    auto playTimeline = [rootRef, timelineName, isVictory] {
        CommonHelper::PlayAudio("cheer");
        if (!GameLogic::IsWeightLevel()) LevelWindows::GameViewResetNpcProgressScale();
        Transform* line = rootRef ? rootRef->Find(timelineName) : nullptr;
        auto* director = line ? line->GetComponent<engine::PlayableDirector>() : nullptr;
        if (director) {
            director->Play();
            return;
        }
        // Without its cut-scene the level still ends in its result window.
        engine::Debug::LogWarning(std::string("PlayerController: no result timeline TimeLineRoot/") + timelineName);
        GameLogic::OpenResultWindow(isVictory);
    };
    if (!MainCamera || !goal) {
        playTimeline();
        return;
    }
    // The camera was a child of the runner; under the goal it no longer follows the walk to the
    // final place.
    MainCamera->SetParent(goal, true);
    engine::tween::DORotate(MainCamera.get(), goal->eulerAngles(), 1.f);
    // Rotation and movement run side by side for one second; only the movement carries the
    // callback, so the cut-scene starts once.
    engine::tween::DOMove(MainCamera.get(), goal->position(), 1.f).SetEase(engine::tween::Ease::Linear).OnComplete(playTimeline);
}

void PlayerController::ExtendStart() {
    GameLogic::GameToExtend = true;
    if (MainCamera) {
        if (auto* animation = MainCamera->GetComponent<engine::Animation>()) animation->Play();
    }
    const int n = GameLogic::CurrentResultAction();
    // Ending 1 shows the flower and Finish_Love, 2 both glasses, 3 the ring; in the other endings
    // these props are all hidden.
    level::SetVisible(ResultFlower.get(), n == 1);
    level::SetVisible(ResultManGlass.get(), n == 2);
    level::SetVisible(ResultWomanGlass.get(), n == 2);
    level::SetVisible(ResultRing.get(), n == 3);
    level::SetVisible(ResultStart.get(), n == 1);
    SetTrigger("ToResult" + std::to_string(n));
    engine::tween::Sequence seq = engine::tween::Sequence::Create();
    seq.SetTarget(this);
    // Both branches last 4 seconds: endings 5 and 6 wait in one piece, the others wait 0.5 s, send
    // the dialog for 1 to 4, and wait another 3.5 s.
    if (n == 5 || n == 6) {
        seq.AppendInterval(4.f);
    } else {
        seq.AppendInterval(0.5f);
        if (n >= 1 && n <= 4) {
            seq.AppendCallback([self = engine::Ref<PlayerController>(this), n] {
                if (!self) return;
                EventListenerManager::SendEvent(ConstantDefine::SHOW_DIALOG, self->GetGirlDialogPos(), self->GetBoyDialogPos(),
                                                std::string(DialogGirl(n)), std::string(DialogBoy(n)));
            });
        }
        seq.AppendInterval(3.5f);
    }
    // Needs nothing from the runner, so the callback captures no reference to it.
    seq.AppendCallback([] { GameLogic::OpenResultWindow(true); });
}

void PlayerController::SetFailedMove() {
    // The pet reacts only after the waiting time, and the runner may be gone by then, hence the
    // test of self.
    engine::tween::DelayedCall(this, ConstantDefine::FailedPetMoveWaitTime, [self = engine::Ref<PlayerController>(this)] {
        if (!self) return;
        self->PetMove(90);
        self->PetMoveToTarget(1, 1);
    });
}
