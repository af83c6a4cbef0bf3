#pragma once
// The start-up catalogue: the object templates that levels and windows instantiate often,
// and lists derived from the built-in tables. Filled once per process.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Prefab.h"

namespace engine {
class Texture2D;
}

class PreloadResourceData {
public:
    using PrefabPtr = std::shared_ptr<engine::Prefab>;

    static inline PrefabPtr ShootRewardBagPrefab;
    static inline PrefabPtr ShootBagPrefab;
    static inline PrefabPtr HeavenBagPrefab;
    static inline PrefabPtr HellBagPrefab;
    static inline PrefabPtr HitEffectPrefab;
    static inline PrefabPtr LoveFinishedEffectPrefab;
    static inline PrefabPtr EatFoodEffectPrefab;
    static inline PrefabPtr GlassBoxBrokenEffectPrefab;
    static inline PrefabPtr GlassWallBrokenEffectPrefab;
    static inline PrefabPtr BeneficialBlanket;
    static inline PrefabPtr HarmfulBlanket;
    static inline PrefabPtr HateEmojiPrefab;
    static inline PrefabPtr LoveEmojiPrefab;
    static inline PrefabPtr BalloonBrokenPrefab;
    static inline PrefabPtr SkinItemPrefab;
    static inline PrefabPtr IapShopItemPrefab;
    static inline PrefabPtr PetItemPrefab;
    static inline PrefabPtr LevelTipItemPrefab;
    static inline PrefabPtr LevelItemPrefab;
    static inline PrefabPtr FlyCoinPrefab;
    static inline PrefabPtr LoveBuffEffectPrefab;
    static inline std::shared_ptr<engine::Texture2D> VideoDefaultTexture;

    static inline std::vector<int> ClothList;  // cloths sold in the shop, in table order
    static inline std::vector<int> PetList;    // pets sold in the shop (the shop reorders it)
    // Stage key to its level numbers, in table order.
    static inline std::vector<std::pair<std::string, std::vector<int>>> StageDic;
    static inline std::map<std::string, std::vector<int>> RewardSkinDic;
    static inline std::map<std::string, std::string> ConnectPlatformUrlDic{
        {"Facebook", "https://www.facebook.com/ploomgames"},
        {"Instagram", "https://www.instagram.com/ploomgames"},
        {"YouTube", "https://www.youtube.com/@ploomgames"},
        {"Twitter", "https://twitter.com/ploomgames"},
        {"Brio", "https://www.ploomgames.com"},
    };
    static inline bool IsInit = false;

    static void InitData();
    // Tests: nothing loaded, as at process start.
    static void Reset();
    static void LoadPrefab();
    static void LoadClothConfigData();
    static void LoadPetConfigData();
    static void LoadStageConfigData();
    static void LoadRewardSkinConfigData();

    static int GetStageCount();
    static int GetCurrentStageIndexByLevelIndex(int index);
    static std::string GetStageIconByStageIndex(int index);
    // The stage's level numbers; empty for a stage the map does not hold.
    static std::vector<int> GetStageLevelListByStageIndex(int index);
    static std::string GetUrlByPlatformName(const std::string& name);
    static const std::vector<int>& GetClothList() { return ClothList; }
    static const std::vector<int>& GetPetList() { return PetList; }
};
