#include "gamedata/CommonHelper.h"

#include <algorithm>
#include <sstream>

#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"
#include "gamedata/Common.h"
#include "gamedata/PlayerData.h"
#include "gamedata/tables/SuitClothTemplate.h"
#include "native/QZNative.h"

void CommonHelper::PlayAudio(const std::string& audioKey) { Common::PlaySoundEffect("Common:" + audioKey); }

void CommonHelper::StopAudio(const std::string& audioKey) { Common::StopSoundEffect("Common:" + audioKey); }

void CommonHelper::Vibrate(int intensity) {
    if (PlayerData::IsShake()) TARVI::QZNative::Instance()->PlayUIImpactFeedback(intensity);
}

int CommonHelper::GetNoOwnSkin(bool, bool, const std::vector<int>* exceptIdList) {
    for (const SuitClothTemplate* suit : SuitClothTemplate::Lis()) {
        const int suitId = std::atoi(suit->key.c_str());
        if (exceptIdList && std::find(exceptIdList->begin(), exceptIdList->end(), suitId) != exceptIdList->end()) continue;
        std::stringstream in(suit->ClothIds);
        std::string id;
        while (std::getline(in, id, ',')) {
            if (!id.empty() && !PlayerData::CheckSkinOwn(std::atoi(id.c_str()))) return suitId;
        }
    }
    return -1;
}

bool CommonHelper::IsNotchScreen() {
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    const float shortSide = std::min(w, h), longSide = std::max(w, h);
    return shortSide > 0 && longSide / shortSide > 1.9f;
}

engine::Vector3 CommonHelper::WorldPosToUiPos(const engine::Vector3& worldPos) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return worldPos;
    engine::Vector3 screen = camera->WorldToScreenPoint(worldPos);
    return {screen.x, screen.y, 0};
}
