#include "services/tracking/CopperHearthHelper.h"

#include "engine/core/Log.h"

void CopperHearthHelper::LevelOpen() { engine::Debug::Log("CopperHearthHelper: levelOpen"); }

void CopperHearthHelper::LevelStart(int type) {
    engine::Debug::Log("CopperHearthHelper: levelStart " + std::to_string(type));
}

void CopperHearthHelper::TrackGetSkin(int id, int getType) {
    engine::Debug::Log("CopperHearthHelper: getSkin " + std::to_string(id) + " " + std::to_string(getType));
}
