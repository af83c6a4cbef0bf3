/*
 * Keeps a runner's love value with its coarse index, and switches the outfit nodes under the
 * model. ChangeWeight clamps the value and hands over to CalculateLoveIndex, which spawns an emoji
 * and asks the owner for a new animation when the index moves. Outfit requests pass from
 * ChangeCloth, which filters them by owner and level mode, through DoChangeSkin to ShowCloth,
 * which turns a cloth id into one visible node. Awake has to fill the node lists before Start puts
 * on the saved outfits.
 */
#include "level/character/FigureChangeHelper.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "gamedata/EventListenerManager.h"
#include "gamedata/PlayerData.h"
#include "gamedata/PreloadResourceData.h"
#include "gamedata/tables/ClothTemplate.h"
#include "level/LevelObjects.h"
#include "level/character/CharacterBaseController.h"

ENGINE_REGISTER_COMPONENT(FigureChangeHelper, engine::Component) {
    t.Field("Owner", &FigureChangeHelper::Owner).Field("CurrentFigureWeight", &FigureChangeHelper::CurrentFigureWeight);
}

void FigureChangeHelper::FindClothNodes(engine::Transform* model, std::vector<engine::Ref<engine::Transform>>& boys,
                                        std::vector<engine::Ref<engine::Transform>>& girls) {
    boys.clear();
    girls.clear();
    if (!model) return;
    // A missing node is still stored as null, so slot i - 1 keeps belonging to outfit i; skipping
    // it would shift the later outfits.
    for (int i = 1; i <= ConstantDefine::MaxSkinCount; ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%02d", i);
        boys.emplace_back(model->Find(std::string("Role_Man") + number));
        girls.emplace_back(model->Find(std::string("Role_Woman") + number));
    }
}

void FigureChangeHelper::ShowClothNode(const std::vector<engine::Ref<engine::Transform>>& nodes, int clothIndex) {
    // Index 3 shows nodes[2] and hides the others; an index outside the list, such as 0, hides
    // them all.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i]) nodes[i]->gameObject()->SetActive(static_cast<int>(i) + 1 == clothIndex);
    }
}

bool FigureChangeHelper::ShowCloth(int clothId, const std::vector<engine::Ref<engine::Transform>>& boys,
                                   const std::vector<engine::Ref<engine::Transform>>& girls) {
    const ClothTemplate* row = ClothTemplate::Tem(clothId);
    if (!row) return false;
    // A row with another gender changes no node but still counts as found.
    if (row->Gender == 2) ShowClothNode(girls, row->ClothIndex);
    else if (row->Gender == 1) ShowClothNode(boys, row->ClothIndex);
    return true;
}

void FigureChangeHelper::Awake() {
    if (!Owner) Owner = GetComponentInParent<CharacterBaseController>(true);
    FindClothNodes(transform(), BoyClothNodeList, GirlClothNodeList);
    // Set directly, so the starting value does not count as a change and spawns no emoji.
    CurrentLoveIndex = static_cast<int>(CurrentFigureWeight) / 10;
    EventListenerManager::RegisterEventListener(this, ConstantDefine::CHANGE_SKIN, [this](int id) { OnChangeCloth(id); });
}

void FigureChangeHelper::Start() {
    if (!Owner || !Owner->IsPlayer()) return;
    ChangeCloth(PlayerData::GetCurrentBoySkinIndex(), true);
    ChangeCloth(PlayerData::GetCurrentGirlSkinIndex(), true);
}

void FigureChangeHelper::OnDestroy() { EventListenerManager::UnregisterEventListener(this, ConstantDefine::CHANGE_SKIN); }

void FigureChangeHelper::ChangeWeight(float change) {
    CurrentFigureWeight += change;
    if (CurrentFigureWeight > ConstantDefine::MaxLove) CurrentFigureWeight = ConstantDefine::MaxLove;
    else if (CurrentFigureWeight < 0) CurrentFigureWeight = 0;
    CalculateLoveIndex(true);
}

void FigureChangeHelper::CalculateLoveIndex(bool checkLast) {
    const int last = CurrentLoveIndex;
    // The fraction is cut first: 57.9 becomes 57 and gives index 5, and 60 is the first value to
    // give 6.
    CurrentLoveIndex = static_cast<int>(CurrentFigureWeight) / 10;
    // The new index is already stored here, so a step made while behaviour changes are blocked is
    // not replayed afterwards.
    if (!checkLast || CurrentLoveIndex == last || !Owner || !Owner->CheckCanChangeBehavier()) return;
    if (CurrentLoveIndex > last) level::SpawnUnder(PreloadResourceData::LoveEmojiPrefab, Owner->EffectNode.get(), "Particles/Emoji_Love");
    else level::SpawnUnder(PreloadResourceData::HateEmojiPrefab, Owner->EffectNode.get(), "Particles/Emoji_Hate");
    Owner->PlayLevelAnimationByIndex(CurrentLoveIndex, true);
}

void FigureChangeHelper::ChangeCloth(int id, bool ignoreNpc) {
    const bool ownerIsPlayer = Owner && Owner->IsPlayer();
    if (ownerIsPlayer && GameLogic::CurrentLevelChangeType != LevelChangeType::Normal) return;
    // Keeps the player's saved outfits and CHANGE_SKIN events off the other runners, which
    // register for the same event.
    if (ignoreNpc && !ownerIsPlayer) return;
    DoChangeSkin(id);
}

void FigureChangeHelper::DoChangeSkin(int id) {
    if (!ShowCloth(id, BoyClothNodeList, GirlClothNodeList))
        engine::Debug::LogWarning("FigureChangeHelper: unknown cloth id " + std::to_string(id) + ", skipped");
}

void FigureChangeHelper::ChangeBoyCloth(int clothIndex) { ShowClothNode(BoyClothNodeList, clothIndex); }

void FigureChangeHelper::ChangeGirlCloth(int clothIndex) { ShowClothNode(GirlClothNodeList, clothIndex); }
