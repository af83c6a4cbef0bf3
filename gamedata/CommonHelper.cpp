/*
 * Shared helpers that sit between the game's tables, the player's data and the engine. The reward
 * pickers walk their tables in a circle from a cursor kept in PlayerPrefs, pass over what the
 * player owns and save the cursor when they find something. The rest place pets, number levels for
 * tracking, split comma lists, map positions and walk the scene tree. Several of the scene helpers
 * accept a null node and then do nothing.
 */
#include "gamedata/CommonHelper.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Prefab.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "gamedata/Common.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/ScenesApiManager.h"
#include "gamedata/tables/PetTemplate.h"
#include "gamedata/tables/RewardPetTemplate.h"
#include "gamedata/tables/RewardSkinTemplate.h"
#include "gamedata/tables/SuitClothTemplate.h"
#include "level/GameLogic.h"
#include "gamedata/PlayerData.h"
#include "native/QZNative.h"

// The prefix is part of the sound-table key, so "Click" plays the row "Common:Click". StopAudio
// must build the same key to find the recorded id.
void CommonHelper::PlayAudio(const std::string& audioKey) { Common::PlaySoundEffect("Common:" + audioKey); }

void CommonHelper::StopAudio(const std::string& audioKey) { Common::StopSoundEffect("Common:" + audioKey); }

void CommonHelper::Vibrate(int intensity) {
    if (PlayerData::IsShake()) TARVI::QZNative::Instance()->PlayUIImpactFeedback(intensity);
}

// --- reward pickers ---

namespace {
// Pieces that are not numbers or do not fit an int are dropped and the rest kept: "12,x,15" gives
// 12 and 15. std::stoi stops at the first character that is not a digit, so "7a" counts as 7.
// Empty text gives an empty list.
std::vector<int> ParseIds(const std::string& text) {
    std::vector<int> ids;
    if (auto parts = CommonHelper::ConvertToStringArray(text)) {
        for (const std::string& p : *parts) {
            try {
                ids.push_back(std::stoi(p));
            } catch (...) {
            }
        }
    }
    return ids;
}

// A null list excludes nothing.
bool Excepted(const std::vector<int>* list, int id) {
    return list && std::find(list->begin(), list->end(), id) != list->end();
}
}  // namespace

int CommonHelper::GetNoOwnSkin(bool isResultReward, bool autoNext, const std::vector<int>* exceptIdList) {
    const int n = static_cast<int>(RewardSkinTemplate::Dic().Count());
    if (n <= 0) return -1;
    // Result rewards and level rewards advance separate cursors.
    const std::string& key = isResultReward ? ConstantDefine::RESULT_REWARD_SKIN_INDEX : ConstantDefine::LEVEL_REWARD_SKIN_INDEX;
    int cursor = engine::PlayerPrefs::GetInt(key, 1);
    // The loop steps before it reads, so stepping back here makes it start at the stored row
    // again; with autoNext it starts at the one after. With 5 rows and a stored 5, autoNext wraps
    // to row 1, otherwise row 5 is tried first.
    if (!autoNext) cursor -= 1;
    for (int i = 0; i < n; ++i) {
        // Cursors run from 1 to n, and n steps visit each number once. A number without a row is
        // skipped, and a stored value beyond n wraps to 1.
        cursor = cursor + 1 > n ? 1 : cursor + 1;
        const RewardSkinTemplate* row = RewardSkinTemplate::Tem(cursor);
        if (!row) continue;
        const int suitId = isResultReward ? row->ResultSkinId : row->LevelSkinId;
        const SuitClothTemplate* suit = SuitClothTemplate::Tem(suitId);
        if (!suit) continue;
        for (int cloth : ParseIds(suit->ClothIds)) {
            // One cloth that is neither owned nor excluded is enough to offer the whole suit. The
            // exclusion list holds cloth ids, while the returned value is the suit's id.
            if (!PlayerData::CheckSkinOwn(cloth) && !Excepted(exceptIdList, cloth)) {
                // Saved only on success, so a round that finds nothing leaves the cursor where it
                // was.
                engine::PlayerPrefs::SetInt(key, cursor);
                engine::PlayerPrefs::Save();
                return suitId;
            }
        }
    }
    return -1;
}

