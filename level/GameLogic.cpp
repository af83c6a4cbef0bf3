#include "level/GameLogic.h"

#include "engine/scene/TypeRegistry.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "ui/UIManager.h"
#include "ui/views/GameView.h"

void GameLogic::StartGameByTap() { ImmediateStartGame(); }

void GameLogic::ImmediateStartGame() {
    GameToStart = true;
    EventListenerManager::SendEvent(ConstantDefine::START_GAME);
    UIManager::OpenWindow<GameView>();
}

ENGINE_REGISTER_COMPONENT(GameLogic, engine::Component) {}
