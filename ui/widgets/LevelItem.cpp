/*
 * Shows one level of the list and turns a click on its Bg node into a switch to that level, using
 * the number the last Refresh stored.
 */
#include "ui/widgets/LevelItem.h"

#include "engine/scene/TypeRegistry.h"
#include "gamedata/PlayerData.h"
#include "gamedata/ScenesApiManager.h"
#include "level/GuideController.h"
#include "ui/UIManager.h"
#include "ui/views/LevelView.h"
#include "ui/views/TapView.h"
#include "ui/widgets/EventHandle.h"
#include "ui/widgets/UiNodes.h"

void LevelItem::Awake() {
    ClickButton = uinodes::Node(transform(), "Bg");
    SelectNode = uinodes::Node(transform(), "CurrentSelect");
    EventHandle::RegistEvent<EventHandle::Click>(ClickButton.get(), [this](engine::GameObject*) { OnPick(); });
}

void LevelItem::Refresh(const engine::Args& args) {
    CurrentLevelIndex = args.Get<int>(0, -1);
    // Compared only at refresh, so a change of the current level shows on this cell at its next
    // Refresh.
    uinodes::SetActive(SelectNode.get(), CurrentLevelIndex == PlayerData::CurrentLevelIndex());
}

void LevelItem::Hide() { gameObject()->SetActive(false); }

void LevelItem::OnPick() {
    if (GuideController::RunningGuide) GuideController::RunningGuide = false;
    // Copied to a local before the windows close, so the later steps do not read this cell again.
    const int level = CurrentLevelIndex;
    PlayerData::SetCurrentLevelIndex(level);
    // The unlock mark only rises here: with 7 unlocked, picking 3 leaves 7, while picking 9 makes
    // it 9.
    if (PlayerData::MaxUnlockLevel() < level) PlayerData::SetMaxUnlockLevel(level);
    UIManager::CloseWindow<LevelView>(true);
    UIManager::CloseWindow<TapView>(true);
    ScenesApiManager::Init();
    if (ScenesApiManager::Instance) ScenesApiManager::Instance->LoadSceneByIndex(level);
    // The load completes in a later frame: the picked level opens on its start screen.
    ScenesApiManager::ShowStartView = true;
}

ENGINE_REGISTER_COMPONENT(LevelItem, engine::Component) {}