int CommonHelper::GetNoOwnPet(const std::vector<int>* exceptIdList) {
    const int n = static_cast<int>(RewardPetTemplate::Dic().Count());
    // The default of 0 makes the first search begin at row 1. This picker has no way to repeat the
    // stored row: it begins with the next one and comes to the stored row last.
    int cursor = engine::PlayerPrefs::GetInt(ConstantDefine::LEVEL_PET_INDEX, 0);
    for (int i = 0; i < n; ++i) {
        cursor = cursor + 1 > n ? 1 : cursor + 1;
        const RewardPetTemplate* row = RewardPetTemplate::Tem(cursor);
        if (!row) continue;
        if (!PlayerData::CheckPetOwn(row->LevelPetId) && !Excepted(exceptIdList, row->LevelPetId)) {
            engine::PlayerPrefs::SetInt(ConstantDefine::LEVEL_PET_INDEX, cursor);
            engine::PlayerPrefs::Save();
            return row->LevelPetId;
        }
    }
    return -1;
}

// Reads neither the cursor nor an exclusion list, so it can return true while GetNoOwnSkin, given
// exclusions, returns -1.
bool CommonHelper::CheckHaveNoOwnRewardSkin(bool isResultReward) {
    for (const RewardSkinTemplate& row : RewardSkinTemplate::Dic()) {
        const SuitClothTemplate* suit = SuitClothTemplate::Tem(isResultReward ? row.ResultSkinId : row.LevelSkinId);
        if (!suit) continue;
        for (int cloth : ParseIds(suit->ClothIds)) {
            if (!PlayerData::CheckSkinOwn(cloth)) return true;
        }
    }
    return false;
}

// --- pets ---

