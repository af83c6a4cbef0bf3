/*
 * Wraps prefab creation, visibility switches and suit lookups so that missing data costs a log
 * line or a null result, not a crash. The spawn functions check their inputs before instantiating,
 * and both SetVisible overloads accept null, so callers can pass lookup results straight in.
 * SuitCloths turns a suit's table text into ids, from which SuitShownCloth picks one.
 */
#include "level/LevelObjects.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/tables/SuitClothTemplate.h"

namespace level {

engine::GameObject* SpawnAt(const std::shared_ptr<engine::Prefab>& prefab, const engine::Vector3& position,
                            const char* what) {
    if (!prefab) {
        engine::Debug::LogWarning(std::string("Level: missing template ") + what);
        return nullptr;
    }
    return engine::Content::Instantiate(*prefab, position, engine::Quaternion(1, 0, 0, 0));
}

engine::GameObject* SpawnUnder(const std::shared_ptr<engine::Prefab>& prefab, engine::Transform* parent,
                               const char* what) {
    if (!prefab || !parent) {
        // When both are missing, the template is the one reported.
        engine::Debug::LogWarning(std::string("Level: missing ") + (prefab ? "parent for " : "template ") + what);
        return nullptr;
    }
    engine::GameObject* obj = engine::Content::Instantiate(*prefab, parent, false);
    // Overrides any offset stored in the prefab, so the instance sits exactly on its parent;
    // rotation and scale are not touched here.
    if (obj) obj->transform()->SetLocalPosition(engine::Vector3(0));
    return obj;
}

std::shared_ptr<engine::Prefab> LoadTemplate(const std::string& path) {
    return engine::Content::LoadPrefab(path);  // a missing one is logged by the loader
}

void SetVisible(engine::GameObject* obj, bool visible) {
    if (obj) obj->SetActive(visible);
}

void SetVisible(engine::Transform* t, bool visible) {
    if (t) t->gameObject()->SetActive(visible);
}

std::vector<int> SuitCloths(int suitId, const char* who) {
    std::vector<int> ids;
    const SuitClothTemplate* suit = SuitClothTemplate::Tem(suitId);
    if (!suit) {
        engine::Debug::LogWarning(std::string(who) + ": no SuitClothTemplate row " + std::to_string(suitId));
        return ids;
    }
    if (auto parts = CommonHelper::ConvertToStringArray(suit->ClothIds)) {
        for (const auto& p : *parts) {
            // std::stoi throws on text that does not start with a number and on values too large
            // for an int. Catching inside the loop loses just that entry: "101", "x", "103" gives
            // 101 and 103. Trailing text is accepted, so "12x" becomes 12.
            try {
                ids.push_back(std::stoi(p));
            } catch (...) {
                engine::Debug::LogWarning(std::string(who) + ": bad cloth id \"" + p + "\" in suit " + suit->key);
            }
        }
    }
    return ids;
}

int SuitShownCloth(const std::vector<int>& clothIds) {
    // For example, {7, 9} gives 9, {7} gives 7 and an empty list gives -1.
    return clothIds.size() > 1 ? clothIds[1] : (clothIds.empty() ? -1 : clothIds[0]);
}

}  // namespace level
