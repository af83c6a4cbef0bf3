/*
 * Hangs one cloth of a suit picked by GetNoOwnSkin under the balloon and drops it when the reward
 * callback runs. CreateOffer builds the offer at Start and again when CHANGE_SKIN names the
 * offered suit; with no suit left it removes the balloon. CurrentId links the steps: it holds the
 * suit's id, not the cloth's, for both the event test and the tracking call.
 */
#include "level/gears/BalloonController.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/TypeRegistry.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "gamedata/PreloadResourceData.h"
#include "gamedata/tables/ClothTemplate.h"
#include "level/LevelObjects.h"
#include "level/gears/BalloonItemController.h"
#include "services/tracking/CopperHearthHelper.h"

ENGINE_REGISTER_COMPONENT(BalloonController, FlyBaseController) { t.Field("Height", &BalloonController::Height); }

void BalloonController::Awake() {
    FlyBaseController::Awake();
    GearType = ::GearType::Reward;
    ClothPoint = FindChild("ClothPoint");
    // Other suits' events leave the offer alone, so the cloth on show changes only when its own
    // suit is named.
    EventListenerManager::RegisterEventListener(this, ConstantDefine::CHANGE_SKIN, [this](int id) {
        if (id == CurrentId) CreateOffer();
    });
}

void BalloonController::Start() { CreateOffer(); }

// The listener captures this, so it must not outlive the component.
void BalloonController::OnDestroy() { EventListenerManager::UnregisterEventListener(this, ConstantDefine::CHANGE_SKIN); }

void BalloonController::Update() { CheckPlayerDistance(); }

void BalloonController::CreateOffer() {
    if (ClothObj) engine::Object::Destroy(ClothObj.get());
    const int id = CommonHelper::GetNoOwnSkin(false, true, nullptr);
    // -1 means there is nothing to offer, and the parent goes too, so no empty balloon stays on
    // the course.
    if (id == -1) {
        engine::Object::Destroy(ParentNode->gameObject());
        return;
    }
    CurrentId = id;
    // The picker answers with a suit; the balloon carries the suit's cloth, as the
    // exchange gear's offer does.
    const int clothId = level::SuitShownCloth(level::SuitCloths(id, "BalloonController"));
    const ClothTemplate* row = ClothTemplate::Tem(clothId);
    if (!row) {
        engine::Debug::LogError("ClothTemplate配置表不存在ID为" + std::to_string(clothId) + "的数据！！！！");
        engine::Object::Destroy(ParentNode->gameObject());
        return;
    }
    engine::GameObject* cloth = level::SpawnUnder(level::LoadTemplate("SceneObj/Clothes/" + row->Prefab), ClothPoint.get(), "balloon cloth");
    ClothObj = cloth;
    if (!cloth) return;
    const engine::Vector3 e = cloth->transform()->localEulerAngles();
    // Only y is forced to 180; the template's own x and z tilt is kept.
    cloth->transform()->SetLocalEulerAngles(engine::Vector3(e.x, 180, e.z));
    if (engine::Transform* effect = cloth->transform()->Find("Effect")) effect->gameObject()->SetActive(false);
}

void BalloonController::CollisionEnterFunc(const engine::Collision&) {
    ShowRewardVideo(AdsManager::ERewardVideoType::Level_Balloon, [this] {
        level::SpawnAt(PreloadResourceData::BalloonBrokenPrefab, transform()->position(), "Particles/Effect_Trap_10");
        if (ClothObj) {
            if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
            // DropItem detaches the cloth from the balloon, so it must run before the parent is
            // destroyed or the cloth would go with it.
            DropItem(ClothObj.get(), 12);
        }
        engine::Object::Destroy(ParentNode->gameObject());
        CopperHearthHelper::TrackGetSkin(CurrentId, static_cast<int>(CopperHearthHelper::GetSkinType::Level_Balloon));
    });
}