engine::GameObject* CommonHelper::CreatePet(int index, engine::Transform* parent, bool isInUi) {
    if (!parent) {
        engine::Debug::LogWarning("CommonHelper: no pet point for pet " + std::to_string(index));
        return nullptr;
    }
    // Only the first child is treated as the old pet; other children stay.
    if (parent->childCount() > 0) {
        // The old pet leaves the node at once, so two changes in one frame show one pet.
        engine::GameObject* old = parent->GetChild(0)->gameObject();
        old->transform()->SetParent(nullptr, true);
        old->SetActive(false);
        engine::Object::Destroy(old);
    }
    // The old pet is already detached by now, so a missing row or prefab returns null without
    // bringing it back.
    const PetTemplate* row = PetTemplate::Tem(index);
    if (!row) {
        engine::Debug::LogWarning("CommonHelper: no PetTemplate row " + std::to_string(index));
        return nullptr;
    }
    auto prefab = engine::Content::LoadPrefab("Pet/" + row->Prefab);
    if (!prefab) return nullptr;
    engine::GameObject* pet = engine::Content::Instantiate(*prefab, parent, false);
    if (!pet) return nullptr;
    engine::Transform* t = pet->transform();
    // Replaces the pose stored in the prefab: the pet sits at the parent's origin, unrotated, and
    // the row's Scale applies equally to the three axes.
    t->SetLocalPosition(engine::Vector3(0));
    t->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    t->SetLocalScale(engine::Vector3(1) * row->Scale);
    if (isInUi) {
        pet->SetLayer(5);
        // The layer reaches the pet and at most its first two direct children; deeper objects keep
        // theirs. SetObjLayer is the helper that covers a whole subtree.
        for (int i = 0; i < 2 && i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetLayer(5);
        if (auto* collider = pet->GetComponent<engine::Collider>()) collider->SetEnabled(false);
    }
    return pet;
}

// --- tracking level number ---

int CommonHelper::GetCopperHearthCurrentLevel() {
    // Reward levels are tested first, then a result level, then the player's current level. Each
    // clear adds MaxLevelCount, so numbers keep rising when the levels repeat. If MaxLevelCount
    // were 100, level 7 after one clear would be 107, and reward level 3 after two clears 3 + 200
    // + 1000 = 1203.
    if (GameLogic::IsRewardLevel)
        return ScenesApiManager::InRewardLevelIndex + ScenesApiManager::InRewardClearCount * ConstantDefine::MaxLevelCount + 1000;
    if (ScenesApiManager::InResultLevelIndex > 0)
        return ScenesApiManager::InResultLevelIndex + ScenesApiManager::InResultClearCount * ConstantDefine::MaxLevelCount;
    return PlayerData::CurrentLevelIndex() + ConstantDefine::MaxLevelCount * PlayerData::LevelClearCount();
}

// --- screen, fog, pointer ---

bool CommonHelper::IsNotchScreen() {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const float shortSide = std::min(w, h);
    // Comparing the long side with the short one makes the result independent of orientation: 2400
    // x 1080 is about 2.22 and counts, 1920 x 1080 is about 1.78 and does not. The first test
    // prevents a division by zero.
    return shortSide > 0 && std::max(w, h) / shortSide > 1.9f;
}

std::optional<std::vector<std::string>> CommonHelper::ConvertToStringArray(const std::string& s) {
    // Empty input gives no list at all, rather than a list with one empty string. Otherwise empty
    // pieces are kept: "a,,b" gives three parts and "a," gives two.
    if (s.empty()) return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = s.find(',', start);
        parts.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

void CommonHelper::SetFog(const engine::Color& c, float start, float end) {
    engine::RenderSettings::fogColor = c;
    engine::RenderSettings::fogStartDistance = start;
    engine::RenderSettings::fogEndDistance = end;
}

bool CommonHelper::IsPointerOverSceneObject() {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return false;
    const engine::Vector3 p = engine::Input::mousePosition();
    return !events->RaycastAll(engine::Vector2(p.x, p.y)).empty();
}

engine::Vector3 CommonHelper::WorldPosToUiPos(const engine::Vector3& worldPos) {
    engine::Camera* camera = engine::Camera::main();
    // Without a main camera the world position comes back unchanged, z included; with one, z is
    // set to 0.
    if (!camera) return worldPos;
    engine::Vector3 screen = camera->WorldToScreenPoint(worldPos);
    return {screen.x, screen.y, 0};
}

engine::Vector3 CommonHelper::UiPosToWorldPos(const engine::Vector3& uiPos) { return uiPos; }

// --- scene-tree helpers ---

engine::Vector3 CommonHelper::GetVerticalDir(const engine::Vector3& dir) {
    if (dir.y == 0) return engine::Vector3(0, -1, 0);
    // For x and y both nonzero this is the perpendicular in the xy plane that points up: (3, 4)
    // gives (-4/3, 1), normalized to (-0.8, 0.6). z is ignored. A horizontal dir is handled above
    // and gets straight down instead.
    return glm::normalize(engine::Vector3(-dir.y / dir.x, 1, 0));
}

engine::GameObject* CommonHelper::GetPrefabNode() { return engine::GameObject::FindWithTag("PrefabNode"); }

// Depth first: a child's whole subtree is searched before its next sibling, and the first match
// wins when names repeat. The parent's own name is not tested.
engine::Transform* CommonHelper::FindByName(engine::Transform* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (engine::Transform* child : parent->children()) {
        if (child->gameObject()->name() == name) return child;
        if (engine::Transform* found = FindByName(child, name)) return found;
    }
    return nullptr;
}

void CommonHelper::SetObjLayer(engine::GameObject* obj, int layer) {
    if (!obj) return;
    obj->SetLayer(layer);
    for (engine::Transform* child : obj->transform()->children()) SetObjLayer(child->gameObject(), layer);
}

void CommonHelper::ClearEditData(engine::Transform* node) {
    if (!node) return;
    // Iterates over a copy because DestroyImmediate removes children from the node during the
    // loop.
    std::vector<engine::Transform*> children = node->children();
    for (engine::Transform* child : children) engine::Object::DestroyImmediate(child->gameObject());
}

void CommonHelper::AdjustNodeChildPos(engine::Transform* node, const engine::Vector3& posOffest) {
    if (!node) return;
    // The offset is added to each direct child's position rather than its local position, so the
    // node's own rotation and scale do not alter it.
    for (engine::Transform* child : node->children()) child->SetPosition(child->position() + posOffest);
}
