/*
 * Dresses display models by outfit id and rescales a test figure. The two outfit components
 * collect their cloth nodes in Awake and leave the showing to FigureChangeHelper.
 * ChangeSkinController also listens for preview events and filters them by gender, so models of
 * both genders can hear the same event.
 */
#include "level/character/AllSkinChangeController.h"

#include "engine/anim/Animator.h"
#include "engine/scene/TypeRegistry.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "gamedata/PlayerData.h"
#include "gamedata/tables/ClothTemplate.h"
#include "level/character/FigureChangeHelper.h"

ENGINE_REGISTER_COMPONENT(AllSkinChangeController, engine::Component) {}

ENGINE_REGISTER_COMPONENT(ChangeSkinController, engine::Component) {
    t.Field("SkinNodes", &ChangeSkinController::SkinNodes)
        .Field("CurrentGenderType", &ChangeSkinController::CurrentGenderType)
        .Field("CurrentSkinIndex", &ChangeSkinController::CurrentSkinIndex)
        .Field("Ani", &ChangeSkinController::Ani);
}

ENGINE_REGISTER_COMPONENT(FigureTest, engine::Component) {
    t.Field("Number", &FigureTest::Number)
        .Field("BreastPoint", &FigureTest::BreastPoint)
        .Field("AbdomenPoint", &FigureTest::AbdomenPoint)
        .Field("ButtonPoint", &FigureTest::ButtonPoint)
        .Field("TrunkPoint", &FigureTest::TrunkPoint)
        .Field("FingerPoint", &FigureTest::FingerPoint);
}

// Fills both lists that ChangeCloth passes on, so it has to run before the first change.
void AllSkinChangeController::Awake() { FigureChangeHelper::FindClothNodes(transform(), BoyClothNodeList, GirlClothNodeList); }

void AllSkinChangeController::ChangeCloth(int id) { FigureChangeHelper::ShowCloth(id, BoyClothNodeList, GirlClothNodeList); }

void ChangeSkinController::Awake() {
    Ani = GetComponent<engine::Animator>();
    // The callback captures this, so OnDestroy has to unregister it.
    EventListenerManager::RegisterEventListener(this, ConstantDefine::PREVIEW_SKIN, [this](int id) { OnChange(id); });
    std::vector<engine::Ref<engine::Transform>> boys, girls;
    FigureChangeHelper::FindClothNodes(transform(), boys, girls);
    // The gender is read once here to pick the nodes and the saved outfit; changing it later does
    // not reload SkinNodes.
    if (CurrentGenderType == GenderType::Boy) {
        CurrentSkinIndex = PlayerData::GetCurrentBoySkinIndex();
        SkinNodes = boys;
    } else {
        CurrentSkinIndex = PlayerData::GetCurrentGirlSkinIndex();
        SkinNodes = girls;
    }
    OnChange(CurrentSkinIndex);
}

void ChangeSkinController::OnDestroy() { EventListenerManager::UnregisterEventListener(this, ConstantDefine::PREVIEW_SKIN); }

void ChangeSkinController::OnChange(int id) {
    // Stored before the row check, so an unknown id or one of the other gender is remembered
    // although the model stays as it was.
    CurrentSkinIndex = id;
    const ClothTemplate* row = ClothTemplate::Tem(id);
    if (!row || row->Gender != static_cast<int>(CurrentGenderType)) return;
    // A model already in the Dress state on layer 0 is not sent to Look again.
    if (Ani && Ani->GetCurrentStateName(0) != "Dress") Ani->SetTrigger("Look");
    // The node is chosen by the row's ClothIndex, not by the outfit id.
    FigureChangeHelper::ShowClothNode(SkinNodes, row->ClothIndex);
}

void FigureTest::Update() {
    const float d = Number - 1;
    const float s = d / 0.7f + 1;
    const float t = d / 1.5f + 1;
    const float u = d * 0.5f + 1;
    for (auto& p : BreastPoint) {
        if (p) p->SetLocalScale(engine::Vector3(s, s, s));
    }
    for (auto& p : AbdomenPoint) {
        if (p) p->SetLocalScale(engine::Vector3(p->localScale().x, s, t));
    }
    for (auto& p : ButtonPoint) {
        if (p) p->SetLocalScale(engine::Vector3(p->localScale().x, s, s));
    }
    for (auto& p : TrunkPoint) {
        if (p) p->SetLocalScale(engine::Vector3(p->localScale().x, t, t));
    }
    for (auto& p : FingerPoint) {
        if (p) p->SetLocalScale(engine::Vector3(p->localScale().x, u, u));
    }
}
