#include "gamedata/PreloadResourceData.h"

#include <sstream>

#include "engine/storage/Resources.h"
#include "gamedata/PlayerData.h"
#include "gamedata/tables/ClothTemplate.h"
#include "gamedata/tables/PetTemplate.h"
#include "gamedata/tables/StageTemplate.h"

namespace {
bool BodyChange() { return PlayerData::change_body_normal_level || PlayerData::change_body_normal_level_win; }

std::vector<int> ParseList(const std::string& text) {
    std::vector<int> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (!item.empty()) out.push_back(std::atoi(item.c_str()));
    }
    return out;
}
}  // namespace

void PreloadResourceData::InitData() {
    if (IsInit) return;
    IsInit = true;
    LoadPrefab();
    LoadStageConfigData();
    ClothList.clear();
    for (const ClothTemplate* row : ClothTemplate::Lis()) {
        if (!row->Icon.empty()) ClothList.push_back(std::atoi(row->key.c_str()));
    }
    PetList.clear();
    for (const PetTemplate* row : PetTemplate::Lis()) PetList.push_back(std::atoi(row->key.c_str()));
}

void PreloadResourceData::LoadPrefab() {
    LevelTipItemPrefab = engine::Resources::Load<engine::Prefab>("UI/Prefab/TapViewItem/LevelTipItem");
    LevelItemPrefab = engine::Resources::Load<engine::Prefab>("UI/Prefab/LevelViewItem/LevelItem");
    FlyCoinPrefab = engine::Resources::Load<engine::Prefab>("UI/Prefab/GameViewItem/FlyCoin");
}

void PreloadResourceData::LoadStageConfigData() {
    StageDic.clear();
    for (const StageTemplate* row : StageTemplate::Lis()) {
        const std::string& levels = BodyChange() ? row->Levels_AB : row->Levels;
        if (!levels.empty()) StageDic.emplace_back(row->key, ParseList(levels));
    }
}

int PreloadResourceData::GetStageCount() { return static_cast<int>(StageTemplate::Lis().size()); }

int PreloadResourceData::GetCurrentStageIndexByLevelIndex(int index) {
    if (StageDic.empty()) LoadStageConfigData();
    std::size_t sum = 0;
    for (const auto& [key, levels] : StageDic) {
        sum += levels.size();
        if (static_cast<int>(sum) >= index) return std::atoi(key.c_str());
    }
    return -1;
}

std::string PreloadResourceData::GetStageIconByStageIndex(int index) {
    const StageTemplate* row = StageTemplate::Tem(index);
    if (!row) return std::string();
    return BodyChange() ? row->Icon_92 : row->Icon;
}

std::vector<int> PreloadResourceData::GetStageLevelListByStageIndex(int index) {
    if (StageDic.empty()) LoadStageConfigData();
    for (const auto& [key, levels] : StageDic) {
        if (key == std::to_string(index)) return levels;
    }
    return {};
}
