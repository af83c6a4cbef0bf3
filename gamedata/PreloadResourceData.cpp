/*
 * Fills static fields once, with prefabs loaded from packaged paths and lists worked out from
 * table rows, and then answers lookups from them. InitData runs the loaders in turn; Reset empties
 * what they filled, so a later InitData loads again. The body-change flags in PlayerData choose
 * the level column while StageDic is being built, but the icon column at each lookup, so they need
 * their final values before InitData runs.
 */
#include "gamedata/PreloadResourceData.h"

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Texture2D.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/PlayerData.h"
#include "gamedata/tables/ClothTemplate.h"
#include "gamedata/tables/PetTemplate.h"
#include "gamedata/tables/RewardSkinTemplate.h"
#include "gamedata/tables/StageTemplate.h"

namespace {
// Either flag alone selects the A/B columns. Changing one later alters the icons at once, but the
// level lists only when LoadStageConfigData runs again.
bool BodyChangeAB() { return PlayerData::change_body_normal_level || PlayerData::change_body_normal_level_win; }

// Ties a static field to its path, so one table drives both LoadPrefab and Reset; a template
// without a row here is neither loaded nor released.
struct PrefabEntry {
    PreloadResourceData::PrefabPtr* field;
    const char* path;
};
// Every template field and the resource it is loaded from.
const PrefabEntry kPrefabEntries[] = {
    {&PreloadResourceData::ShootRewardBagPrefab, "SceneObj/HandBag"},
    {&PreloadResourceData::ShootBagPrefab, "SceneObj/Heart"},
    {&PreloadResourceData::HeavenBagPrefab, "SceneObj/gold_heart"},
    {&PreloadResourceData::HellBagPrefab, "SceneObj/fire_ball"},
    {&PreloadResourceData::HitEffectPrefab, "Particles/Effect_Hit"},
    {&PreloadResourceData::LoveFinishedEffectPrefab, "Particles/Effect_Hit_2"},
    {&PreloadResourceData::EatFoodEffectPrefab, "Particles/Effect_Eat"},
    {&PreloadResourceData::GlassBoxBrokenEffectPrefab, "Particles/Effect_Trap_2"},
    {&PreloadResourceData::GlassWallBrokenEffectPrefab, "Particles/Ting01_T04"},
    {&PreloadResourceData::BeneficialBlanket, "SceneObj/BeneficialBlanket"},
    {&PreloadResourceData::HarmfulBlanket, "SceneObj/HarmfulBlanket"},
    {&PreloadResourceData::HateEmojiPrefab, "Particles/Emoji_Hate"},
    {&PreloadResourceData::LoveEmojiPrefab, "Particles/Emoji_Love"},
    {&PreloadResourceData::BalloonBrokenPrefab, "Particles/Effect_Trap_10"},
    {&PreloadResourceData::SkinItemPrefab, "UI/Prefab/ShopViewItem/SkinItem"},
    {&PreloadResourceData::IapShopItemPrefab, "UI/Prefab/IapShopViewItem/ShopItem"},
    {&PreloadResourceData::PetItemPrefab, "UI/Prefab/ShopViewItem/PetItem"},
    {&PreloadResourceData::LevelTipItemPrefab, "UI/Prefab/TapViewItem/LevelTipItem"},
    {&PreloadResourceData::LevelItemPrefab, "UI/Prefab/LevelViewItem/LevelItem"},
    {&PreloadResourceData::FlyCoinPrefab, "UI/Prefab/GameViewItem/FlyCoin"},
    {&PreloadResourceData::LoveBuffEffectPrefab, "Particles/buff_aixin"},
};

}  // namespace

void PreloadResourceData::InitData() {
    if (IsInit) return;
    LoadPrefab();
    LoadClothConfigData();
    LoadPetConfigData();
    LoadStageConfigData();
    LoadRewardSkinConfigData();
    // Set last, so a loader that throws leaves it false and the next call repeats the work. Each
    // list loader clears its container first, so repeating adds no duplicates.
    IsInit = true;
}

void PreloadResourceData::Reset() {
    // Drops only this class's share; a prefab that is still held elsewhere stays alive.
    for (const PrefabEntry& e : kPrefabEntries) e.field->reset();
    VideoDefaultTexture.reset();
    ClothList.clear();
    PetList.clear();
    StageDic.clear();
    RewardSkinDic.clear();
    IsInit = false;
}

