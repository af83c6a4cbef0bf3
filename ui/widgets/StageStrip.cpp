/*
 * Fills the stage strip from the player's current level. Build maps that level to its stage, sets
 * the two badges and then makes one cell per level of the stage. The stage table and the cell
 * template are loaded on first need and shared through PreloadResourceData.
 */
#include "ui/widgets/StageStrip.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Sprite.h"
#include "gamedata/PlayerData.h"
#include "gamedata/PreloadResourceData.h"

namespace {
void SetIcon(engine::Image* image, int stage) {
    if (!image) return;
    image->SetSprite(engine::Resources::Load<engine::Sprite>(StageStrip::kIconFolder + PreloadResourceData::GetStageIconByStageIndex(stage)));
}
}  // namespace

int StageStrip::NextStage(int stage) {
    // The count below needs the loaded map; an empty one would send every stage from 1 up back to
    // 1.
    if (PreloadResourceData::StageDic.empty()) PreloadResourceData::LoadStageConfigData();
    const int count = static_cast<int>(PreloadResourceData::StageDic.size());
    // Stages count from 1: with 10 stages, 9 gives 10 and 10 gives 1.
    return stage + 1 > count ? 1 : stage + 1;
}

void StageStrip::Build(engine::Transform* grid, engine::Image* leftIcon, engine::Image* rightIcon,
                       std::vector<engine::Ref<LevelTipItem>>* cells) {
    const int stage = PreloadResourceData::GetCurrentStageIndexByLevelIndex(PlayerData::CurrentLevelIndex());
    SetIcon(leftIcon, stage);
    SetIcon(rightIcon, NextStage(stage));
    // Checked after the badges, so a caller without a grid still gets both icons.
    if (!grid) return;
    if (!PreloadResourceData::LevelTipItemPrefab) PreloadResourceData::LoadPrefab();
    const auto& prefab = PreloadResourceData::LevelTipItemPrefab;
    if (!prefab) {
        engine::Debug::LogError("StageStrip: no stage strip cell template");
        return;
    }
    const std::vector<int> levels = PreloadResourceData::GetStageLevelListByStageIndex(stage);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        engine::GameObject* go = engine::Content::Instantiate(*prefab, grid, false);
        if (!go) continue;
        // Names follow the position in the stage, not the level number: levels 11, 12, 13 become
        // "1", "2", "3".
        go->SetName(std::to_string(i + 1));
        go->transform()->SetLocalScale({1, 1, 1});
        auto* cell = go->GetComponent<LevelTipItem>();
        if (!cell) continue;
        cell->SetData(engine::Args::Of(levels[i]));
        // Appended without clearing, so a vector that already holds cells keeps them in front.
        if (cells) cells->emplace_back(cell);
    }
}
