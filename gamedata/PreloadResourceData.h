#pragma once
// The start-up catalogue: the object templates that levels and windows instantiate often,
// and lists derived from the built-in tables. Filled once per process.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Prefab.h"

class PreloadResourceData {
public:
    using PrefabPtr = std::shared_ptr<engine::Prefab>;

    static inline PrefabPtr LevelTipItemPrefab;
    static inline PrefabPtr LevelItemPrefab;
    static inline PrefabPtr FlyCoinPrefab;

    static inline std::vector<int> ClothList;  // cloths sold in the shop, in table order
    static inline std::vector<int> PetList;    // pets sold in the shop
    // Stage key to its level numbers, in table order.
    static inline std::vector<std::pair<std::string, std::vector<int>>> StageDic;
    static inline bool IsInit = false;

    static void InitData();
    static void LoadPrefab();
    static void LoadStageConfigData();

    static int GetStageCount();
    static int GetCurrentStageIndexByLevelIndex(int index);
    static std::string GetStageIconByStageIndex(int index);
    // The stage's level numbers; empty for a stage the map does not hold.
    static std::vector<int> GetStageLevelListByStageIndex(int index);
};