void PreloadResourceData::LoadPrefab() {
    // A missing template leaves its field null; whoever instantiates it then says so.
    for (const PrefabEntry& e : kPrefabEntries) {
        *e.field = engine::Resources::Exists(e.path, typeid(engine::Prefab)) ? engine::Content::LoadPrefab(e.path) : nullptr;
    }
    VideoDefaultTexture = engine::Resources::Exists("RenderTexture/VideoDefault", typeid(engine::Texture2D))
                              ? engine::Resources::Load<engine::Texture2D>("RenderTexture/VideoDefault")
                              : nullptr;
}

void PreloadResourceData::LoadClothConfigData() {
    ClothList.clear();
    for (const ClothTemplate& row : ClothTemplate::Dic()) {
        // Rows with GetWay 0 stay out of the list. The key must begin with a number, since
        // std::stoi throws otherwise and nothing here catches it.
        if (row.GetWay != 0) ClothList.push_back(std::stoi(row.key));
    }
}

void PreloadResourceData::LoadPetConfigData() {
    PetList.clear();
    for (const PetTemplate& row : PetTemplate::Dic()) {
        if (row.GetWay != 0) PetList.push_back(std::stoi(row.key));
    }
}

void PreloadResourceData::LoadStageConfigData() {
    StageDic.clear();
    const bool ab = BodyChangeAB();
    for (const StageTemplate& row : StageTemplate::Dic()) {
        const std::string& levels = ab ? row.Levels_AB : row.Levels;
        auto parts = CommonHelper::ConvertToStringArray(levels);
        // Such a stage gets no entry at all, though GetStageCount still counts its table row.
        if (!parts) continue;
        std::vector<int> list;
        for (const std::string& p : *parts) {
            try {
                // std::stoi reads a leading number, so "7x" is stored as 7, while "x7" throws and
                // is logged and left out.
                list.push_back(std::stoi(p));
            } catch (...) {
                engine::Debug::LogWarning("PreloadResourceData: stage " + row.key + " lists a bad level \"" + p + "\"");
            }
        }
        StageDic.emplace_back(row.key, std::move(list));
    }
}

void PreloadResourceData::LoadRewardSkinConfigData() {
    RewardSkinDic.clear();
    std::vector<int>& result = RewardSkinDic["Result"];
    // Inserting this key does not move the "Result" list, because std::map keeps references to its
    // elements valid. Both keys exist even when the table is empty.
    std::vector<int>& level = RewardSkinDic["Level"];
    for (const RewardSkinTemplate& row : RewardSkinTemplate::Dic()) {
        // Both lists grow together, so the same position in each comes from the same row.
        result.push_back(row.ResultSkinId);
        level.push_back(row.LevelSkinId);
    }
}

int PreloadResourceData::GetStageCount() { return static_cast<int>(StageTemplate::Dic().Count()); }

// Treats the index as a 1-based position across all stages. With lists of 10 and 15 levels, 10 is
// reached by the first sum and gives the first key; 11 needs the second sum, 25, and gives the
// second key.
int PreloadResourceData::GetCurrentStageIndexByLevelIndex(int index) {
    int sum = 0;
    for (const auto& [key, levels] : StageDic) {
        sum += static_cast<int>(levels.size());
        if (sum >= index) return std::stoi(key);
    }
    // Reached when the index is beyond the total number of levels, or when StageDic holds no stage
    // and so no sum is ever compared.
    return -1;
}

std::string PreloadResourceData::GetStageIconByStageIndex(int index) {
    const StageTemplate* row = StageTemplate::Tem(index);
    if (!row) return "";
    return BodyChangeAB() ? row->Icon_92 : row->Icon;
}

std::vector<int> PreloadResourceData::GetStageLevelListByStageIndex(int index) {
    const std::string key = std::to_string(index);
    for (const auto& [k, levels] : StageDic) {
        if (k == key) return levels;
    }
    return {};
}

// Names must match exactly, including case. Using find keeps an unknown name from being added to
// the map, as operator[] would do.
std::string PreloadResourceData::GetUrlByPlatformName(const std::string& name) {
    auto it = ConnectPlatformUrlDic.find(name);
    return it == ConnectPlatformUrlDic.end() ? std::string() : it->second;
}
